# SPDX-License-Identifier: MIT
# cmake -DINPUT=FILE -DOUTPUT=FILE.inc -DNAME=ident -P EmbedGzip.cmake
# Writes FILE gzip-compressed as the bytes of a C array NAME, and its
# size before compression as NAME_size: data built into a program at a
# fraction of its size, made by CMake alone, so a cross build needs no
# program of its own run on the build machine.
cmake_minimum_required(VERSION 3.25)
get_filename_component(name ${INPUT} NAME)
set(packed ${OUTPUT}.gz)
set(stage ${OUTPUT}.stage)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(COPY_FILE ${INPUT} ${stage}/${name})
file(ARCHIVE_CREATE OUTPUT ${packed} PATHS ${stage}/${name} FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
file(SIZE ${INPUT} plain_size)
file(READ ${packed} hex HEX)
file(REMOVE_RECURSE ${stage} ${packed})
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Made by cmake/EmbedGzip.cmake from ${name}; do not edit.\n"
                     "inline constexpr unsigned char ${NAME}[] = {\n${bytes}\n};\n"
                     "inline constexpr unsigned long long ${NAME}_size = ${plain_size};\n")

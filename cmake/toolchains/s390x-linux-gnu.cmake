# SPDX-License-Identifier: MIT
# Big-endian Linux programs for s390x from Debian's cross compiler; tests
# run them under qemu-user through the cross-compiling emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(triplet s390x-linux-gnu)
# C as well: GoogleTest's own project enables it.
find_program(CMAKE_C_COMPILER NAMES ${triplet}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${triplet}-g++ REQUIRED)

# The libraries of tileview and neorom: Debian's s390x packages, unpacked
# under build/ at configure time by the script the top CMakeLists runs.
get_filename_component(NEOROM_LIBRARIES_DIR ${CMAKE_CURRENT_LIST_DIR}/../../build/s390x-libs ABSOLUTE)
set(NEOROM_LIBRARIES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../libraries/s390x-sysroot.sh)
set(root ${NEOROM_LIBRARIES_DIR}/root)
set(CMAKE_FIND_ROOT_PATH ${root} /usr/${triplet})
set(ENV{PKG_CONFIG_LIBDIR} ${root}/usr/lib/${triplet}/pkgconfig:${root}/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${root})
# The multiarch header folder (gpg-error.h), which a native compiler searches
# by itself and the cross compiler does not.
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${root}/usr/include/${triplet})
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${root}/usr/include/${triplet})
# The libraries' own dependencies (libzip's libssl, say) are found there too.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${root}/lib/${triplet}:${root}/usr/lib/${triplet}")
# Host programs from the host; headers, libraries and packages only from the
# target, so the host's x86-64 GoogleTest is never taken.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(NEOROM_QEMU NAMES qemu-s390x qemu-s390x-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NEOROM_QEMU} -L /usr/${triplet}
  -E LD_LIBRARY_PATH=${root}/lib/${triplet}:${root}/usr/lib/${triplet})

# SPDX-License-Identifier: MIT
# Runs the demo pipeline (examples/demo.cmake) with every program started
# through the emulator, then compares the SHA-256 of each file it left with
# the digests in DIGESTS, made on a little-endian host. With UPDATE=ON the
# digests are written instead (do that on a native little-endian build only).
#   cmake -DPROGRAMS=... -DDEMO=... -DDIGESTS=... -DOUT=... [-DUPDATE=ON] -P demo_digests.cmake
cmake_minimum_required(VERSION 3.25)
include(${PROGRAMS})  # EMULATOR, BYTE_ORDER, HOST, PROGRAM_VARIABLES and the program paths
foreach(program IN LISTS PROGRAM_VARIABLES)
  string(TOUPPER ${program} program)
  set(${program} ${EMULATOR} ${${program}})
endforeach()
# A picture's bytes are libpng's and zlib's, not the tools': the ROM files are
# compared. So are a zip's; neorom's own cases check the set it builds.
unset(TILEVIEW)
unset(NEOROM)
include(${DEMO})

# Every file of the demo folder but the answers the demo itself wrote.
file(GLOB made RELATIVE ${OUT} ${OUT}/*)
list(REMOVE_ITEM made answers.txt)
list(SORT made)

if(UPDATE)
  if(NOT BYTE_ORDER STREQUAL "LITTLE_ENDIAN")
    message(FATAL_ERROR "digests are made on a little-endian host, this is ${HOST}")
  endif()
  set(text "")
  foreach(name IN LISTS made)
    file(SHA256 ${OUT}/${name} digest)
    string(APPEND text "${digest}  ${name}\n")
  endforeach()
  file(WRITE ${DIGESTS} "${text}")
  message(STATUS "wrote the digests of ${OUT} to ${DIGESTS}")
  return()
endif()

file(STRINGS ${DIGESTS} lines)
set(expected "")
set(failures "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9a-f]+)  (.+)$")
    message(FATAL_ERROR "${DIGESTS}: not a digest line: ${line}")
  endif()
  set(want ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  list(APPEND expected ${name})
  if(NOT EXISTS ${OUT}/${name})
    list(APPEND failures "${name}: missing")
    continue()
  endif()
  file(SHA256 ${OUT}/${name} got)
  if(got STREQUAL want)
    message(STATUS "${name}: identical to the little-endian host (sha256 ${got})")
  else()
    list(APPEND failures "${name}: sha256 ${got} on ${HOST}, ${want} on the little-endian host")
  endif()
endforeach()
foreach(name IN LISTS made)
  if(NOT name IN_LIST expected)
    list(APPEND failures "${name}: made by the demo but has no digest in ${DIGESTS}")
  endif()
endforeach()
list(LENGTH expected count)
if(count EQUAL 0)
  list(APPEND failures "${DIGESTS} lists no file")
endif()

if(failures)
  list(JOIN failures "\n  " shown)
  message(FATAL_ERROR "demo outputs on ${HOST} differ from the little-endian host:\n  ${shown}")
endif()
message(STATUS "all ${count} demo files on ${HOST} are identical to the little-endian host")

# SPDX-License-Identifier: MIT
# CLI11, the option parser of neorom and tileview: header-only, never
# downloaded. A native build takes Debian's libcli11-dev as its CMake
# package. A cross build cannot (its packages come only from the target's
# root) and needs no code built for the target, so it takes the host's
# headers: a folder of the build holds a link named CLI to them, since
# putting the host's /usr/include on a cross compiler's path would let it
# take the host's other headers too. Without CLI11, neorom and tileview
# are left out.
find_package(CLI11 2.1 CONFIG QUIET)
if(NOT TARGET CLI11::CLI11)
  set(NEOROM_CLI11_HEADERS /usr/include/CLI CACHE PATH "CLI11's header folder, for a cross build")
  if(EXISTS ${NEOROM_CLI11_HEADERS}/CLI.hpp)
    set(include_dir ${CMAKE_BINARY_DIR}/cli11-include)
    file(MAKE_DIRECTORY ${include_dir})
    file(CREATE_LINK ${NEOROM_CLI11_HEADERS} ${include_dir}/CLI SYMBOLIC)
    add_library(CLI11::CLI11 INTERFACE IMPORTED)
    set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${include_dir})
  else()
    message(STATUS "CLI11 not found (on Debian: apt-get install libcli11-dev)")
  endif()
endif()

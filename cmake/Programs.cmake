# SPDX-License-Identifier: MIT
# The programs of the project, each registered once with neo_tool(). What
# every program needs (its executable, install rule, manual page, the
# variable that hands it to the end-to-end cases, the demo's dependency on
# it) is set up here, and the lists are read back by tests/, examples/ and
# the packaging.
include(GNUInstallDirs)

# neo_tool(NAME SOURCES file... [LIBRARIES target...] [MAN page.1] [NO_INSTALL] [NO_DEMO])
#   SOURCES    the sources of the executable, relative to the calling folder
#   LIBRARIES  what it links
#   MAN        its manual page, under man/ unless the path is absolute;
#              installed to share/man/man1 with the program
#   NO_INSTALL build it and hand it to the tests and the demo, but leave it
#              out of installs and packages
#   NO_DEMO    the demo neither waits for it nor is handed its path
# The end-to-end cases and the demo find the program as ${NAME} upper-cased
# (neorom: NEOROM), a path to the built executable.
function(neo_tool name)
  cmake_parse_arguments(ARG "NO_INSTALL;NO_DEMO" "MAN" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "neo_tool(${name}): SOURCES is required")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
  set_property(GLOBAL APPEND PROPERTY NEOROM_PROGRAMS ${name})
  if(NOT ARG_NO_DEMO)
    set_property(GLOBAL APPEND PROPERTY NEOROM_DEMO_PROGRAMS ${name})
  endif()
  if(NOT ARG_NO_INSTALL)
    set_property(GLOBAL APPEND PROPERTY NEOROM_INSTALLED_PROGRAMS ${name})
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(ARG_MAN)
      cmake_path(ABSOLUTE_PATH ARG_MAN BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/man)
      install(FILES ${ARG_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
  endif()
endfunction()

# neo_tool_variables(OUT PREFIX): in OUT, one "PREFIXNAME=path" per program
# (NAME upper-cased), as generator expressions.
function(neo_tool_variables out prefix)
  get_property(programs GLOBAL PROPERTY NEOROM_PROGRAMS)
  set(list "")
  foreach(program IN LISTS programs)
    string(TOUPPER ${program} variable)
    list(APPEND list "${prefix}${variable}=$<TARGET_FILE:${program}>")
  endforeach()
  set(${out} ${list} PARENT_SCOPE)
endfunction()

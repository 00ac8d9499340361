# SPDX-License-Identifier: MIT
# The programs of the project, each registered once with neo_tool(). What
# every program needs (its executable, install rule, manual page, the
# variable that hands it to the end-to-end cases, the demo's dependency on
# it) is set up here, and the lists are read back by tests/, examples/ and
# the packaging.
include(GNUInstallDirs)

if(WIN32)
  # Windows has no man: the pages go as plain text, set by groff.
  find_program(NEOROM_GROFF groff REQUIRED)
  set(NEOROM_MAN_DESTINATION man)
else()
  # Compressed, as Debian's policy has manual pages.
  find_program(NEOROM_GZIP gzip REQUIRED)
  set(NEOROM_MAN_DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
find_program(NEOROM_SH_PROGRAM sh REQUIRED)

if(WIN32)
  # Every program states UTF-8 as its code page (Windows 10 1903 on): its
  # arguments, fopen and the folder walk then reach names in any script,
  # not only those of the ANSI code page. windres takes the manifest as
  # resource 1 of type 24 (RT_MANIFEST).
  enable_language(RC)
  set(NEOROM_MANIFEST_RC ${CMAKE_BINARY_DIR}/utf8_manifest.rc)
  set(NEOROM_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/windows/utf8.manifest)
  file(CONFIGURE OUTPUT ${NEOROM_MANIFEST_RC} CONTENT "1 24 \"${NEOROM_MANIFEST}\"\n")
endif()

# neo_manual_page(NAME PAGE): the installed form of a program's manual page,
# made at build time: NAME.1.gz in share/man/man1, or on Windows NAME.txt in
# man/.
function(neo_manual_page name page)
  if(WIN32)
    set(out ${CMAKE_BINARY_DIR}/man/${name}.txt)
    # ASCII, so that options keep plain hyphens; no hyphenation of words.
    set(command ${NEOROM_GROFF} -man -Tascii -rHY=0 -P-cbou)
  else()
    set(out ${CMAKE_BINARY_DIR}/man/${name}.1.gz)
    # -n: no name or time stamp in the file, so it is the same at every build.
    set(command ${NEOROM_GZIP} -9n -c)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${NEOROM_SH_PROGRAM} -c "o=$1; shift; \"$@\" <\"$0\" >\"$o\"" ${page} ${out} ${command}
    DEPENDS ${page}
    COMMENT "Manual page of ${name}"
    VERBATIM)
  add_custom_target(${name}_manual_page ALL DEPENDS ${out})
  install(FILES ${out} DESTINATION ${NEOROM_MAN_DESTINATION})
endfunction()

# neo_tool(NAME SOURCES file... [LIBRARIES target...] [MAN page.1] [NO_INSTALL] [NO_DEMO])
#   SOURCES    the sources of the executable, relative to the calling folder
#   LIBRARIES  what it links
#   MAN        its manual page, under man/ unless the path is absolute;
#              installed with the program (neo_manual_page())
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
  if(WIN32)
    target_sources(${name} PRIVATE ${NEOROM_MANIFEST_RC})
    set_source_files_properties(${NEOROM_MANIFEST_RC} PROPERTIES OBJECT_DEPENDS ${NEOROM_MANIFEST})
  endif()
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
      neo_manual_page(${name} ${ARG_MAN})
    endif()
  endif()
endfunction()

# neo_helper_program(TARGET): a test or helper program, built into helpers/
# rather than bin/, which holds only what a user runs; never installed.
function(neo_helper_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${NEOROM_HELPER_DIR})
endfunction()

# neo_tool_variables(OUT [DEMO] [INSTALLED DIR] [FORMAT text]): in OUT, one
# item per program of neo_tool(), FORMAT with @NAME@ the program's name
# upper-cased and @PATH@ its path; "@NAME@=@PATH@" unless given. Every list
# of the programs' paths comes from here.
#   DEMO       only the programs the demo runs
#   INSTALLED  only the installed programs, each at DIR/name (DIR may hold a
#              reference such as \${PREFIX} for the script the items go to);
#              without it @PATH@ is the built executable, a generator expression
function(neo_tool_variables out)
  cmake_parse_arguments(ARG "DEMO" "INSTALLED;FORMAT" "" ${ARGN})
  if(NOT DEFINED ARG_FORMAT)
    set(ARG_FORMAT "@NAME@=@PATH@")
  endif()
  get_property(programs GLOBAL PROPERTY NEOROM_PROGRAMS)
  get_property(demo_programs GLOBAL PROPERTY NEOROM_DEMO_PROGRAMS)
  get_property(installed_programs GLOBAL PROPERTY NEOROM_INSTALLED_PROGRAMS)
  set(list "")
  foreach(program IN LISTS programs)
    if(ARG_DEMO AND NOT program IN_LIST demo_programs)
      continue()
    endif()
    string(TOUPPER ${program} NAME)
    if(DEFINED ARG_INSTALLED)
      if(NOT program IN_LIST installed_programs)
        continue()
      endif()
      set(PATH "${ARG_INSTALLED}/${program}${CMAKE_EXECUTABLE_SUFFIX}")
    else()
      set(PATH "$<TARGET_FILE:${program}>")
    endif()
    string(CONFIGURE "${ARG_FORMAT}" item @ONLY)
    list(APPEND list "${item}")
  endforeach()
  set(${out} "${list}" PARENT_SCOPE)
endfunction()

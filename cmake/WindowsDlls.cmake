# SPDX-License-Identifier: MIT
# libgcrypt and libgpg-error are under the LGPL: on Windows the programs load
# them as DLLs beside them, so that a user can put in another build. The DLLs
# are Debian's own, from libgcrypt-mingw-w64-dev and
# libgpg-error-mingw-w64-dev, unchanged. Every other library stays linked in.
#
# Defines neo_gcrypt_dlls, an imported target that links the DLLs' import
# libraries (neorom links it in place of the static libgcrypt), and
# NEOROM_WINDOWS_DLLS, the DLL files: copied beside the built programs and
# the test programs (Wine looks in the program's folder first) and
# installed into bin/ by cmake/Packaging.cmake. Without them neorom says
# what is missing and is left out, like any missing library.
set(NEOROM_WINDOWS_DLLS "")
set(implibs "")
foreach(library IN ITEMS gcrypt gpg-error)
  string(MAKE_C_IDENTIFIER "NEOROM_${library}_IMPLIB" implib_variable)
  find_library(${implib_variable} NAMES lib${library}.dll.a)
  set(implib ${${implib_variable}})
  if(NOT implib OR NOT CMAKE_DLLTOOL)
    message(STATUS "lib${library}'s DLL not found (on Debian: apt-get install lib${library}-mingw-w64-dev)")
    return()
  endif()
  # The DLL's own name, as the import library records it (libgcrypt-20.dll).
  execute_process(COMMAND ${CMAKE_DLLTOOL} --identify ${implib}
    OUTPUT_VARIABLE dll_name OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  get_filename_component(implib_dir ${implib} DIRECTORY)
  get_filename_component(dll "${implib_dir}/../bin/${dll_name}" ABSOLUTE)
  if(NOT status EQUAL 0 OR NOT dll_name OR NOT EXISTS ${dll})
    message(STATUS "lib${library}'s DLL (${dll_name}) not found beside ${implib}")
    return()
  endif()
  list(APPEND implibs ${implib})
  list(APPEND NEOROM_WINDOWS_DLLS ${dll})
endforeach()

add_library(neo_gcrypt_dlls INTERFACE IMPORTED GLOBAL)
target_link_libraries(neo_gcrypt_dlls INTERFACE ${implibs})

set(copies "")
foreach(dll IN LISTS NEOROM_WINDOWS_DLLS)
  get_filename_component(name ${dll} NAME)
  foreach(dir IN ITEMS ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} ${NEOROM_HELPER_DIR})
    add_custom_command(OUTPUT ${dir}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${dll} ${dir}/${name}
      DEPENDS ${dll}
      VERBATIM)
    list(APPEND copies ${dir}/${name})
  endforeach()
endforeach()
add_custom_target(windows_dlls ALL DEPENDS ${copies})

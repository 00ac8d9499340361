# SPDX-License-Identifier: MIT
# Installing and packing what neo_tool() does not: the README and the
# licence. CPack makes a .zip of a Windows build, a .tar.gz elsewhere, and
# `cpack -G DEB` (the deb package preset) a Debian package.

if(WIN32)
  # At the top of the unpacked .zip, where a Windows user looks first.
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
  # The programs carry the libraries linked in: their copyright files go too.
  if(NEOROM_LIBRARIES_DIR AND EXISTS ${NEOROM_LIBRARIES_DIR}/prefix/licences)
    install(DIRECTORY ${NEOROM_LIBRARIES_DIR}/prefix/licences/ DESTINATION licences)
    foreach(package IN ITEMS libz-mingw-w64 libgcrypt-mingw-w64 libgpg-error-mingw-w64)
      if(EXISTS /usr/share/doc/${package}-dev/copyright)
        install(FILES /usr/share/doc/${package}-dev/copyright DESTINATION licences RENAME ${package}.txt)
      endif()
    endforeach()
  endif()
  # The LGPL DLLs (cmake/WindowsDlls.cmake) beside the programs, with the
  # licence's text (Debian's copyright files only point to it) and which
  # Debian source packages they were built from.
  if(NEOROM_WINDOWS_DLLS)
    install(FILES ${NEOROM_WINDOWS_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES /usr/share/common-licenses/LGPL-2.1 DESTINATION licences RENAME LGPL-2.1.txt)
    set(dll_lines "")
    foreach(dll IN LISTS NEOROM_WINDOWS_DLLS)
      get_filename_component(name ${dll} NAME)
      execute_process(COMMAND dpkg-query -S ${dll} OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE)
      string(REGEX REPLACE ":.*" "" package "${owner}")
      set(source "")
      if(package)
        execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" ${package}
          OUTPUT_VARIABLE source OUTPUT_STRIP_TRAILING_WHITESPACE)
      endif()
      string(APPEND dll_lines "- bin\\${name}: Debian's ${package}, built from Debian's source package ${source}\n")
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/licences/DLLs.txt
"neorom.exe loads libgcrypt and libgpg-error from these DLLs beside it,
Debian's own builds, unchanged, under the GNU Lesser General Public License
version 2.1 or later (LGPL-2.1.txt; copyright: libgcrypt-mingw-w64.txt,
libgpg-error-mingw-w64.txt):

${dll_lines}
Their source is that of those Debian source packages at those versions
(on Debian: apt-get source NAME=VERSION). You may replace either DLL with
another build of the library that keeps its file name (the same ABI):
neorom.exe loads whatever DLL of that name lies beside it.
")
    install(FILES ${CMAKE_BINARY_DIR}/licences/DLLs.txt DESTINATION licences)
  endif()
else()
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_VENDOR "the neorom authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[
neorom turns the game data files of an Android port of a NEOGEO arcade game
back into the ROM set the emulator expects, and proves every ROM by the
checksums of the emulator's own ROM list. Four small command-line tools
(galdrun, pellimar, ostrim, vendrel) do the same steps one at a time by
hand, and tileview draws tiles and ROMs as a PNG picture.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
  # The processor in the name, so the s390x package is not taken for the native one.
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})

  # The Debian package: its dependencies read from the programs' shared
  # libraries by dpkg-shlibdeps.
  set(NEOROM_MAINTAINER "the neorom authors <neorom@example.org>" CACHE STRING
    "Maintainer of the Debian package, Name <address>")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NEOROM_MAINTAINER}")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Debian wants its own copyright and a compressed changelog beside the
  # README: installed for the .deb alone (a component left out of full
  # installs and of the .tar.gz).
  set(debian_doc ${CMAKE_BINARY_DIR}/debian-doc)
  string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(WRITE ${debian_doc}/changelog
"neorom (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- ${NEOROM_MAINTAINER}  ${changelog_date}
")
  # LICENSE is ours, then the third-party data's: one stanza each.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  string(FIND "${licence}" "\nThird-party data\n" third_at)
  string(SUBSTRING "${licence}" ${third_at} -1 third)
  string(SUBSTRING "${licence}" 0 ${third_at} licence)
  string(FIND "${third}" "Redistribution and use" bsd_at)
  string(SUBSTRING "${third}" ${bsd_at} -1 bsd)
  foreach(text licence bsd)
    string(REGEX REPLACE "\n+$" "" ${text} "${${text}}")
    string(REGEX REPLACE "\n\n" "\n.\n" ${text} "${${text}}")
    string(REPLACE "\n" "\n " ${text} "${${text}}")
  endforeach()
  file(WRITE ${debian_doc}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: neorom

Files: *
Copyright: the neorom authors
License: Expat
 ${licence}

Files: neorom/planning/load_rules_data.inc neorom/protection/protection_data.inc
Copyright: Bryan McPhail, Ernesto Corvi, Andrew Prime, Zsolt Vasvari (MAME)
License: BSD-3-clause
 ${bsd}

Files: cartridge_crypto/crypto_data.inc cartridge_crypto/prog_*.cpp
Copyright: S. Smith, David Haywood, Fabio Priuli (MAME)
License: BSD-3-clause
 ${bsd}
")
  add_custom_command(OUTPUT ${debian_doc}/changelog.gz
    COMMAND ${NEOROM_GZIP} -9nf -k ${debian_doc}/changelog
    DEPENDS ${debian_doc}/changelog
    VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS ${debian_doc}/changelog.gz)
  install(FILES ${debian_doc}/copyright ${debian_doc}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackOptions.cmake)
endif()
include(CPack)

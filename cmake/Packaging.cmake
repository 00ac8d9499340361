# SPDX-License-Identifier: MIT
# Packing what neo_tool() installs (the programs in bin/, their manual pages
# in share/man/man1/): CPack makes a .zip of a Windows build, a .tar.gz elsewhere.

set(CPACK_PACKAGE_VENDOR "neorom")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
  # The processor in the name, so the s390x package is not taken for the native one.
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
endif()
include(CPack)

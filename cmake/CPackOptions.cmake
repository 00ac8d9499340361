# SPDX-License-Identifier: MIT
# Read by CPack for each generator: the .deb takes the full install plus
# Debian's copyright and changelog (component debian), in one package.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL Unspecified debian)
endif()

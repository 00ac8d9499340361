# SPDX-License-Identifier: MIT
# GoogleTest, never downloaded: the installed package where there is one,
# else Debian's sources at /usr/src/googletest, else the configure step stops
# and names the package.
include(GoogleTest)
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest not found: apt-get install googletest (or configure with -DNEOROM_TESTS=OFF)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Its sources are not ours to keep warning-free (g++ 12 for s390x warns in gtest.cc).
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(gtest PRIVATE -w)
  endif()
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()

// SPDX-License-Identifier: MIT
#include "characters.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace neo {
namespace {

// A program starts in the "C" locale, where <cctype> is the reference.
TEST(Characters, EveryByteAsTheCLocaleHasIt) {
  for (int c = 0; c <= UCHAR_MAX; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(is_space(c), std::isspace(c) != 0);
    if (std::isxdigit(c)) {
      const char digit[2] = {static_cast<char>(c), '\0'};
      EXPECT_EQ(hex_digit_value(c), std::strtol(digit, nullptr, 16));
    } else {
      EXPECT_EQ(hex_digit_value(c), -1);
    }
  }
  EXPECT_FALSE(is_space(EOF));
  EXPECT_EQ(hex_digit_value(EOF), -1);
}

// A byte past ASCII in a signed char is negative: neither space nor digit.
TEST(Characters, SignedBytesPastAsciiAreNeither) {
  for (int c = CHAR_MIN; c < 0; ++c) {
    EXPECT_FALSE(is_space(static_cast<char>(c))) << c;
    EXPECT_EQ(hex_digit_value(static_cast<char>(c)), -1) << c;
  }
}

}  // namespace
}  // namespace neo

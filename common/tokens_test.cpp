// SPDX-License-Identifier: MIT
#include "tokens.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace neo {
namespace {

// Writes the input to a temporary file, rewinds it and collects every token until next() is empty.
std::vector<std::string> all_tokens(const std::string& input) {
  std::FILE* f = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), f);
  std::rewind(f);
  TokenReader reader(f);
  std::vector<std::string> tokens;
  while (auto t = reader.next()) tokens.push_back(*t);
  std::fclose(f);
  return tokens;
}

TEST(Tokens, SplitOnAnyWhiteSpace) {
  using V = std::vector<std::string>;
  // No input and only white space both give no tokens.
  EXPECT_EQ(all_tokens(""), V{});
  EXPECT_EQ(all_tokens(" \n\t \r\n"), V{});
  EXPECT_EQ(all_tokens("0 1 80 b.bin\n"), (V{"0", "1", "80", "b.bin"}));
  // Vertical tab and form feed separate tokens too, and "-1" is a token like any other.
  EXPECT_EQ(all_tokens("\n\n  0\r\n\v1\f2\t-1"), (V{"0", "1", "2", "-1"}));
  // Bytes above 0x7F are not white space and stay inside the token.
  EXPECT_EQ(all_tokens("a\x80\xff b"), (V{"a\x80\xff", "b"}));
  // The length 5 keeps the NUL in the input; NUL is not white space, so "a\0b" stays one token.
  EXPECT_EQ(all_tokens(std::string("a\0b c", 5)), (V{std::string("a\0b", 3), "c"}));
}

TEST(Tokens, LongTokenTakenWhole) {
  // A token of 100000 bytes comes back whole.
  const std::string long_name(100000, 'n');
  EXPECT_EQ(all_tokens("x " + long_name + " y"), (std::vector<std::string>{"x", long_name, "y"}));
}

TEST(Tokens, EndingSpaceStaysUnread) {
  std::FILE* f = std::tmpfile();
  std::fputs("ab\ncd", f);
  std::rewind(f);
  TokenReader reader(f);
  EXPECT_EQ(reader.next(), "ab");
  // The byte after "ab" is still the newline, so next() pushed it back.
  EXPECT_EQ(std::fgetc(f), '\n');
  std::fclose(f);
}

}  // namespace
}  // namespace neo

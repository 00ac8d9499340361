// SPDX-License-Identifier: MIT
#include "tokens.hpp"

#include "characters.hpp"

namespace neo {

std::optional<std::string> TokenReader::next() {
  // Leading white space is skipped first, so "  ab" gives "ab".
  int c = std::getc(stream_);
  while (c != EOF && is_space(c)) c = std::getc(stream_);
  // Only white space before the end gives no token at all.
  if (c == EOF) return std::nullopt;
  std::string token;
  while (c != EOF && !is_space(c)) {
    // getc returns the byte as an unsigned char value, so bytes such as 0x80 survive the cast.
    token.push_back(static_cast<char>(c));
    c = std::getc(stream_);
  }
  // The white space that ended the token goes back to the stream, so the next read sees it.
  if (c != EOF) std::ungetc(c, stream_);
  return token;
}

}  // namespace neo

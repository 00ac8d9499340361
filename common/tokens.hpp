// SPDX-License-Identifier: MIT
#pragma once
#include <cstdio>
#include <optional>
#include <string>

namespace neo {

// Reads white-space-delimited tokens of any length; the white space that
// ends a token stays unread. Empty at the end of the input or an error;
// a token grown past the memory there is throws std::bad_alloc.
class TokenReader {
 public:
  explicit TokenReader(std::FILE* stream) : stream_(stream) {}
  std::optional<std::string> next();
  // True once a read failed, which is not the end of the input.
  bool failed() const { return std::ferror(stream_) != 0; }

 private:
  std::FILE* stream_;
};

}  // namespace neo

// SPDX-License-Identifier: MIT
#include "console.hpp"

#include "progress.hpp"

namespace neo {

std::string fill(const char* format, std::initializer_list<std::string_view> values) {
  std::string text;
  auto next = values.begin();
  for (const char* p = format; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 's' && next != values.end()) {
      text += *next++;
      ++p;
    } else {
      text.push_back(*p);
    }
  }
  return text;
}

void say(std::FILE* stream, const char* format, std::initializer_list<std::string_view> values) {
  // A null stream is a report asked to be quiet.
  if (stream == nullptr) return;
  progress::clear();
  const std::string text = fill(format, values);
  std::fwrite(text.data(), 1, text.size(), stream);
  // Each line as it is decided, also into a pipe: a long run is followed as it goes.
  std::fflush(stream);
}

void print_usage(const Console& con, const UsageText& text) {
  if (text.banner != nullptr) say(con.out, text.banner);
  say(con.out, text.usage);
  say(con.out, text.example);
}

}  // namespace neo

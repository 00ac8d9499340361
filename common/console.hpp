// SPDX-License-Identifier: MIT
#pragma once
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace neo {

// The three standard streams a program talks through; tests hand in files.
struct Console {
  std::FILE* in;
  std::FILE* out;
  std::FILE* err;
};

inline Console standard_console() { return {stdin, stdout, stderr}; }

// A message format of a messages table with its %s placeholders filled in
// order. Every placeholder is %s: numbers come already turned into text.
std::string fill(const char* format, std::initializer_list<std::string_view> values = {});

// Prints a message on `stream` at once; the one way every program prints its
// texts. A null stream prints nothing.
void say(std::FILE* stream, const char* format, std::initializer_list<std::string_view> values = {});

// The tools' messages go to standard output.
inline void say(const Console& con, const char* format,
                std::initializer_list<std::string_view> values = {}) {
  say(con.out, format, values);
}

// The usage text: an optional banner, the usage line, the example line.
struct UsageText {
  const char* banner;  // may be null
  const char* usage;
  const char* example;
};

void print_usage(const Console& con, const UsageText& text);

}  // namespace neo

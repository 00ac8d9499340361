// SPDX-License-Identifier: MIT
// The character tests and case changes of the text the programs read, the
// same on every host and in every locale: <cctype>'s follow the locale and
// take only unsigned char values or EOF.
#pragma once

namespace neo {

// ' ', '\t', '\n', '\v', '\f' or '\r'. `c` is a char or a getc() result.
constexpr bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The value of a hexadecimal digit (0-9, a-f, A-F); -1 for any other `c`.
constexpr int hex_digit_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The ASCII letter in the other case; any other `c` as it is.
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace neo

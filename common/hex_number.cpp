// SPDX-License-Identifier: MIT
#include "hex_number.hpp"

#include "characters.hpp"

namespace neo {

std::uint32_t read_hex_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // The prefix is skipped only when a byte follows it. So "0x" alone reads its '0' as a digit and
  // yields 0.
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;

  std::uint32_t value = 0;
  bool saturated = false;
  for (; i < text.size(); ++i) {
    const int d = hex_digit_value(text[i]);
    if (d < 0) break;
    // Above 0x0FFFFFFF, one more shift would drop a top digit. Leading zeros keep the value at 0,
    // so they never count.
    if (value > 0x0FFFFFFFu) saturated = true;  // a ninth significant digit
    if (!saturated) value = (value << 4) | static_cast<std::uint32_t>(d);
  }
  if (saturated) value = 0xFFFFFFFFu;
  // The negation wraps modulo 2^32: "-10" gives 0xFFFFFFF0, and the saturated 0xFFFFFFFF negates
  // to 1.
  return negative ? 0u - value : value;
}

}  // namespace neo

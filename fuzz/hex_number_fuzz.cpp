// SPDX-License-Identifier: MIT
// The number reader against a plain digit-by-digit reading of the same
// 32-bit rules; any disagreement is a failure. Both take their characters
// from characters.hpp, whose unit test holds it to the C locale.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "characters.hpp"
#include "hex_number.hpp"

namespace {

using neo::hex_digit_value;
using neo::is_space;

// Counts significant digits instead of watching the value, and negates
// with 64-bit arithmetic, so it shares no trick with the reader.
std::uint32_t reference(const unsigned char* s, std::size_t n) {
  std::size_t i = 0;
  while (i < n && is_space(s[i])) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) i += 2;
  std::uint64_t value = 0;
  int significant = 0;
  for (; i < n && hex_digit_value(s[i]) >= 0; ++i) {
    const int d = hex_digit_value(s[i]);
    if (significant == 0 && d == 0) continue;
    ++significant;
    if (significant <= 8) value = value * 16 + static_cast<std::uint64_t>(d);
  }
  if (significant > 8) value = 0xFFFFFFFFu;
  if (negative) value = (std::uint64_t{1} << 32) - value;
  return static_cast<std::uint32_t>(value & 0xFFFFFFFFu);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint32_t got =
      neo::read_hex_number(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::uint32_t want = reference(data, size);
  if (got != want) {
    std::fprintf(stderr, "read_hex_number gave %08X, the reference %08X\n", static_cast<unsigned>(got),
                 static_cast<unsigned>(want));
    std::abort();
  }
  return 0;
}

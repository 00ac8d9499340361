// SPDX-License-Identifier: MIT
#include "printed.hpp"

#include <cinttypes>
#include <cstdio>

namespace neo {

// The cast reinterprets the bits, so 0xFFFFFFFF prints "-1"; the longest text, "-2147483648", is
// 11 characters and fits.
std::string signed_decimal(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%" PRId32, static_cast<std::int32_t>(value));
  return text;
}

// Zero-padded to eight digits: 0xABCDEF gives "00ABCDEF".
std::string hex8(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08" PRIX32, value);
  return text;
}

// The largest value has 20 digits, so 24 bytes hold it and its terminator.
std::string decimal(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%" PRIu64, value);
  return text;
}

std::string hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%" PRIX64, value);
  return text;
}

}  // namespace neo

// SPDX-License-Identifier: MIT
#include "text.hpp"

#include <cinttypes>
#include <cstdio>

namespace neo::rom {

std::string decimal(std::uint64_t value) {
  // Twenty-four bytes hold any 64-bit value: at most 20 decimal or 16 hex digits, plus the
  // terminator.
  char text[24];
  std::snprintf(text, sizeof text, "%" PRIu64, value);
  return text;
}

std::string hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%" PRIX64, value);
  return text;
}

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

namespace neo {

// A 32-bit value as signed decimal: 0x80000000 and up print negative.
std::string signed_decimal(std::uint32_t value);

// A 32-bit value as exactly eight upper-case hexadecimal digits.
std::string hex8(std::uint32_t value);

// Sizes and offsets of any width: unsigned decimal, and upper-case
// hexadecimal without a prefix or leading zeros.
std::string decimal(std::uint64_t value);
std::string hex(std::uint64_t value);

}  // namespace neo

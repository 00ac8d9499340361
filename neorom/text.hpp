// SPDX-License-Identifier: MIT
// Numbers as neorom prints them.
#pragma once
#include <cstdint>
#include <string>

namespace neo::rom {

std::string decimal(std::uint64_t value);
// Upper-case hexadecimal without a prefix or leading zeros.
std::string hex(std::uint64_t value);

}  // namespace neo::rom

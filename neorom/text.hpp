// Filling neorom's texts: every placeholder is %s, filled in order.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

namespace neo::rom {

std::string fill_text(const char* format, std::initializer_list<std::string> values);

std::string decimal(std::uint64_t value);
// Upper-case hexadecimal without a prefix or leading zeros.
std::string hex(std::uint64_t value);

}  // namespace neo::rom

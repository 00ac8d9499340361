// SPDX-License-Identifier: MIT
#include "cuts/transforms.hpp"

#include <array>

namespace neo::rom {
namespace {

using Table = std::array<std::uint8_t, 256>;

// Builds a 256-entry table at compile time that moves bit k of each byte to bit to(k). With the
// reversal below, 0x01 maps to 0x80.
template <typename Bit>
constexpr Table permutation(Bit to) {
  Table table{};
  for (unsigned v = 0; v < 256; ++v) {
    unsigned out = 0;
    for (unsigned k = 0; k < 8; ++k)
      if (v >> k & 1u) out |= 1u << to(k);
    table[v] = static_cast<std::uint8_t>(out);
  }
  return table;
}

constexpr Table kReversed = permutation([](unsigned k) { return 7 - k; });
// Bit k trades with bit k ^ 2, which swaps bits 0 and 2, 1 and 3, 4 and 6, and 5 and 7. So 0x01
// maps to 0x04.
constexpr Table kPairsSwapped = permutation([](unsigned k) { return k ^ 2; });

void map_bytes(const Table& table, std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) data[i] = table[data[i]];
}

}  // namespace

void swap_words(std::uint8_t* data, std::size_t size) {
  // The i + 1 < size bound leaves an odd last byte in place.
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const std::uint8_t b = data[i];
    data[i] = data[i + 1];
    data[i + 1] = b;
  }
}

void reverse_bits(std::uint8_t* data, std::size_t size) { map_bytes(kReversed, data, size); }

void swap_bit_pairs(std::uint8_t* data, std::size_t size) { map_bytes(kPairsSwapped, data, size); }

void swap_fix_columns(std::uint8_t* data, std::size_t size) {
  // Within each whole 16-byte group the first 8 bytes trade places with the next 8. A trailing
  // group shorter than 16 bytes is left unchanged.
  for (std::size_t i = 0; i + 16 <= size; i += 16)
    for (std::size_t y = 0; y < 8; ++y) {
      const std::uint8_t b = data[i + y];
      data[i + y] = data[i + 8 + y];
      data[i + 8 + y] = b;
    }
}

}  // namespace neo::rom

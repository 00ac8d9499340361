// SPDX-License-Identifier: MIT
// The transforms a plan applies to a ROM's bytes after they are gathered.
// Each is its own inverse.
#pragma once
#include <cstddef>
#include <cstdint>

namespace neo::rom {

// Exchanges the two bytes of every 16-bit word; an odd last byte stays.
void swap_words(std::uint8_t* data, std::size_t size);

// In the planar sprite image, each byte holds one bit of eight pixels that
// lie in one 4-byte group of the packed tiles. A tile file whose nibbles
// were reversed once too often gives every image byte bit-reversed...
void reverse_bits(std::uint8_t* data, std::size_t size);

// ...and one whose 16-bit words were byte-swapped moves the pixels of each
// group by two places: bit k of every image byte trades with bit k ^ 2.
void swap_bit_pairs(std::uint8_t* data, std::size_t size);

// A fix tile file with its words byte-swapped gives an S ROM whose 8-byte
// columns trade places in pairs.
void swap_fix_columns(std::uint8_t* data, std::size_t size);

}  // namespace neo::rom

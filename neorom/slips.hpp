// SPDX-License-Identifier: MIT
// The known slips of a port's files, as transforms of a ROM's bytes, in one
// table beside the words that name them. Each transform is its own
// inverse, so a slip is tried by applying it and undone the same way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "plan.hpp"
#include "sources.hpp"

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

struct Slip {
  // The sources it is tried on when building.
  bool sprites;
  bool fix;
  bool plain;
  unsigned transforms;
  // The reason when building undoes it; %s is the source's file.
  const char* mended;
  // The reason when a ROM file checked carries it; none where no ROM
  // file can show it on its own.
  const char* found;
};

// Every slip, in the order they are tried.
std::span<const Slip> slips();

bool tried_on(const Slip& slip, SourceKind kind);

}  // namespace neo::rom

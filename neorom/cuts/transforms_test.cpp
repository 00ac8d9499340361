// SPDX-License-Identifier: MIT
// The transforms are checked against what the tools themselves make of a
// slipped file, not against their own formulas.
#include "cuts/transforms.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "swaps.hpp"
#include "test_support.hpp"

namespace neo::rom {
namespace {

using test::Bytes;
using test::random_bytes;

// What galdrun then pellimar make of a tile file, the planes read bit by bit.
Bytes image_of(Bytes tiles) {
  swaps::reverse_nibbles(tiles.data(), tiles.data(), tiles.size() / 4);
  return test::reference_planar(tiles);
}

Bytes swapped(Bytes b) {
  swap_words(b.data(), b.size());
  return b;
}

TEST(Transforms, AnAlreadyReversedTileFileGivesEveryImageByteBitReversed) {
  const Bytes port = random_bytes(128 * 40, 1);
  Bytes reversed = port;
  swaps::reverse_nibbles(reversed.data(), reversed.data(), reversed.size() / 4);
  Bytes made = image_of(reversed);
  reverse_bits(made.data(), made.size());
  EXPECT_EQ(made, image_of(port));
}

TEST(Transforms, AByteSwappedTileFileGivesImageBitsSwappedInPairs) {
  const Bytes port = random_bytes(128 * 40, 2);
  Bytes made = image_of(swapped(port));
  swap_bit_pairs(made.data(), made.size());
  EXPECT_EQ(made, image_of(port));
  // Both slips at once undo in either order.
  Bytes reversed = swapped(port);
  swaps::reverse_nibbles(reversed.data(), reversed.data(), reversed.size() / 4);
  Bytes both = image_of(reversed);
  reverse_bits(both.data(), both.size());
  swap_bit_pairs(both.data(), both.size());
  EXPECT_EQ(both, image_of(port));
}

TEST(Transforms, EachIsItsOwnInverse) {
  for (std::size_t n : {0u, 1u, 2u, 7u, 300u}) {
    const Bytes b = random_bytes(n, static_cast<unsigned>(n));
    for (auto slip : {swap_words, reverse_bits, swap_bit_pairs}) {
      Bytes twice = b;
      slip(twice.data(), n);
      slip(twice.data(), n);
      EXPECT_EQ(twice, b) << n;
    }
  }
  Bytes odd{1, 2, 3};
  swap_words(odd.data(), odd.size());
  EXPECT_EQ(odd, (Bytes{2, 1, 3}));
  Bytes bits{0x01, 0x80, 0x0F, 0x12};
  reverse_bits(bits.data(), bits.size());
  EXPECT_EQ(bits, (Bytes{0x80, 0x01, 0xF0, 0x48}));
}

}  // namespace
}  // namespace neo::rom

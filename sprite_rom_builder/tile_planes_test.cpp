// SPDX-License-Identifier: MIT
#include "tile_planes.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "test_support.hpp"

namespace neo::sprites {
namespace {

using test::Bytes;

Bytes convert(const Bytes& in) {
  Bytes out = in;
  to_planar_in_place(out.data(), out.size());
  return out;
}

TEST(TilePlanes, MatchesBitByBitReferenceOnRandomData) {
  for (std::size_t length : {0u, 1u, 7u, 64u, 127u, 128u, 129u, 255u, 256u, 1000u, 128u * 40 + 77}) {
    const Bytes in = test::random_bytes(length, static_cast<unsigned>(length));
    EXPECT_EQ(convert(in), test::reference_planar(in)) << "length " << length;
  }
}

TEST(TilePlanes, WorkedExampleRow) {
  const std::uint8_t row[8] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
  Bytes tile(kTileBytes);
  for (int r = 0; r < 16; ++r) std::copy(row, row + 8, tile.begin() + 8 * r);
  Bytes expected;
  // push_back, not insert of a list: g++ 12 for s390x warns falsely on that.
  for (int half = 0; half < 2; ++half)
    for (int r = 0; r < 16; ++r)
      for (std::uint8_t b : {0xAA, 0xF0, 0xCC, half == 0 ? 0xFF : 0x00}) expected.push_back(b);
  EXPECT_EQ(convert(tile), expected);
}

TEST(TilePlanes, SingleBitProbes) {
  const struct {
    std::size_t in_offset;
    std::uint8_t in_byte;
    std::size_t out_offset;
    std::uint8_t out_byte;
  } probes[] = {
      {0, 0x01, 64, 0x01},    // pixel 0 of row 0, value 1
      {7, 0x80, 3, 0x80},     // pixel 15 of row 0, value 8
      {24, 0x20, 78, 0x02},   // pixel 1 of row 3, value 2
      {124, 0x40, 61, 0x02},  // pixel 9 of row 15, value 4
  };
  for (const auto& p : probes) {
    Bytes tile(kTileBytes, 0);
    tile[p.in_offset] = p.in_byte;
    Bytes expected(kTileBytes, 0);
    expected[p.out_offset] = p.out_byte;
    EXPECT_EQ(convert(tile), expected) << "input offset " << p.in_offset;
  }
}

TEST(TilePlanes, UniformTilesAndTileIndependence) {
  EXPECT_EQ(convert(Bytes(kTileBytes, 0x00)), Bytes(kTileBytes, 0x00));
  EXPECT_EQ(convert(Bytes(kTileBytes, 0xFF)), Bytes(kTileBytes, 0xFF));
  const Bytes two = test::random_bytes(2 * kTileBytes, 7);
  Bytes other = two;
  for (std::size_t i = 0; i < kTileBytes; ++i) other[i] = static_cast<std::uint8_t>(~other[i]);
  const Bytes a = convert(two), b = convert(other);
  EXPECT_TRUE(std::equal(a.begin() + kTileBytes, a.end(), b.begin() + kTileBytes));
}

TEST(TilePlanes, PartialTileIsZeroPadded) {
  // 5 bytes of a tile: the converted prefix equals that of the padded tile.
  Bytes part = {0x12, 0x34, 0x56, 0x78, 0x9A};
  Bytes padded = part;
  padded.resize(kTileBytes, 0);
  const Bytes whole = convert(padded);
  EXPECT_EQ(convert(part), Bytes(whole.begin(), whole.begin() + 5));
}

}  // namespace
}  // namespace neo::sprites

// SPDX-License-Identifier: MIT
#include "tile_planes.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "test_support.hpp"

namespace neo::sprites {
namespace {

using test::Bytes;

// The planar image, put back together from its two parities.
Bytes convert(const Bytes& in) {
  Bytes even((in.size() + 1) / 2), odd(in.size() / 2);
  to_planar_split(in.data(), in.size(), even.data(), odd.data());
  Bytes out(in.size());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = i % 2 ? odd[i / 2] : even[i / 2];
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

namespace neo::sprites {
namespace {

// Every variant this machine runs, against the bit-by-bit reference taken
// apart by parity: every tile count up to a few, at odd alignments, with
// nothing written past either share; a few MiB; and through the dispatch,
// every length up to a few hundred bytes (the partial last tile).
TEST(TilePlanes, EveryVariantAgainstTheBitByBitReference) {
  const Bytes big = test::random_bytes(3 * 1024 * 1024 + 300, 13);
  int ran = 0;
  for (const auto& v : planar_split_variants()) {
    if (!simd::supported(v.isa)) continue;
    ++ran;
    SCOPED_TRACE(simd::name(v.isa));
    for (std::size_t tiles : {0u, 1u, 2u, 3u, 4u, 5u, 24576u}) {
      for (std::size_t shift : {0u, 1u, 5u}) {
        const Bytes in(big.begin() + static_cast<std::ptrdiff_t>(shift),
                       big.begin() + static_cast<std::ptrdiff_t>(shift + kTileBytes * tiles));
        const Bytes image = test::reference_planar(in);
        Bytes even(64 * tiles + shift + 8, 0xA5), odd(64 * tiles + shift + 8, 0xA5);
        v.fn(in.data(), tiles, even.data() + shift, odd.data() + shift);
        for (std::size_t i = 0; i < image.size(); ++i)
          ASSERT_EQ((i % 2 ? odd : even)[shift + i / 2], image[i]) << tiles << " tiles, image byte " << i;
        for (const Bytes* half : {&even, &odd}) {
          for (std::size_t i = 0; i < shift; ++i) ASSERT_EQ((*half)[i], 0xA5);
          for (std::size_t i = shift + 64 * tiles; i < half->size(); ++i) ASSERT_EQ((*half)[i], 0xA5);
        }
      }
    }
  }
  EXPECT_GE(ran, 1);
  for (std::size_t length = 0; length <= 400; ++length) {
    const Bytes in(big.begin(), big.begin() + static_cast<std::ptrdiff_t>(length));
    const Bytes image = test::reference_planar(in);
    Bytes even((length + 1) / 2 + 1, 0xA5), odd(length / 2 + 1, 0xA5);
    to_planar_split(in.data(), length, even.data(), odd.data());
    for (std::size_t i = 0; i < length; ++i) ASSERT_EQ((i % 2 ? odd : even)[i / 2], image[i]) << length << " " << i;
    ASSERT_EQ(even.back(), 0xA5) << length;
    ASSERT_EQ(odd.back(), 0xA5) << length;
  }
}

}  // namespace
}  // namespace neo::sprites

// SPDX-License-Identifier: MIT
// The CRC index against the plain way: the CRC32 of the bytes themselves,
// gathered one by one from random views.
#include "cuts/crc_index.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "test_support.hpp"

namespace neo::rom {
namespace {

using test::Bytes;
using test::random_bytes;

std::uint32_t crc_of_bytes(const Bytes& bytes) {
  return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

// The run's bytes, one at a time from the view, transformed as a plan's.
Bytes gathered(const Bytes& view, const Piece& run, unsigned transforms) {
  Bytes out;
  for (std::uint64_t k = 0; k < run.length; ++k) out.push_back(view[run.offset + run.bus.at(k)]);
  rom::apply(transforms, std::span<std::uint8_t>(out));
  return out;
}

constexpr Bus kBuses[] = {kPlainBus, kByteBus16, kByteBus32, kWordBus32};

TEST(CrcIndex, EveryPieceHasItsBytesCrc) {
  // Not a whole number of blocks: the last, partial one is left out.
  const Bytes view = random_bytes(64 * 1024 + 6, 1);
  const BytesView v(view);
  CrcIndex index(v);
  for (const Bus& bus : kBuses)
    for (std::uint64_t size : {1024u, 4096u, 1000u}) {
      const std::vector<std::uint32_t>& crcs = index.pieces(bus, size);
      ASSERT_EQ(crcs.size(), view.size() / bus.span(size) * bus.lanes()) << bus.stride << "/" << bus.width;
      for (std::size_t i = 0; i < crcs.size(); ++i) {
        const Piece p = CrcIndex::piece(bus, size, i);
        ASSERT_LE(p.end(), view.size());
        ASSERT_EQ(crcs[i], crc_of_bytes(gathered(view, p, kNoTransform))) << bus.stride << " " << size << " " << i;
      }
      EXPECT_EQ(&index.pieces(bus, size), &crcs);  // taken once
    }
}

TEST(CrcIndex, RunsComeInOrderWithTheirBytesCrc) {
  // A lane of the last, partial block still holds a run.
  const Bytes view = random_bytes(48 * 1024 + 2047, 2);
  const BytesView v(view);
  CrcIndex index(v);
  const RunShape shapes[] = {
      {kPlainBus, 4096, 12288},                  // joined of 4 KiB pieces
      {kPlainBus, 4096, 6144, kSwapWords},       // of 2 KiB pieces, transformed
      {kPlainBus, 2048, 2048},                   // one piece a run
      {kByteBus16, 4096, 4096, kReverseBits},    // a C ROM of a pair, either parity
      {kByteBus16, 1024, 5120},                  // past the whole blocks: read
      {kByteBus32, 2048, 6144},
      {kWordBus32, 2048, 4096, kSwapFixColumns},
      {kPlainBus, 1000, 3000},                   // pieces too small to keep: read
      {kPlainBus, 300, 300},
  };
  for (const RunShape& s : shapes) {
    std::vector<Piece> want;
    for (std::uint64_t at = 0; s.bus.at(at) < view.size(); at += s.step)
      for (std::uint32_t lane = 0; lane < s.bus.lanes(); ++lane) {
        const Piece run{s.bus.at(at) + lane * s.bus.width, s.length, s.bus};
        if (run.end() <= view.size()) want.push_back(run);
      }
    std::vector<Piece> got;
    index.each(s, [&](const Piece& run, std::uint32_t crc) {
      EXPECT_EQ(crc, crc_of_bytes(gathered(view, run, s.transforms))) << s.length << " at " << run.offset;
      got.push_back(run);
      return false;
    });
    EXPECT_EQ(got, want) << s.step << " " << s.length;
  }
}

TEST(CrcIndex, FindsTheFirstRunTakenOfThatCrc) {
  // Two copies of one run: the first is found, or the second when the first is refused.
  Bytes view = random_bytes(32 * 1024, 3);
  std::copy(view.begin() + 4096, view.begin() + 12288, view.begin() + 20480);
  const BytesView v(view);
  CrcIndex index(v);
  const RunShape shape{kPlainBus, 4096, 8192};
  const std::uint32_t crc = crc_of_bytes(Bytes(view.begin() + 4096, view.begin() + 12288));
  const auto first = index.find(shape, crc, [](const Piece&) { return true; });
  ASSERT_TRUE(first);
  EXPECT_EQ(first->offset, 4096u);
  const auto second = index.find(shape, crc, [](const Piece& run) { return run.offset != 4096; });
  ASSERT_TRUE(second);
  EXPECT_EQ(second->offset, 20480u);
  EXPECT_FALSE(index.find(shape, crc ^ 1, [](const Piece&) { return true; }));
  // Without a CRC32 every place is offered, in order.
  std::vector<std::uint64_t> offered;
  EXPECT_FALSE(index.find(shape, std::nullopt, [&](const Piece& run) {
    offered.push_back(run.offset);
    return false;
  }));
  EXPECT_EQ(offered, (std::vector<std::uint64_t>{0, 4096, 8192, 12288, 16384, 20480, 24576}));
}

TEST(CrcIndex, AShiftJoinsTwoCrcs) {
  const Bytes a = random_bytes(777, 4), b = random_bytes(5000, 5);
  Bytes ab = a;
  ab.insert(ab.end(), b.begin(), b.end());
  EXPECT_EQ(crc_shift(crc_of_bytes(a), b.size()) ^ crc_of_bytes(b), crc_of_bytes(ab));
  // Past what zlib's long takes on every host: the same as shifts of other lengths in turn.
  const std::uint64_t huge = (std::uint64_t{5} << 30) + 3;
  constexpr long kLongest = 0x7FFFFFFF;
  uLong want = crc32_combine(0x12345678, 0, kLongest);
  want = crc32_combine(want, 0, kLongest);
  want = crc32_combine(want, 0, static_cast<z_off_t>(huge - 2 * std::uint64_t{kLongest}));
  EXPECT_EQ(crc_shift(0x12345678, huge), static_cast<std::uint32_t>(want));
}

}  // namespace
}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "swaps.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "block_tool.hpp"
#include "test_support.hpp"

namespace neo::swaps {
namespace {

using test::Bytes;

Bytes nibbles(const Bytes& in) {
  Bytes out(in.size());
  reverse_nibbles(in.data(), out.data(), in.size() / kGroupBytes);
  return out;
}

Bytes fix(const Bytes& in) {
  Bytes out(in.size());
  fix_tile_order(in.data(), out.data(), in.size() / kFixTileBytes);
  return out;
}

// Digit by digit: the eight hex digits of a group, in file order, reversed.
Bytes nibbles_reference(const Bytes& in) {
  Bytes out(in.size());
  for (std::size_t g = 0; g < in.size(); g += 4) {
    int digits[8];
    for (int i = 0; i < 4; ++i) {
      digits[2 * i] = in[g + i] >> 4;
      digits[2 * i + 1] = in[g + i] & 15;
    }
    for (int i = 0; i < 4; ++i)
      out[g + i] = static_cast<std::uint8_t>(digits[7 - 2 * i] << 4 | digits[6 - 2 * i]);
  }
  return out;
}

// Seen from the input: byte 4y + x goes to 8 * ((x + 2) % 4) + y.
Bytes fix_reference(const Bytes& in) {
  Bytes out(in.size());
  for (std::size_t t = 0; t < in.size(); t += 32)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 4; ++x) out[t + 8 * ((x + 2) % 4) + y] = in[t + 4 * y + x];
  return out;
}

TEST(ReverseNibbles, Vectors) {
  const struct {
    Bytes in, out;
  } cases[] = {
      {{0x12, 0x34, 0x56, 0x78}, {0x87, 0x65, 0x43, 0x21}},
      {{0x9A, 0xBC, 0xDE, 0xF0}, {0x0F, 0xED, 0xCB, 0xA9}},
      {{0xAB, 0xAB, 0xAB, 0xAB}, {0xBA, 0xBA, 0xBA, 0xBA}},
      {{0x0F, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0xF0}},
      {{0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}},
      {{0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}},
      {{0x12, 0x34, 0x43, 0x21}, {0x12, 0x34, 0x43, 0x21}},
      {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0},
       {0x87, 0x65, 0x43, 0x21, 0x0F, 0xED, 0xCB, 0xA9}},
  };
  for (const auto& c : cases) EXPECT_EQ(nibbles(c.in), c.out);
}

TEST(ReverseNibbles, RandomAgainstReferenceTwiceIsIdentityInPlaceWorks) {
  for (std::size_t groups : {1u, 2u, 3u, 17u, 1024u}) {
    const Bytes in = test::random_bytes(4 * groups, 99 + static_cast<unsigned>(groups));
    EXPECT_EQ(nibbles(in), nibbles_reference(in));
    EXPECT_EQ(nibbles(nibbles(in)), in);
    Bytes same = in;
    reverse_nibbles(same.data(), same.data(), groups);
    EXPECT_EQ(same, nibbles_reference(in));
  }
}

TEST(FixTileOrder, WorkedExampleTwiceAndNotAnInvolution) {
  Bytes tile(32);
  for (int i = 0; i < 32; ++i) tile[i] = static_cast<std::uint8_t>(i);
  const Bytes expected = {0x02, 0x06, 0x0A, 0x0E, 0x12, 0x16, 0x1A, 0x1E, 0x03, 0x07, 0x0B,
                          0x0F, 0x13, 0x17, 0x1B, 0x1F, 0x00, 0x04, 0x08, 0x0C, 0x10, 0x14,
                          0x18, 0x1C, 0x01, 0x05, 0x09, 0x0D, 0x11, 0x15, 0x19, 0x1D};
  EXPECT_EQ(fix(tile), expected);
  Bytes two = tile;
  two.insert(two.end(), tile.begin(), tile.end());
  Bytes expected_two = expected;
  expected_two.insert(expected_two.end(), expected.begin(), expected.end());
  EXPECT_EQ(fix(two), expected_two);
  const Bytes twice = fix(fix(tile));
  EXPECT_NE(twice, tile);
  EXPECT_EQ(twice[0], 0x0A);  // byte 0 of the second pass is byte 10 of the input
}

TEST(FixTileOrder, RandomAgainstReference) {
  for (std::size_t tiles : {1u, 2u, 3u, 100u}) {
    const Bytes in = test::random_bytes(32 * tiles, 5 + static_cast<unsigned>(tiles));
    EXPECT_EQ(fix(in), fix_reference(in));
  }
}


// Every variant this machine runs, on every length up to a few hundred
// bytes at every alignment (the vector bodies and their tails), and on a
// few MiB, against the digit-by-digit references.
template <typename Reference>
void check_variants(std::span<const simd::Variant<BlockKernel>> variants, std::size_t unit,
                    std::size_t max_count, Reference reference, bool in_place) {
  const Bytes big = test::random_bytes(3 * 1024 * 1024 + 8, 7);
  int ran = 0;
  for (const auto& v : variants) {
    if (!simd::supported(v.isa)) continue;
    ++ran;
    SCOPED_TRACE(simd::name(v.isa));
    for (std::size_t count = 0; count <= max_count; ++count) {
      for (std::size_t shift = 0; shift < 8; shift += 3) {
        const Bytes in(big.begin() + static_cast<std::ptrdiff_t>(shift),
                       big.begin() + static_cast<std::ptrdiff_t>(shift + unit * count));
        Bytes out(in.size() + 16, 0xA5);
        v.fn(big.data() + shift, out.data() + shift % 5, count);
        ASSERT_EQ(Bytes(out.begin() + shift % 5, out.begin() + static_cast<std::ptrdiff_t>(shift % 5 + in.size())),
                  reference(in))
            << count << " units at shift " << shift;
        // Nothing past the end is touched.
        for (std::size_t i = shift % 5 + in.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0xA5);
      }
    }
    const Bytes whole(big.begin(), big.begin() + static_cast<std::ptrdiff_t>(big.size() / unit * unit));
    Bytes out(whole.size());
    v.fn(whole.data(), out.data(), whole.size() / unit);
    EXPECT_EQ(out, reference(whole));
    if (in_place) {
      Bytes same = whole;
      v.fn(same.data(), same.data(), same.size() / unit);
      EXPECT_EQ(same, out);
    }
  }
  EXPECT_GE(ran, 1);
}

TEST(ReverseNibbles, EveryVariantAgainstTheReference) {
  check_variants(reverse_nibbles_variants(), kGroupBytes, 160, nibbles_reference, true);
}

TEST(FixTileOrder, EveryVariantAgainstTheReference) {
  check_variants(fix_tile_order_variants(), kFixTileBytes, 24, fix_reference, true);
}

// The tools as a whole: a file of several steps with a partial block at its
// end, streamed through the tool; the output is the reference's reading of
// the whole blocks, and the done line is the tool's own.
struct ToolCase {
  const BlockTool* tool;
  std::size_t unit;
  Bytes (*reference)(const Bytes&);
  const char* last_line;
};

TEST(BlockTool, StreamsWholeBlocksAndEndsWithTheToolsOwnLine) {
  const ToolCase cases[] = {{&kGaldrun, kGroupBytes, nibbles_reference, "Output file : %s\n"},
                            {&kOstrim, kFixTileBytes, fix_reference, "Done.\n"}};
  test::ScratchFolder scratch("block-tool");
  const Bytes in = test::random_bytes((std::size_t{5} << 20) / 2 + 45, 11);
  ASSERT_TRUE(test::write_file(scratch.path("in"), in));
  for (const ToolCase& c : cases) {
    test::ConsoleFiles files;
    test::Argv argv({"tool", scratch.path("in"), scratch.path("out")});
    ASSERT_EQ(run_block_tool(*c.tool, argv.argc(), argv.argv(), files.console()), 0) << files.out();
    const Bytes whole(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(in.size() / c.unit * c.unit));
    EXPECT_TRUE(test::read_file(scratch.path("out")) == c.reference(whole)) << c.unit;
    const std::string out = files.out();
    const std::string last = fill(c.last_line, {scratch.path("out")});
    ASSERT_GE(out.size(), last.size());
    EXPECT_EQ(out.substr(out.size() - last.size()), last);
    EXPECT_EQ(files.err(), "");
  }
}

}  // namespace
}  // namespace neo::swaps

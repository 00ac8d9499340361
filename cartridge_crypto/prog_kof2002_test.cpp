// SPDX-License-Identifier: MIT
#include "prog_kof2002.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace neo::crypto {
namespace {

using test::Bytes;
using test::random_bytes;

// Lists every variant, so each loop below covers all three orders.
constexpr BlockOrderVariant kAll[] = {BlockOrderVariant::kof2002, BlockOrderVariant::samsho5,
                                      BlockOrderVariant::samsh5sp};

TEST(BlockOrder, Names) {
  EXPECT_EQ(block_order_variant_named("kof2002"), BlockOrderVariant::kof2002);
  EXPECT_EQ(block_order_variant_named("matrim"), BlockOrderVariant::kof2002);
  EXPECT_EQ(block_order_variant_named("samsho5"), BlockOrderVariant::samsho5);
  EXPECT_EQ(block_order_variant_named("samsh5sp"), BlockOrderVariant::samsh5sp);
  // A name that only begins with a known one is refused.
  EXPECT_FALSE(block_order_variant_named("kof2002b"));
}

TEST(BlockOrder, Sizes) {
  EXPECT_EQ(block_order_region_size(BlockOrderVariant::kof2002), 0x500000u);
  EXPECT_EQ(block_order_region_size(BlockOrderVariant::samsho5), 0x800000u);
  EXPECT_EQ(block_order_region_size(BlockOrderVariant::samsh5sp), 0x800000u);
}

TEST(BlockOrder, EachUndoesTheOther) {
  unsigned seed = 5;
  for (const BlockOrderVariant v : kAll) {
    // Each variant gets a different seed. EXPECT_NE then checks that the decryption really moved
    // some block of the random data.
    const Bytes data = random_bytes(block_order_region_size(v), seed++);
    const Bytes program = block_order_decrypt(v, data);
    EXPECT_NE(program, data);
    EXPECT_EQ(block_order_encrypt(v, program), data);
    EXPECT_EQ(block_order_decrypt(v, block_order_encrypt(v, data)), data);
  }
}

// By hand: kof2002's first block after decryption is the one at 0x200000,
// and P1 (the first MiB) never moves; samsho5's third comes from 0x700000.
TEST(BlockOrder, BlocksByHand) {
  Bytes data(0x500000);
  // Each byte holds its 512 KiB block number (0x80000 is 2^19), so any decrypted byte names the
  // block it came from.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i >> 19);
  const Bytes program = block_order_decrypt(BlockOrderVariant::kof2002, data);
  EXPECT_EQ(program[0x0fffff], 1);
  EXPECT_EQ(program[0x100000], 4);
  EXPECT_EQ(program[0x17ffff], 4);
  // Decrypted block 1 starts at 0x180000 and comes from 0x100000 + 0x280000 = 0x380000, which is
  // block 7.
  EXPECT_EQ(program[0x180000], 7);
  // 0x300000 is decrypted block 4, whose source is 0x100000 + 0, which is block 2.
  EXPECT_EQ(program[0x300000], 2);

  Bytes big(0x800000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i >> 19);
  const Bytes s5 = block_order_decrypt(BlockOrderVariant::samsho5, big);
  EXPECT_EQ(s5[0x000000], 0);
  EXPECT_EQ(s5[0x080000], 1);
  // samsho5's third block comes from 0x700000, block 14.
  EXPECT_EQ(s5[0x100000], 14);
  // The last byte lies in decrypted block 15, taken from 0x380000, which is block 7.
  EXPECT_EQ(s5[0x7fffff], 7);
}

TEST(BlockOrder, WrongSizesAreRefused) {
  for (const BlockOrderVariant v : kAll)
    for (const std::size_t size : {std::size_t{0}, block_order_region_size(v) - 1, block_order_region_size(v) + 0x80000}) {
      const Bytes b(size);
      EXPECT_THROW(block_order_decrypt(v, b), CryptoError);
      EXPECT_THROW(block_order_encrypt(v, b), CryptoError);
    }
}

}  // namespace
}  // namespace neo::crypto

// SPDX-License-Identifier: MIT
// Each decryption against MAME 0.251's own: P ROMs cut from
// test::random_bytes(region size, 2) were loaded by MAME (tests/mame's
// harness, with its Lua dump of the maincpu region after decryption), and
// the dump's FNV-1a 64 is written here. The kernels must give those bytes.
#include <gtest/gtest.h>

#include "prog_kof2002.hpp"
#include "prog_kof98.hpp"
#include "prog_pvc.hpp"
#include "prog_sma.hpp"
#include "test_support.hpp"

namespace neo::crypto {
namespace {

using test::Bytes;
using test::random_bytes;

std::uint64_t fnv1a(const Bytes& b) {
  std::uint64_t h = 1469598103934665603ull;
  for (const std::uint8_t x : b) h = (h ^ x) * 1099511628211ull;
  return h;
}

constexpr unsigned kSeed = 2;

TEST(MameDumps, Sma) {
  const Bytes loaded = random_bytes(kSmaRegionSize, kSeed);
  EXPECT_EQ(fnv1a(sma_decrypt(SmaVariant::kof99, loaded)), 0xd0f3110c4ba315beull);
  EXPECT_EQ(fnv1a(sma_decrypt(SmaVariant::garou, loaded)), 0x23da57c6422f6f8cull);
  EXPECT_EQ(fnv1a(sma_decrypt(SmaVariant::garouh, loaded)), 0xdbab6501c57f0df2ull);
  EXPECT_EQ(fnv1a(sma_decrypt(SmaVariant::mslug3, loaded)), 0x598c0b5035e80defull);
  EXPECT_EQ(fnv1a(sma_decrypt(SmaVariant::mslug3a, loaded)), 0xa9191ba74f3b7d00ull);
  EXPECT_EQ(fnv1a(sma_decrypt(SmaVariant::kof2000, loaded)), 0x9bf922478d6ff534ull);
}

TEST(MameDumps, BlockOrder) {
  // kof2002 and matrim gave the same dump.
  EXPECT_EQ(fnv1a(block_order_decrypt(BlockOrderVariant::kof2002, random_bytes(0x500000, kSeed))),
            0x246730a2e00aa8ceull);
  const Bytes big = random_bytes(0x800000, kSeed);
  EXPECT_EQ(fnv1a(block_order_decrypt(BlockOrderVariant::samsho5, big)), 0xea4d72af77f43c1cull);
  EXPECT_EQ(fnv1a(block_order_decrypt(BlockOrderVariant::samsh5sp, big)), 0x9d7ef0685313a72cull);
}

TEST(MameDumps, Pvc) {
  const Bytes eight = random_bytes(0x800000, kSeed);
  EXPECT_EQ(fnv1a(pvc_decrypt(PvcVariant::mslug5, eight)), 0x49f7b08b4e7d1ab4ull);
  EXPECT_EQ(fnv1a(pvc_decrypt(PvcVariant::svc, eight)), 0x6e4e340e837f1d90ull);
  const Bytes nine = random_bytes(0x900000, kSeed);
  EXPECT_EQ(fnv1a(pvc_decrypt(PvcVariant::kof2003, nine)), 0x17c303f8604a3a91ull);
  EXPECT_EQ(fnv1a(pvc_decrypt(PvcVariant::kof2003h, nine)), 0xc8b25004a55d0233ull);
}

TEST(MameDumps, Kof98) {
  EXPECT_EQ(fnv1a(kof98_decrypt(random_bytes(kKof98RegionSize, kSeed))), 0x83c0621618a7100bull);
}

}  // namespace
}  // namespace neo::crypto

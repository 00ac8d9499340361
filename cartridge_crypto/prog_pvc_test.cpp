// SPDX-License-Identifier: MIT
#include "prog_pvc.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace neo::crypto {
namespace {

using test::Bytes;
using test::random_bytes;

constexpr PvcVariant kAll[] = {PvcVariant::mslug5, PvcVariant::svc, PvcVariant::kof2003, PvcVariant::kof2003h};

TEST(Pvc, NamesAndSizes) {
  EXPECT_EQ(pvc_variant_named("mslug5"), PvcVariant::mslug5);
  EXPECT_EQ(pvc_variant_named("svc"), PvcVariant::svc);
  EXPECT_EQ(pvc_variant_named("kof2003"), PvcVariant::kof2003);
  EXPECT_EQ(pvc_variant_named("kof2003h"), PvcVariant::kof2003h);
  EXPECT_FALSE(pvc_variant_named("kf2k3pcb"));
  EXPECT_EQ(pvc_region_size(PvcVariant::mslug5), 0x800000u);
  EXPECT_EQ(pvc_region_size(PvcVariant::svc), 0x800000u);
  EXPECT_EQ(pvc_region_size(PvcVariant::kof2003), 0x900000u);
  EXPECT_EQ(pvc_region_size(PvcVariant::kof2003h), 0x900000u);
}

TEST(Pvc, EachUndoesTheOther) {
  unsigned seed = 11;
  for (const PvcVariant v : kAll) {
    const Bytes data = random_bytes(pvc_region_size(v), seed++);
    const Bytes program = pvc_decrypt(v, data);
    EXPECT_NE(program, data);
    EXPECT_EQ(pvc_encrypt(v, program), data);
    EXPECT_EQ(pvc_decrypt(v, pvc_encrypt(v, data)), data);
  }
}

// kof2003's P3 depends on the encrypted bytes at 0x100000: change one of
// those in the ROMs and the decrypted P3 (now at 0x100000) changes with it.
TEST(Pvc, Kof2003ThirdRomFollowsTheSecondMiB) {
  for (const PvcVariant v : {PvcVariant::kof2003, PvcVariant::kof2003h}) {
    Bytes data = random_bytes(0x900000, 31);
    const Bytes before = pvc_decrypt(v, data);
    data[0x100002] ^= 0xff;  // P3's bytes 0 and 2 are XORed with it
    const Bytes after = pvc_decrypt(v, data);
    std::size_t changed_in_p3 = 0;
    for (std::size_t a = 0x100000; a < 0x200000; ++a) changed_in_p3 += before[a] != after[a];
    EXPECT_EQ(changed_in_p3, 2u);
  }
}

// The first MiB by hand: XOR only, and 64 KiB blocks; mslug5's block 4
// comes from block 1 (block number bits 0-3 from bits 2, 3, 0, 1).
TEST(Pvc, FirstMiBByHand) {
  Bytes data(0x800000, 0);
  data[0x10000] = 0x5a;
  const Bytes program = pvc_decrypt(PvcVariant::mslug5, data);
  EXPECT_EQ(program[0x40000], 0x5a ^ 0xc2);
  EXPECT_EQ(program[0x40001], 0x4b);
  EXPECT_EQ(program[0x10000], 0xc2);
}

TEST(Pvc, WrongSizesAreRefused) {
  for (const PvcVariant v : kAll)
    for (const std::size_t size : {std::size_t{0}, pvc_region_size(v) - 4, pvc_region_size(v) + 0x100000}) {
      const Bytes b(size);
      EXPECT_THROW(pvc_decrypt(v, b), CryptoError);
      EXPECT_THROW(pvc_encrypt(v, b), CryptoError);
    }
}

}  // namespace
}  // namespace neo::crypto

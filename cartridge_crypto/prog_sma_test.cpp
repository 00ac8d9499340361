// SPDX-License-Identifier: MIT
#include "prog_sma.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_support.hpp"

namespace neo::crypto {
namespace {

using test::Bytes;
using test::random_bytes;

constexpr SmaVariant kAll[] = {SmaVariant::kof99,  SmaVariant::garou,   SmaVariant::garouh,
                               SmaVariant::mslug3, SmaVariant::mslug3a, SmaVariant::kof2000};

bool same_from(const Bytes& a, const Bytes& b, std::size_t from) {
  return std::equal(a.begin() + static_cast<std::ptrdiff_t>(from), a.end(), b.begin() + static_cast<std::ptrdiff_t>(from));
}

TEST(Sma, NamesRoundTrip) {
  for (const SmaVariant v : kAll) EXPECT_EQ(sma_variant_named(sma_variant_name(v)), v);
  EXPECT_FALSE(sma_variant_named("kof99ka"));
  EXPECT_FALSE(sma_variant_named(""));
}

// Any ROM bytes: decrypted, then encrypted, give the ROMs back, and the copy
// at 0 of what MAME decrypted agrees.
TEST(Sma, EncryptUndoesDecrypt) {
  unsigned seed = 1;
  for (const SmaVariant v : kAll) {
    const Bytes loaded = random_bytes(kSmaRegionSize, seed++);
    const Bytes program = sma_decrypt(v, loaded);
    ASSERT_EQ(program.size(), kSmaRegionSize);
    const SmaEncrypted back = sma_encrypt(v, program);
    EXPECT_TRUE(back.copy_agrees()) << sma_variant_name(v);
    EXPECT_TRUE(same_from(back.loaded, loaded, kSmaCopySize)) << sma_variant_name(v);
    EXPECT_TRUE(std::all_of(back.loaded.begin(), back.loaded.begin() + kSmaCopySize, [](auto b) { return b == 0; }));
    EXPECT_EQ(sma_decrypt(v, back.loaded), program) << sma_variant_name(v);
  }
}

// A program from a port: encryption then decryption give it back whole.
TEST(Sma, DecryptUndoesEncryptOfAConsistentProgram) {
  for (const SmaVariant v : kAll) {
    Bytes program = sma_decrypt(v, random_bytes(kSmaRegionSize, 40 + static_cast<unsigned>(v)));
    const SmaEncrypted rom = sma_encrypt(v, program);
    EXPECT_EQ(sma_decrypt(v, rom.loaded), program) << sma_variant_name(v);
  }
}

// A program whose first bytes are not the copy is told, with where.
TEST(Sma, CopyThatDisagreesIsReported) {
  for (const SmaVariant v : kAll) {
    Bytes program = sma_decrypt(v, random_bytes(kSmaRegionSize, 60 + static_cast<unsigned>(v)));
    program[0x12345] ^= 0x40;
    program[0xbffff] ^= 0x01;
    const SmaEncrypted rom = sma_encrypt(v, program);
    EXPECT_FALSE(rom.copy_agrees());
    EXPECT_EQ(rom.copy_differences, 2u);
    EXPECT_EQ(rom.first_copy_difference, 0x12345u);
    // The P ROMs do not depend on the copy.
    EXPECT_EQ(sma_decrypt(v, rom.loaded)[0x12345], static_cast<std::uint8_t>(program[0x12345] ^ 0x40));
  }
}

// The SMA chip's own ROM is never scrambled.
TEST(Sma, ChipRomUnchanged) {
  const Bytes loaded = random_bytes(kSmaRegionSize, 77);
  for (const SmaVariant v : kAll) {
    const Bytes program = sma_decrypt(v, loaded);
    EXPECT_TRUE(std::equal(loaded.begin() + 0xc0000, loaded.begin() + 0x100000, program.begin() + 0xc0000));
  }
}

// kof99's data lines by hand, on the word with its bytes swapped: bit 15
// of that comes from its bit 13, bit 0 from bit 15. In the region's byte
// order: bit 7 of the second byte from bit 5 of the second, bit 0 of the
// first byte from bit 7 of the second.
TEST(Sma, Kof99DataLinesByHand) {
  Bytes loaded(kSmaRegionSize, 0);
  // Words from 0x700000 are past the 2 KiB blocks: only the data lines apply.
  loaded[0x700001] = 0x20;
  loaded[0x700003] = 0x80;
  const Bytes program = sma_decrypt(SmaVariant::kof99, loaded);
  EXPECT_EQ(program[0x700000], 0x00);
  EXPECT_EQ(program[0x700001], 0x80);
  EXPECT_EQ(program[0x700002], 0x01);
  EXPECT_EQ(program[0x700003], 0x00);
}

TEST(Sma, WrongSizesAreRefused) {
  for (const std::size_t size : {std::size_t{0}, kSmaRegionSize - 2, kSmaRegionSize + 1, std::size_t{0x800000}}) {
    const Bytes b(size, 0);
    EXPECT_THROW(sma_decrypt(SmaVariant::garou, b), CryptoError);
    EXPECT_THROW(sma_encrypt(SmaVariant::garou, b), CryptoError);
  }
  try {
    sma_decrypt(SmaVariant::kof2000, Bytes(0x800000));
    FAIL();
  } catch (const CryptoError& e) {
    EXPECT_STREQ(e.what(), "SMA decryption of kof2000 takes 0x900000 bytes, not 0x800000");
  }
}

}  // namespace
}  // namespace neo::crypto

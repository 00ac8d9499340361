// SPDX-License-Identifier: MIT
#include "prog_sbp.hpp"

#include <gcrypt.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "test_support.hpp"

namespace neo::crypto {
namespace {

using test::Bytes;
using test::random_bytes;

std::uint32_t crc_of(const Bytes& b) { return static_cast<std::uint32_t>(::crc32(0, b.data(), static_cast<uInt>(b.size()))); }

Sha1Digest sha1_of(const Bytes& b) {
  Sha1Digest d{};
  gcry_md_hash_buffer(GCRY_MD_SHA1, d.data(), b.data(), b.size());
  return d;
}

// As MAME 0.251 leaves the region: 0x4e71 stored little-endian.
TEST(Sbp, PatchWritesThreeNops) {
  const Bytes region = random_bytes(0x100000, 1);
  const Bytes patched = sbp_patch(region);
  const Bytes nops{0x71, 0x4e, 0x71, 0x4e, 0x71, 0x4e};
  EXPECT_TRUE(std::equal(nops.begin(), nops.end(), patched.begin() + 0x2a6f8));
  std::size_t changed = 0;
  for (std::size_t i = 0; i < region.size(); ++i) changed += region[i] != patched[i] && (i < 0x2a6f8 || i >= 0x2a6fe);
  EXPECT_EQ(changed, 0u);
  EXPECT_THROW(sbp_patch(Bytes(0x2a6fd)), CryptoError);
}

// MAME 0.251's maincpu dump of sbp loaded from test::random_bytes(0x80000, 2)
// (see prog_mame_test.cpp) has this FNV-1a 64 over the ROM's bytes.
TEST(Sbp, PatchAsMameDumpedIt) {
  std::uint64_t h = 1469598103934665603ull;
  for (const std::uint8_t x : sbp_patch(random_bytes(kSbpRomSize, 2))) h = (h ^ x) * 1099511628211ull;
  EXPECT_EQ(h, 0x1c621180796d89c3ull);
}

// Six bytes lost in a small ROM: one of the 2^16 patterns with the CRC32
// has the SHA-1, and it is the original.
TEST(Sbp, SixLostBytesComeBack) {
  const Bytes rom = random_bytes(0x1000, 2);
  Bytes damaged = rom;
  const std::size_t offsets[] = {0x6f8, 0x6f9, 0x6fa, 0x6fb, 0x6fc, 0x6fd};
  for (const std::size_t o : offsets) damaged[o] = 0x4e;
  const Recovered r = recover_lost_bytes(damaged, offsets, crc_of(rom), sha1_of(rom), 2);
  EXPECT_EQ(r.candidates, 65536u);
  ASSERT_TRUE(r.found());
  EXPECT_EQ(r.bytes, rom);
}

// Bytes anywhere, not next to each other; the first and the last byte too.
TEST(Sbp, ScatteredBytesComeBack) {
  const Bytes rom = random_bytes(0x801, 3);
  for (const std::vector<std::size_t>& offsets :
       {std::vector<std::size_t>{0, 0x800}, std::vector<std::size_t>{0x17, 0x400, 0x5ff, 0x7a0, 0x800},
        std::vector<std::size_t>{0x100}}) {
    Bytes damaged = rom;
    for (const std::size_t o : offsets) damaged[o] = 0;
    const Recovered r = recover_lost_bytes(damaged, offsets, crc_of(rom), sha1_of(rom), 1);
    EXPECT_EQ(r.candidates, offsets.size() * 8 > 32 ? std::uint64_t{1} << (offsets.size() * 8 - 32) : 1u);
    ASSERT_TRUE(r.found());
    EXPECT_EQ(r.bytes, rom);
  }
}

// A SHA-1 that no candidate has, and a CRC32 that none can reach.
TEST(Sbp, NothingFoundIsSaid) {
  const Bytes rom = random_bytes(0x400, 4);
  const std::size_t five[] = {1, 2, 3, 4, 5};
  Sha1Digest wrong = sha1_of(rom);
  wrong[0] ^= 1;
  const Recovered none = recover_lost_bytes(rom, five, crc_of(rom), wrong, 2);
  EXPECT_EQ(none.candidates, 256u);
  EXPECT_FALSE(none.found());
  EXPECT_TRUE(none.bytes.empty());
  // One lost byte cannot reach every CRC32: damage another byte and none does.
  Bytes elsewhere = rom;
  elsewhere[0x300] ^= 1;
  const std::size_t one[] = {7};
  const Recovered unreachable = recover_lost_bytes(elsewhere, one, crc_of(rom), sha1_of(rom), 1);
  EXPECT_EQ(unreachable.candidates, 0u);
  EXPECT_FALSE(unreachable.found());
}

TEST(Sbp, BadRequestsAreRefused) {
  const Bytes rom(0x100);
  const Sha1Digest sha{};
  const std::size_t past[] = {0x100};
  const std::size_t twice[] = {3, 3};
  const std::size_t nine[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_THROW(recover_lost_bytes(rom, past, 0, sha), CryptoError);
  EXPECT_THROW(recover_lost_bytes(rom, twice, 0, sha), CryptoError);
  EXPECT_THROW(recover_lost_bytes(rom, nine, 0, sha), CryptoError);
  EXPECT_THROW(recover_lost_bytes(rom, std::span<const std::size_t>{}, 0, sha), CryptoError);
  // 64 bits lost leave 2^32 patterns: more than the search takes.
  const std::size_t eight[] = {0, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_THROW(recover_lost_bytes(rom, eight, 0, sha), CryptoError);
  EXPECT_THROW(sbp_unpatch(Bytes(0x7ffff), 0, sha), CryptoError);
}

// Every pattern of the space gives the CRC32, and no two are the same.
TEST(Sbp, EveryPatternHasTheCrc) {
  const Bytes rom = random_bytes(0x200, 6);
  const std::size_t offsets[] = {0x10, 0x11, 0x12, 0x13, 0x1f0};
  const CrcSolutions s = crc_solutions(rom, offsets, crc_of(rom));
  ASSERT_EQ(s.count(), 256u);
  std::vector<std::uint64_t> seen;
  for (std::uint64_t n = 0; n < s.count(); ++n) {
    Bytes candidate = rom;
    const std::uint64_t bits = s.pattern(n);
    for (std::size_t i = 0; i < 5; ++i) candidate[offsets[i]] = static_cast<std::uint8_t>(bits >> (8 * i));
    EXPECT_EQ(crc_of(candidate), crc_of(rom));
    seen.push_back(bits);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), (std::uint64_t{rom[0x1f0]} << 32 |
                                                                        std::uint64_t{rom[0x13]} << 24 |
                                                                        std::uint64_t{rom[0x12]} << 16 |
                                                                        std::uint64_t{rom[0x11]} << 8 | rom[0x10])),
            seen.end());
}

// sbp's own offsets over its P ROM's size. A whole search there takes
// seconds, so the original's lost bytes are made the space's first pattern.
TEST(Sbp, UnpatchRestoresTheRom) {
  Bytes rom = random_bytes(kSbpRomSize, 5);
  const Bytes patched = sbp_patch(rom);
  const std::size_t offsets[] = {0x2a6f8, 0x2a6f9, 0x2a6fa, 0x2a6fb, 0x2a6fc, 0x2a6fd};
  const std::uint64_t first = crc_solutions(patched, offsets, crc_of(rom)).pattern(0);
  for (std::size_t i = 0; i < 6; ++i) rom[offsets[i]] = static_cast<std::uint8_t>(first >> (8 * i));
  const Recovered r = sbp_unpatch(patched, crc_of(rom), sha1_of(rom), 2);
  EXPECT_EQ(r.candidates, 65536u);
  ASSERT_TRUE(r.found());
  EXPECT_EQ(r.bytes, rom);
  // The whole maincpu region is taken too: its first 512 KiB are the ROM.
  Bytes region = patched;
  region.resize(0x100000, 0);
  EXPECT_EQ(sbp_unpatch(region, crc_of(rom), sha1_of(rom), 2).bytes, rom);
}

}  // namespace
}  // namespace neo::crypto

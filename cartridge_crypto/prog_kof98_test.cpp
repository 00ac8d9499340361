// SPDX-License-Identifier: MIT
#include "prog_kof98.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_support.hpp"

namespace neo::crypto {
namespace {

using test::Bytes;
using test::random_bytes;

// What MAME decrypts from the encryption's ROMs is the program, its last
// MiB a copy of P2's last as MAME leaves it.
TEST(Kof98, EncryptionDecryptsToTheProgram) {
  const Bytes program = kof98_decrypt(random_bytes(kKof98RegionSize, 3));
  const Kof98Encrypted rom = kof98_encrypt(program);
  EXPECT_TRUE(rom.tail_agrees);
  EXPECT_EQ(kof98_decrypt(rom.loaded), program);
}

// Half of P1 is never read: it holds 0xff, whatever the program, every run.
TEST(Kof98, UnreadBytesAreFilledTheSameWay) {
  const Bytes a = kof98_encrypt(random_bytes(kKof98RegionSize, 4)).loaded;
  const Bytes b = kof98_encrypt(random_bytes(kKof98RegionSize, 5)).loaded;
  std::size_t unread = 0;
  for (std::size_t i = 0; i < 0x200000; ++i)
    if (a[i] == kKof98Unread && b[i] == kKof98Unread) ++unread;
  // Random programs put 0xff in about 1 of 65536 pairs of read bytes too.
  EXPECT_GE(unread, 0x100000u);
  EXPECT_LT(unread, 0x100000u + 0x100u);
  EXPECT_EQ(kof98_encrypt(random_bytes(kKof98RegionSize, 4)).loaded, a);
}

// The decryption reads only the bytes the encryption writes: changing an
// unread byte of P1 changes nothing, changing a written one does.
TEST(Kof98, DecryptionReadsOnlyWrittenBytes) {
  Bytes zero(kKof98RegionSize, 0);
  const Bytes marks = kof98_encrypt(Bytes(kKof98RegionSize, 0)).loaded;  // 0 where read, 0xff where not
  Bytes loaded = random_bytes(kKof98RegionSize, 6);
  const Bytes program = kof98_decrypt(loaded);
  for (std::size_t i = 0; i < 0x200000; ++i)
    if (marks[i] == kKof98Unread) loaded[i] ^= 0x5a;
  EXPECT_EQ(kof98_decrypt(loaded), program);
}

TEST(Kof98, TailThatDisagreesIsReported) {
  Bytes program = kof98_decrypt(random_bytes(kKof98RegionSize, 7));
  program[0x5fffff] ^= 1;
  EXPECT_FALSE(kof98_encrypt(program).tail_agrees);
}

// By hand: the first 0x800 bytes stay; at 0x800 the word at 2 comes from
// P1's second MiB; P2 moves down to 0x100000.
TEST(Kof98, WordsByHand) {
  Bytes loaded(kKof98RegionSize, 0);
  loaded[0x7fe] = 0x11;
  loaded[0x100800] = 0x22;
  loaded[0x200000] = 0x33;
  const Bytes program = kof98_decrypt(loaded);
  EXPECT_EQ(program[0x7fe], 0x11);
  EXPECT_EQ(program[0x802], 0x22);
  EXPECT_EQ(program[0x100000], 0x33);
}

TEST(Kof98, WrongSizesAreRefused) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{0x500000}, kKof98RegionSize + 2}) {
    const Bytes b(size);
    EXPECT_THROW(kof98_decrypt(b), CryptoError);
    EXPECT_THROW(kof98_encrypt(b), CryptoError);
  }
}

}  // namespace
}  // namespace neo::crypto

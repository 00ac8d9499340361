// SPDX-License-Identifier: MIT
#include "base/checksums.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace neo::rom {
namespace {

// Reads the string's characters as unsigned bytes for the checksum calls.
const std::uint8_t* bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

TEST(Checksums, KnownVectors) {
  struct Case {
    std::string data;
    const char* crc;
    const char* sha1;
  };
  // The empty input checks that no bytes give a CRC of 0 and the SHA-1 of nothing.
  const Case cases[] = {
      {"", "00000000", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "352441c2", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"123456789", "cbf43926", "f7c3bc1d808e04732adf679965ccc34ca7ae3441"},
  };
  for (const Case& c : cases) {
    const Digest d = digest_of(bytes(c.data), c.data.size());
    EXPECT_EQ(crc_text(d.crc), c.crc) << c.data;
    EXPECT_EQ(sha1_text(d.sha1), c.sha1) << c.data;
    EXPECT_EQ(d.size, c.data.size());
  }
}

// Small blocks take one thread, large ones two: both must agree with the
// checksums fed piece by piece, and hand every byte on in order.
TEST(Checksums, PiecesGiveTheDigestOfTheWhole) {
  // 5000 bytes stay below the second-thread threshold, and 3 MiB + 5 is above it, so both paths of
  // digest_of run.
  for (const std::size_t length : {std::size_t{5000}, (std::size_t{3} << 20) + 5}) {
    std::string data;
    for (std::size_t i = 0; i < length; ++i) data.push_back(static_cast<char>(i * 7 + i / 13));
    std::string handed;
    // The sink must see every byte once, in order, so `handed` must equal the data.
    const Digest whole = digest_of(bytes(data), data.size(), [&](const std::uint8_t* p, std::size_t n) {
      handed.append(reinterpret_cast<const char*>(p), n);
    });
    EXPECT_EQ(handed, data);
    Hasher hasher;
    // The piece sizes run 1, 4, 13, 40, 121 and so on, wrapping below 100004, and the last piece
    // is clipped to what remains.
    for (std::size_t at = 0, n = 1; at < data.size(); at += n, n = n * 3 % 100003 + 1)
      hasher.update(bytes(data) + at, std::min(n, data.size() - at));
    const Digest pieces = hasher.finish();
    EXPECT_EQ(pieces.crc, whole.crc) << length;
    EXPECT_EQ(pieces.sha1, whole.sha1) << length;
    EXPECT_EQ(pieces.size, whole.size) << length;
    EXPECT_EQ(crc32_of(bytes(data), data.size()), whole.crc) << length;
    // A run without a sink must give the same SHA-1, so the sink cannot change the result.
    EXPECT_EQ(digest_of(bytes(data), data.size()).sha1, whole.sha1) << length;
  }
}

// libgcrypt takes the CRC32 and zlib joins the runs: the value must be
// zlib's own, from zero or continuing any CRC, whole or in pieces.
TEST(Checksums, Crc32IsZlibsOnRandomData) {
  // A fixed seed makes any failure repeat.
  std::mt19937 random(20250611);
  // The lengths cover no bytes, one byte, odd sizes, and one just over 1 MiB.
  for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{4096},
                                   std::size_t{100003}, (std::size_t{1} << 20) + 3}) {
    std::vector<std::uint8_t> data(length);
    for (std::uint8_t& b : data) b = static_cast<std::uint8_t>(random());
    // (zlib's crc32 of no buffer at all is 0, not the CRC it was given.)
    const auto zlib = [&](std::uint32_t crc, std::size_t from, std::size_t n) {
      if (n == 0) return crc;
      return static_cast<std::uint32_t>(::crc32(crc, data.data() + from, static_cast<uInt>(n)));
    };
    const std::uint32_t whole = zlib(0, 0, length);
    EXPECT_EQ(crc32_of(data.data(), length), whole) << length;
    // Continuing from 0, 1, all ones and a random CRC must match zlib's continuation.
    for (const std::uint32_t before : {0u, 1u, 0xffffffffu, static_cast<std::uint32_t>(random())})
      EXPECT_EQ(crc32_of(data.data(), length, before), zlib(before, 0, length)) << length << ' ' << before;
    // The running CRC is chained over random pieces of 1 to 70000 bytes and must equal zlib's CRC
    // of the prefix after each piece.
    std::uint32_t running = 0;
    Hasher hasher;
    for (std::size_t at = 0; at < length;) {
      const std::size_t n = std::min<std::size_t>(length - at, random() % 70000 + 1);
      running = crc32_of(data.data() + at, n, running);
      EXPECT_EQ(running, zlib(0, 0, at + n)) << length << ' ' << at;
      hasher.update(data.data() + at, n);
      at += n;
    }
    EXPECT_EQ(running, whole) << length;
    EXPECT_EQ(hasher.finish().crc, whole) << length;
    EXPECT_EQ(digest_of(data.data(), length).crc, whole) << length;
  }
}

// Upper-case digits parse, but a wrong length, a space, a sign or a non-hex digit gives no value.
TEST(Checksums, ParsersTakeExactlyTheDigitsOfTheList) {
  EXPECT_EQ(parse_crc("0BADf00d"), 0x0badf00du);
  for (const char* bad : {"", "0badf00", "0badf00d0", "0badf00g", " badf00d", "-badf00d"})
    EXPECT_FALSE(parse_crc(bad)) << bad;
  // The SHA-1 parser takes upper case and rejects 39 or 41 digits and a non-hex first character.
  EXPECT_TRUE(parse_sha1("A9993E364706816ABA3E25717850C26C9CD0D89D"));
  for (const char* bad : {"a9993e364706816aba3e25717850c26c9cd0d89", "a9993e364706816aba3e25717850c26c9cd0d89dd",
                          "x9993e364706816aba3e25717850c26c9cd0d89d"})
    EXPECT_FALSE(parse_sha1(bad)) << bad;
}

}  // namespace
}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "read_pieces.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "test_support.hpp"

namespace neo {
namespace {

// Every byte handed on once, at its own offset, whatever the length, the
// piece size and the number of threads; the file ending early is an error.
TEST(ReadPieces, HandsOnEveryByteOnceAtItsOffset) {
  // The file is opened once and reused for every combination, since reads are positional.
  test::ScratchFolder scratch("read_pieces");
  const std::string path = scratch.path("file");
  const test::Bytes data = test::random_bytes(3000, 7);
  ASSERT_TRUE(test::write_file(path, data));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  for (const unsigned lanes : {1u, 2u}) {
    // Piece 1 makes each byte its own piece; 4096 exceeds the file, so each half is a single short
    // piece.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{64}, std::size_t{1000}, std::size_t{4096}}) {
      // Lengths 63, 64 and 65 straddle a 64-byte piece boundary; 0 must read nothing and still
      // succeed.
      for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64},
                                       std::size_t{65}, std::size_t{1999}, std::size_t{3000}}) {
        // The callback runs on two threads at once, and the vectors it fills are shared, so it is
        // serialised.
        std::mutex guard;
        std::vector<int> seen(length, 0);
        test::Bytes got(length);
        const ReadPieces result =
            read_pieces(f, length, piece, [&](std::uint8_t* p, std::uint64_t at, std::size_t n) {
              const std::lock_guard<std::mutex> lock(guard);
              EXPECT_LE(n, piece);
              // Each piece starts on a multiple of piece because the split point is rounded up to
              // one.
              EXPECT_EQ(at % piece, 0u);
              std::memcpy(got.data() + at, p, n);
              for (std::size_t i = 0; i < n; ++i) ++seen[at + i];
            }, lanes);
        EXPECT_EQ(result, ReadPieces::ok) << lanes << " " << piece << " " << length;
        EXPECT_EQ(got, test::Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length)))
            << lanes << " " << piece << " " << length;
        // A count of ones equal to length means no byte was skipped and none was handed on twice.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<std::ptrdiff_t>(length));
      }
      // One byte past the 3000-byte file must fail the read, for every piece size and lane count.
      EXPECT_EQ(read_pieces(f, 3001, piece, [](std::uint8_t*, std::uint64_t, std::size_t) {}, lanes),
                ReadPieces::read_error)
          << lanes << " " << piece;
    }
  }
  std::fclose(f);
}

}  // namespace
}  // namespace neo

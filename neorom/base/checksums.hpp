// SPDX-License-Identifier: MIT
// The checksums a ROM list gives for every ROM: CRC32 and SHA-1 (both
// libgcrypt), taken together in one pass over the bytes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace neo::rom {

using Sha1 = std::array<std::uint8_t, 20>;

struct Digest {
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  Sha1 sha1{};
};

// Both checksums over bytes fed in any number of pieces.
class Hasher {
 public:
  Hasher();
  Hasher(const Hasher&) = delete;
  Hasher& operator=(const Hasher&) = delete;
  ~Hasher();

  void update(const std::uint8_t* data, std::size_t size);
  Digest finish();

 private:
  std::uint64_t size_ = 0;
  void* sha_ = nullptr;
};

// The CRC32 alone, for the quick first look at a candidate; `crc` is the
// CRC32 of the bytes before these, to continue it.
std::uint32_t crc32_of(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

// Each piece of a block, in order, while it is in the cache.
using PieceSink = std::function<void(const std::uint8_t*, std::size_t)>;

// Both checksums of a block in memory. A large block takes its CRC32 on a
// second thread while this one takes the SHA-1 and hands every piece to
// `each` (a writer), so a second core hides one of the three passes.
Digest digest_of(const std::uint8_t* data, std::size_t size, const PieceSink& each = {});

// "0badf00d": eight lower-case hexadecimal digits.
std::string crc_text(std::uint32_t crc);
std::string sha1_text(const Sha1& sha1);

// Strict parsers for the list's attributes: exactly 8 or 40 hex digits.
std::optional<std::uint32_t> parse_crc(std::string_view text);
std::optional<Sha1> parse_sha1(std::string_view text);

}  // namespace neo::rom

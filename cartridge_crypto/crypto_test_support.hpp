// SPDX-License-Identifier: MIT
// What the kernels' tests share: the seeded bytes that the random ROMs
// given to MAME were made of, and a CRC-32 to compare with MAME's dumps.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace neo::crypto::test {

using Bytes = std::vector<std::uint8_t>;

// splitmix64 from `seed`, eight bytes a step, low byte first: the same on
// every host. The MAME runs used seed 1 for the sprites, 2 for the M1 file
// and 3 for the samples.
inline Bytes seeded_bytes(std::size_t n, std::uint64_t seed) {
  Bytes b(n);
  std::uint64_t x = seed;
  for (std::size_t i = 0; i < n; i += 8) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    for (std::size_t k = 0; k < 8 && i + k < n; ++k) b[i + k] = static_cast<std::uint8_t>(z >> (8 * k));
  }
  return b;
}

// zlib's CRC-32 of bytes [first, first + size).
inline std::uint32_t crc32(const Bytes& b, std::size_t first = 0, std::size_t size = SIZE_MAX) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  if (size > b.size() - first) size = b.size() - first;
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = first; i < first + size; ++i) c = table[(c ^ b[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

}  // namespace neo::crypto::test

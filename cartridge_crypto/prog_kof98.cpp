// SPDX-License-Identifier: MIT
#include "prog_kof98.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace neo::crypto {
namespace {

constexpr std::size_t kMiB = 0x100000;
constexpr std::size_t kWords = kMiB / 2;

// The word orders, as data, from MAME 0.251
// src/devices/bus/neogeo/prot_kof98.cpp (BSD-3-Clause; copyright holders
// S. Smith, David Haywood, Fabio Priuli). Each 16-byte row of a 512-byte
// block takes its words from these offsets of the other half-block, in
// P1's first MiB (0) or its second (0x100000).
constexpr std::array<std::uint32_t, 8> kRowSources{0x000000, 0x100000, 0x000004, 0x100004,
                                                   0x10000a, 0x00000a, 0x10000e, 0x00000e};
constexpr std::array<std::uint32_t, 4> kKeptOffsets{0x000, 0x004, 0x00a, 0x00e};

// Byte offset in P1 of each word of the decrypted first MiB.
std::vector<std::uint32_t> build_sources() {
  std::vector<std::uint32_t> from(kWords);
  for (std::uint32_t w = 0; w < kWords; ++w) from[w] = 2 * w;
  auto set = [&](std::uint32_t to, std::uint32_t source) { from[to / 2] = source; };
  for (std::uint32_t i = 0x800; i < kMiB; i += 0x200) {
    for (std::uint32_t j = 0; j < 0x100; j += 0x10) {
      for (std::uint32_t k = 0; k < 16; k += 2) {
        set(i + j + k, i + j + kRowSources[k / 2] + 0x100);
        set(i + j + k + 0x100, i + j + kRowSources[k / 2]);
      }
      // From 0x80000 to 0xbffff these words stay in their own half-block.
      if (i >= 0x080000 && i < 0x0c0000) {
        for (const std::uint32_t p : kKeptOffsets) {
          set(i + j + p, i + j + p);
          set(i + j + p + 0x100, i + j + p + 0x100);
        }
      } else if (i >= 0x0c0000) {
        for (const std::uint32_t p : kKeptOffsets) {
          set(i + j + p, i + j + p + 0x100);
          set(i + j + p + 0x100, i + j + p);
        }
      }
    }
    set(i + 0x000, i + 0x000);
    set(i + 0x002, i + 0x100000);
    set(i + 0x100, i + 0x100);
    set(i + 0x102, i + 0x100100);
  }
  return from;
}

const std::vector<std::uint32_t>& sources() {
  static const std::vector<std::uint32_t> table = build_sources();
  return table;
}

}  // namespace

std::vector<std::uint8_t> kof98_decrypt(std::span<const std::uint8_t> loaded) {
  detail::require_size("kof98 decryption", loaded.size(), kKof98RegionSize);
  std::vector<std::uint8_t> out(loaded.begin(), loaded.end());
  const auto& from = sources();
  for (std::size_t w = 0; w < kWords; ++w) std::memcpy(&out[2 * w], &loaded[from[w]], 2);
  // P2 moves down to 0x100000; its last MiB stays where it was too.
  std::copy(loaded.begin() + 2 * kMiB, loaded.end(), out.begin() + kMiB);
  return out;
}

Kof98Encrypted kof98_encrypt(std::span<const std::uint8_t> program) {
  detail::require_size("kof98 encryption", program.size(), kKof98RegionSize);
  Kof98Encrypted result;
  std::vector<std::uint8_t>& rom = result.loaded;
  rom.assign(kKof98RegionSize, kKof98Unread);
  const auto& from = sources();
  for (std::size_t w = 0; w < kWords; ++w) std::memcpy(&rom[from[w]], &program[2 * w], 2);
  std::copy(program.begin() + kMiB, program.begin() + 5 * kMiB, rom.begin() + 2 * kMiB);
  result.tail_agrees = std::equal(program.begin() + 5 * kMiB, program.end(), program.begin() + 4 * kMiB);
  return result;
}

}  // namespace neo::crypto

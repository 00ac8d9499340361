// SPDX-License-Identifier: MIT
#include "prog_pvc.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace neo::crypto {
namespace {

using detail::reorder_bits;
using detail::unorder_bits;

// The keys, as data, from MAME 0.251 src/devices/bus/neogeo/prot_pvc.cpp
// (BSD-3-Clause; copyright holders S. Smith, David Haywood, Fabio Priuli).
// Addresses here are in the region's byte order (the P ROM files'), the one
// MAME 0.251's dumps of the decrypted region agree with.
struct PvcKey {
  const char* name;
  std::size_t region;
  std::array<std::uint8_t, 32> xor_low;   // bytes 0..0xfffff, by address & 31
  std::array<std::uint8_t, 32> xor_high;  // bytes 0x100000..0x7fffff
  std::array<std::uint8_t, 16> pair;      // bytes i+1 (low), i+2 (high) of every 4
  std::array<std::uint8_t, 4> big_blocks; // 64 KiB block number bits 0-3 in the first MiB
  std::uint32_t small_xor;                // 256-byte blocks: address bits 8-11
  std::array<std::uint8_t, 8> small_blocks;  // address bits 12-19
  bool p3;                                // P3 XORed with the encrypted bytes at 0x100000
};

constexpr std::array<std::uint8_t, 32> kXorA{0xc2, 0x4b, 0x74, 0xfd, 0x0b, 0x34, 0xeb, 0xd7, 0x10, 0x6d, 0xf9,
                                              0xce, 0x5d, 0xd5, 0x61, 0x29, 0xf5, 0xbe, 0x0d, 0x82, 0x72, 0x45,
                                              0x0f, 0x24, 0xb3, 0x34, 0x1b, 0x99, 0xea, 0x09, 0xf3, 0x03};
constexpr std::array<std::uint8_t, 32> kXorB{0x3b, 0x6a, 0xf7, 0xb7, 0xe8, 0xa9, 0x20, 0x99, 0x9f, 0x39, 0x34,
                                              0x0c, 0xc3, 0x9a, 0xa5, 0xc8, 0xb8, 0x18, 0xce, 0x56, 0x94, 0x44,
                                              0xe3, 0x7a, 0xf7, 0xdd, 0x42, 0xf0, 0x18, 0x60, 0x92, 0x9f};
constexpr std::array<std::uint8_t, 16> kPairA{15, 14, 13, 12, 10, 11, 8, 9, 6, 7, 4, 5, 3, 2, 1, 0};

constexpr std::array<PvcKey, 4> kKeys{{
    {"mslug5", 0x800000, kXorA,
     {0x36, 0x09, 0xb0, 0x64, 0x95, 0x0f, 0x90, 0x42, 0x6e, 0x0f, 0x30, 0xf6, 0xe5, 0x08, 0x30, 0x64,
      0x08, 0x04, 0x00, 0x2f, 0x72, 0x09, 0xa0, 0x13, 0xc9, 0x0b, 0xa0, 0x3e, 0xc2, 0x00, 0x40, 0x2b},
     kPairA, {1, 0, 3, 2}, 0x700, {5, 4, 7, 6, 1, 0, 3, 2}, false},
    {"svc", 0x800000, kXorB,
     {0x69, 0x0b, 0x60, 0xd6, 0x4f, 0x01, 0x40, 0x1a, 0x9f, 0x0b, 0xf0, 0x75, 0x58, 0x0e, 0x60, 0xb4,
      0x14, 0x04, 0x20, 0xe4, 0xb9, 0x0d, 0x10, 0x89, 0xeb, 0x07, 0x30, 0x90, 0x50, 0x0e, 0x20, 0x26},
     kPairA, {2, 3, 0, 1}, 0xa00, {4, 5, 6, 7, 1, 0, 3, 2}, false},
    {"kof2003", 0x900000, kXorB,
     {0x2f, 0x02, 0x60, 0xbb, 0x77, 0x01, 0x30, 0x08, 0xd8, 0x01, 0xa0, 0xdf, 0x37, 0x0a, 0xf0, 0x65,
      0x28, 0x03, 0xd0, 0x23, 0xd3, 0x03, 0x70, 0x42, 0xbb, 0x06, 0xf0, 0x28, 0xba, 0x0f, 0xf0, 0x7a},
     {15, 14, 13, 12, 5, 4, 7, 6, 9, 8, 11, 10, 3, 2, 1, 0}, {0, 1, 2, 3}, 0x800, {4, 5, 6, 7, 1, 0, 3, 2}, true},
    {"kof2003h", 0x900000, kXorA,
     {0x2b, 0x09, 0xd0, 0x7f, 0x51, 0x0b, 0x10, 0x4c, 0x5b, 0x07, 0x70, 0x9d, 0x3e, 0x0b, 0xb0, 0xb6,
      0x54, 0x09, 0xe0, 0xcc, 0x3d, 0x0d, 0x80, 0x99, 0x87, 0x03, 0x90, 0x82, 0xfe, 0x04, 0x20, 0x18},
     kPairA, {1, 0, 3, 2}, 0x400, {6, 7, 4, 5, 0, 1, 2, 3}, true},
}};

constexpr std::size_t kMiB = 0x100000;
constexpr std::size_t kXorEnd = 0x800000;  // P3 is never XORed with the tables

const PvcKey& key_of(PvcVariant v) { return kKeys.at(static_cast<std::size_t>(v)); }

// Where block-scrambled byte `to` is read from before the scramble: 64 KiB
// blocks in the first MiB, 256-byte blocks within each MiB after it.
std::size_t block_source(const PvcKey& key, std::size_t to) {
  if (to < kMiB) {
    const std::size_t block = to >> 16;
    return ((block & 0xf0) + reorder_bits(static_cast<std::uint32_t>(block & 0x0f), key.big_blocks)) << 16 |
           (to & 0xffff);
  }
  return (to & 0xf000ff) + ((to & 0x000f00) ^ key.small_xor) +
         (std::size_t{reorder_bits(static_cast<std::uint32_t>((to & 0x0ff000) >> 12), key.small_blocks)} << 12);
}

// Decryption leaves the last MiB at 0x100000 and the ones from 0x100000 a MiB up.
std::size_t rotated_from(std::size_t region, std::size_t to) {
  if (to < kMiB) return to;
  if (to < 2 * kMiB) return to - kMiB + (region - kMiB);
  return to - kMiB;
}

// The byte pair's bit order for every value, or its inverse.
std::vector<std::uint16_t> pair_table(const PvcKey& key, bool inverse) {
  std::vector<std::uint16_t> t(0x10000);
  for (std::uint32_t v = 0; v < t.size(); ++v)
    t[v] = static_cast<std::uint16_t>(inverse ? unorder_bits(v, key.pair) : reorder_bits(v, key.pair));
  return t;
}

void swap_pairs(const std::vector<std::uint16_t>& table, std::vector<std::uint8_t>& rom) {
  for (std::size_t a = kMiB; a < kXorEnd; a += 4) {
    const std::uint16_t v = table[rom[a + 1] | rom[a + 2] << 8];
    rom[a + 1] = static_cast<std::uint8_t>(v);
    rom[a + 2] = static_cast<std::uint8_t>(v >> 8);
  }
}

void check(const PvcKey& key, std::span<const std::uint8_t> in, const char* what) {
  detail::require_size(std::string(what) + key.name, in.size(), key.region);
}

}  // namespace

std::size_t pvc_region_size(PvcVariant variant) { return key_of(variant).region; }

std::optional<PvcVariant> pvc_variant_named(std::string_view name) {
  for (std::size_t i = 0; i < kKeys.size(); ++i)
    if (name == kKeys[i].name) return static_cast<PvcVariant>(i);
  return std::nullopt;
}

std::vector<std::uint8_t> pvc_decrypt(PvcVariant variant, std::span<const std::uint8_t> loaded) {
  const PvcKey& key = key_of(variant);
  check(key, loaded, "PVC decryption of ");
  std::vector<std::uint8_t> rom(loaded.begin(), loaded.end());
  if (key.p3)
    for (std::size_t a = 0; a < kMiB; ++a) rom[kXorEnd + a] ^= loaded[kMiB + (a | 2)];
  for (std::size_t a = 0; a < kMiB; ++a) rom[a] ^= key.xor_low[a & 31];
  for (std::size_t a = kMiB; a < kXorEnd; ++a) rom[a] ^= key.xor_high[a & 31];
  swap_pairs(pair_table(key, false), rom);
  std::vector<std::uint8_t> out(key.region);
  // Blocks are 256 bytes at least: move whole blocks, both steps in one.
  for (std::size_t to = 0; to < key.region; to += 0x100)
    std::memcpy(&out[to], &rom[block_source(key, rotated_from(key.region, to))], 0x100);
  return out;
}

std::vector<std::uint8_t> pvc_encrypt(PvcVariant variant, std::span<const std::uint8_t> program) {
  const PvcKey& key = key_of(variant);
  check(key, program, "PVC encryption of ");
  std::vector<std::uint8_t> rom(key.region);
  for (std::size_t to = 0; to < key.region; to += 0x100)
    std::memcpy(&rom[block_source(key, rotated_from(key.region, to))], &program[to], 0x100);
  swap_pairs(pair_table(key, true), rom);
  for (std::size_t a = 0; a < kMiB; ++a) rom[a] ^= key.xor_low[a & 31];
  for (std::size_t a = kMiB; a < kXorEnd; ++a) rom[a] ^= key.xor_high[a & 31];
  // P3 last: it is XORed with bytes at 0x100000 as they are in the ROMs.
  if (key.p3)
    for (std::size_t a = 0; a < kMiB; ++a) rom[kXorEnd + a] ^= rom[kMiB + (a | 2)];
  return rom;
}

}  // namespace neo::crypto

// SPDX-License-Identifier: MIT
#include "prog_sma.hpp"

#include <array>
#include <cstring>

namespace neo::crypto {
namespace {

using detail::put_word;
using detail::reorder_bits;
using detail::unorder_bits;
using detail::word_at;

// The keys, as data, from MAME 0.251 src/devices/bus/neogeo/prot_sma.cpp
// (BSD-3-Clause; copyright holders S. Smith, David Haywood, Fabio Priuli).
// mslug3a's are not in the source we could read; they were read off MAME
// 0.251 itself by loading P ROMs of counting patterns. MAME 0.251 applies
// the data line orders to each word with its two bytes swapped (loads of
// single set bits show it): data_table() does the same.
struct SmaKey {
  const char* name;
  std::array<std::uint8_t, 16> data;  // data lines of every word at 0x100000
  std::size_t banked_bytes;           // from 0x100000, in blocks of block_bytes
  std::size_t block_bytes;
  std::array<std::uint8_t, 15> block;  // word address within a block (low bits used)
  unsigned block_bits;
  std::size_t copy_from;              // region offset the copy reads from
  std::array<std::uint8_t, 18> copy;  // low 18 bits of the copy's word address
};

constexpr std::array<SmaKey, 6> kKeys{{
    {"kof99",
     {13, 7, 3, 0, 9, 4, 5, 6, 1, 12, 8, 14, 10, 11, 2, 15},
     0x600000, 0x800, {6, 2, 4, 9, 8, 3, 1, 7, 0, 5}, 10,
     0x700000, {11, 6, 14, 17, 16, 5, 8, 10, 12, 0, 4, 3, 2, 7, 9, 15, 13, 1}},
    {"garou",
     {13, 12, 14, 10, 8, 2, 3, 1, 5, 9, 11, 4, 15, 0, 6, 7},
     0x800000, 0x8000, {9, 4, 8, 3, 13, 6, 2, 7, 0, 12, 1, 11, 10, 5}, 14,
     0x710000, {4, 5, 16, 14, 7, 9, 6, 13, 17, 15, 3, 1, 2, 12, 11, 8, 10, 0}},
    {"garouh",
     {14, 5, 1, 11, 7, 4, 10, 15, 3, 12, 8, 13, 0, 2, 9, 6},
     0x800000, 0x8000, {12, 8, 1, 7, 11, 3, 13, 10, 6, 9, 5, 4, 0, 2}, 14,
     0x7f8000, {5, 16, 11, 2, 6, 7, 17, 3, 12, 8, 14, 4, 0, 9, 1, 10, 15, 13}},
    {"mslug3",
     {4, 11, 14, 3, 1, 13, 0, 7, 2, 8, 12, 15, 10, 9, 5, 6},
     0x800000, 0x10000, {2, 11, 0, 14, 6, 4, 13, 8, 9, 3, 10, 7, 5, 12, 1}, 15,
     0x5d0000, {15, 2, 1, 13, 3, 0, 9, 6, 16, 4, 11, 5, 7, 12, 17, 14, 10, 8}},
    {"mslug3a",
     {2, 11, 12, 14, 9, 3, 1, 4, 13, 7, 6, 8, 10, 15, 0, 5},
     0x800000, 0x10000, {12, 0, 11, 3, 4, 13, 6, 8, 14, 7, 5, 2, 10, 9, 1}, 15,
     0x5d0000, {1, 16, 14, 7, 17, 5, 8, 4, 15, 6, 3, 2, 0, 13, 10, 12, 9, 11}},
    {"kof2000",
     {12, 8, 11, 3, 15, 14, 7, 0, 10, 13, 6, 5, 9, 2, 1, 4},
     0x63a000, 0x800, {4, 1, 3, 8, 6, 2, 7, 0, 9, 5}, 10,
     0x73a000, {8, 4, 15, 13, 3, 14, 16, 2, 6, 17, 7, 12, 10, 0, 5, 11, 1, 9}},
}};

constexpr std::size_t kRomStart = 0x100000;

const SmaKey& key_of(SmaVariant v) { return kKeys.at(static_cast<std::size_t>(v)); }

// The block's word j comes from word block_source[j]; the list is shorter
// than 15 entries for small blocks, so it is read from its used end.
std::vector<std::uint32_t> block_sources(const SmaKey& key) {
  std::vector<std::uint32_t> sources(key.block_bytes / 2);
  for (std::uint32_t j = 0; j < sources.size(); ++j) {
    std::uint32_t r = 0;
    for (unsigned k = 0; k < key.block_bits; ++k) r |= ((j >> key.block[k]) & 1u) << (key.block_bits - 1 - k);
    sources[j] = r;
  }
  return sources;
}

// The copy's word i comes from this region word; bits 18 up pass unchanged.
std::uint32_t copy_source(const SmaKey& key, std::uint32_t i) {
  return static_cast<std::uint32_t>(key.copy_from / 2) + ((i & ~0x3ffffu) | reorder_bits(i & 0x3ffffu, key.copy));
}

std::uint32_t swap_bytes(std::uint32_t v) { return (v & 0xff) << 8 | (v >> 8 & 0xff); }

// Every word of the P ROMs through the data-line order (or its inverse),
// the order acting on the word with its bytes swapped.
std::vector<std::uint16_t> data_table(const SmaKey& key, bool inverse) {
  std::vector<std::uint16_t> t(0x10000);
  for (std::uint32_t v = 0; v < t.size(); ++v) {
    const std::uint32_t swapped = swap_bytes(v);
    t[v] = static_cast<std::uint16_t>(
        swap_bytes(inverse ? unorder_bits(swapped, key.data) : reorder_bits(swapped, key.data)));
  }
  return t;
}

}  // namespace

std::optional<SmaVariant> sma_variant_named(std::string_view name) {
  for (std::size_t i = 0; i < kKeys.size(); ++i)
    if (name == kKeys[i].name) return static_cast<SmaVariant>(i);
  return std::nullopt;
}

std::string_view sma_variant_name(SmaVariant variant) { return key_of(variant).name; }

std::vector<std::uint8_t> sma_decrypt(SmaVariant variant, std::span<const std::uint8_t> loaded) {
  const SmaKey& key = key_of(variant);
  detail::require_size(std::string("SMA decryption of ") + key.name, loaded.size(), kSmaRegionSize);
  const auto swap = data_table(key, false);
  // Data lines first: both the banked part and the copy read those words.
  std::vector<std::uint8_t> lines(loaded.begin(), loaded.end());
  for (std::size_t a = kRomStart; a < kSmaRegionSize; a += 2) put_word(&lines[a], swap[word_at(&lines[a])]);

  std::vector<std::uint8_t> out(lines);
  const auto sources = block_sources(key);
  for (std::size_t b = kRomStart; b < kRomStart + key.banked_bytes; b += key.block_bytes)
    for (std::size_t j = 0; j < sources.size(); ++j) std::memcpy(&out[b + 2 * j], &lines[b + 2 * sources[j]], 2);
  for (std::uint32_t i = 0; i < kSmaCopySize / 2; ++i)
    std::memcpy(&out[2 * i], &lines[2 * std::size_t{copy_source(key, i)}], 2);
  return out;
}

SmaEncrypted sma_encrypt(SmaVariant variant, std::span<const std::uint8_t> program) {
  const SmaKey& key = key_of(variant);
  detail::require_size(std::string("SMA encryption of ") + key.name, program.size(), kSmaRegionSize);
  // Undo the block order: `lines` is the region after the data lines only.
  std::vector<std::uint8_t> lines(program.begin(), program.end());
  const auto sources = block_sources(key);
  for (std::size_t b = kRomStart; b < kRomStart + key.banked_bytes; b += key.block_bytes)
    for (std::size_t j = 0; j < sources.size(); ++j) std::memcpy(&lines[b + 2 * sources[j]], &program[b + 2 * j], 2);

  SmaEncrypted result;
  for (std::uint32_t i = 0; i < kSmaCopySize / 2; ++i) {
    const std::size_t from = 2 * std::size_t{copy_source(key, i)};
    for (std::size_t k = 0; k < 2; ++k) {
      if (program[2 * i + k] == lines[from + k]) continue;
      if (result.copy_differences++ == 0) result.first_copy_difference = 2 * i + k;
    }
  }

  const auto unswap = data_table(key, true);
  result.loaded = std::move(lines);
  std::vector<std::uint8_t>& loaded = result.loaded;
  for (std::size_t a = kRomStart; a < kSmaRegionSize; a += 2) put_word(&loaded[a], unswap[word_at(&loaded[a])]);
  std::memset(loaded.data(), 0, kSmaCopySize);
  return result;
}

}  // namespace neo::crypto

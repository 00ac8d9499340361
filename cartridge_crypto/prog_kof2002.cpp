// SPDX-License-Identifier: MIT
#include "prog_kof2002.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace neo::crypto {
namespace {

// The block orders, as data, from MAME 0.251
// src/devices/bus/neogeo/prot_kof2k2.cpp (BSD-3-Clause; copyright holders
// S. Smith, David Haywood, Fabio Priuli): block i after decryption is the
// one that started at start + sources[i].
struct BlockOrder {
  const char* name;
  std::size_t region;
  std::size_t start;
  std::size_t count;
  std::array<std::uint32_t, 16> sources;
};

constexpr std::size_t kBlock = 0x80000;

constexpr std::array<BlockOrder, 3> kOrders{{
    {"kof2002", 0x500000, 0x100000, 8,
     {0x100000, 0x280000, 0x300000, 0x180000, 0x000000, 0x380000, 0x200000, 0x080000}},
    {"samsho5", 0x800000, 0, 16,
     {0x000000, 0x080000, 0x700000, 0x680000, 0x500000, 0x180000, 0x200000, 0x480000, 0x300000, 0x780000,
      0x600000, 0x280000, 0x100000, 0x580000, 0x400000, 0x380000}},
    {"samsh5sp", 0x800000, 0, 16,
     {0x000000, 0x080000, 0x500000, 0x480000, 0x600000, 0x580000, 0x700000, 0x280000, 0x100000, 0x680000,
      0x400000, 0x780000, 0x200000, 0x380000, 0x300000, 0x180000}},
}};

const BlockOrder& order_of(BlockOrderVariant v) { return kOrders.at(static_cast<std::size_t>(v)); }

std::vector<std::uint8_t> reorder(BlockOrderVariant variant, std::span<const std::uint8_t> in, bool inverse) {
  const BlockOrder& o = order_of(variant);
  // A wrong size throws CryptoError, naming the variant and the direction, before any byte is
  // copied.
  detail::require_size(std::string(inverse ? "block order encryption of " : "block order decryption of ") + o.name,
                       in.size(), o.region);
  // Starting from a copy of the input keeps bytes outside the moved blocks, such as kof2002's
  // first 0x100000, where they were. Reading only from in means no block is overwritten before it
  // has been moved.
  std::vector<std::uint8_t> out(in.begin(), in.end());
  for (std::size_t i = 0; i < o.count; ++i) {
    // For kof2002 with i = 0, decrypted is 0x100000 and loaded is 0x100000 + 0x100000 = 0x200000.
    // The decryption copies loaded to decrypted; the encryption copies the other way.
    const std::size_t decrypted = o.start + i * kBlock, loaded = o.start + o.sources[i];
    // Each table lists every block offset from start once, so the inverse copy restores every
    // block the forward copy moved.
    const std::size_t from = inverse ? decrypted : loaded, to = inverse ? loaded : decrypted;
    std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(from), kBlock, out.begin() + static_cast<std::ptrdiff_t>(to));
  }
  return out;
}

}  // namespace

std::size_t block_order_region_size(BlockOrderVariant variant) { return order_of(variant).region; }

std::optional<BlockOrderVariant> block_order_variant_named(std::string_view name) {
  // matrim has no entry of its own in kOrders, so it is mapped to kof2002's order before the table
  // search.
  if (name == "matrim") return BlockOrderVariant::kof2002;
  // The index found is cast straight to the enum, so kOrders must stay in BlockOrderVariant's
  // order.
  for (std::size_t i = 0; i < kOrders.size(); ++i)
    if (name == kOrders[i].name) return static_cast<BlockOrderVariant>(i);
  return std::nullopt;
}

std::vector<std::uint8_t> block_order_decrypt(BlockOrderVariant variant, std::span<const std::uint8_t> loaded) {
  return reorder(variant, loaded, false);
}

std::vector<std::uint8_t> block_order_encrypt(BlockOrderVariant variant, std::span<const std::uint8_t> program) {
  return reorder(variant, program, true);
}

}  // namespace neo::crypto

// SPDX-License-Identifier: MIT
// The 512 KiB block order of kof2002, matrim, samsho5 and samsh5sp: MAME's
// load-time decryption of the maincpu region and its inverse.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "prog_bits.hpp"

namespace neo::crypto {

// kof2002 and matrim share one order: eight blocks at 0x100000.
// samsho5 and samsh5sp each have their own: sixteen blocks from 0.
enum class BlockOrderVariant { kof2002, samsho5, samsh5sp };

// The maincpu region's size for each: 0x500000 (P1 1 MiB, P2 4 MiB) or 0x800000.
std::size_t block_order_region_size(BlockOrderVariant variant);

// "kof2002", "matrim", "samsho5", "samsh5sp" (MAME's function names); nullopt for any other.
std::optional<BlockOrderVariant> block_order_variant_named(std::string_view name);

// Region as loaded -> region after MAME's decryption; block_order_region_size bytes, else CryptoError.
std::vector<std::uint8_t> block_order_decrypt(BlockOrderVariant variant, std::span<const std::uint8_t> loaded);
// Region after decryption -> region as loaded; block_order_region_size bytes, else CryptoError.
std::vector<std::uint8_t> block_order_encrypt(BlockOrderVariant variant, std::span<const std::uint8_t> program);

}  // namespace neo::crypto

// SPDX-License-Identifier: MIT
// The two block transforms of the byte swappers, over whole blocks only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "simd.hpp"

namespace neo::swaps {

inline constexpr std::size_t kGroupBytes = 4;
inline constexpr std::size_t kFixTileBytes = 32;

// Reverses the eight 4-bit pixels of each 4-byte group. `out` may be `in`.
void reverse_nibbles(const std::uint8_t* in, std::uint8_t* out, std::size_t groups);

// Rearranges each 32-byte fix tile from row order into the S ROM's
// column-pair order: out[8k + y] = in[4y + (k + 2) % 4]. `out` may be `in`.
void fix_tile_order(const std::uint8_t* in, std::uint8_t* out, std::size_t tiles);

// Every variant of the two kernels this build has, plain to best; the
// functions above use the best the processor runs.
using BlockKernel = void(const std::uint8_t* in, std::uint8_t* out, std::size_t count);
std::span<const simd::Variant<BlockKernel>> reverse_nibbles_variants();
std::span<const simd::Variant<BlockKernel>> fix_tile_order_variants();

}  // namespace neo::swaps

// SPDX-License-Identifier: MIT
// Packed-pixel sprite tiles (16 x 16 pixels, two 4-bit pixels a byte) to the
// planar layout of the C ROMs, where each byte holds one bit of 8 pixels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "simd.hpp"

namespace neo::sprites {

inline constexpr std::size_t kTileBytes = 128;

// Converts `length` bytes of tiles from `in` into the planar image, stored
// split by parity: image byte 2i goes to even[i], 2i + 1 to odd[i]. A C ROM
// takes every second image byte, so each is then one run of bytes. A final
// partial tile converts as if padded with zero bytes to a whole tile; only
// its first bytes are stored.
void to_planar_split(const std::uint8_t* in, std::size_t length, std::uint8_t* even, std::uint8_t* odd);

// Every variant of the conversion of whole tiles this build has, plain to
// best; the function above uses the best the processor runs. `count`
// tiles, 64 bytes each to `even` and `odd`.
using SplitPlanesKernel = void(const std::uint8_t* in, std::size_t count, std::uint8_t* even, std::uint8_t* odd);
std::span<const simd::Variant<SplitPlanesKernel>> planar_split_variants();

}  // namespace neo::sprites

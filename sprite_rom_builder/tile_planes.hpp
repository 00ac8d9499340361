// Packed-pixel sprite tiles (16 x 16 pixels, two 4-bit pixels a byte) to the
// planar layout of the C ROMs, where each byte holds one bit of 8 pixels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "simd.hpp"

namespace neo::sprites {

inline constexpr std::size_t kTileBytes = 128;

// Converts `length` bytes of tiles in place. A final partial tile converts
// as if padded with zero bytes to a whole tile; only its first bytes are
// stored.
void to_planar_in_place(std::uint8_t* data, std::size_t length);

// The same conversion of `length` bytes of tiles from `in`, with the image
// stored split by parity: image byte 2i goes to even[i], 2i + 1 to odd[i].
// C ROMs take every second image byte, so each is then one run of bytes.
void to_planar_split(const std::uint8_t* in, std::size_t length, std::uint8_t* even, std::uint8_t* odd);

// Every variant of the conversion of whole tiles in place this build has,
// plain to best; the function above uses the best the processor runs.
using PlanesKernel = void(std::uint8_t* tiles, std::size_t count);
std::span<const simd::Variant<PlanesKernel>> planar_variants();
// The same for the split conversion: `count` tiles, 64 bytes each to `even` and `odd`.
using SplitPlanesKernel = void(const std::uint8_t* in, std::size_t count, std::uint8_t* even, std::uint8_t* odd);
std::span<const simd::Variant<SplitPlanesKernel>> planar_split_variants();

}  // namespace neo::sprites

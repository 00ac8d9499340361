// SPDX-License-Identifier: MIT
#include "tile_planes.hpp"

#include <cstring>

#include "le_bytes.hpp"

#if NEO_SIMD_X86
#include <immintrin.h>
#endif

namespace neo::sprites {
namespace {

// A row is one 64-bit little-endian word of 16 nibbles: pixels 0-7 in the low
// half, 8-15 in the high half. Bits at a stride of 4 in each half are packed
// into that half's low byte in three steps, so one pass gives a bit plane of
// both halves at once.
inline std::uint64_t plane_of(std::uint64_t row, int bit) {
  std::uint64_t x = (row >> bit) & 0x1111111111111111ull;
  x = (x | x >> 3) & 0x0303030303030303ull;
  x = (x | x >> 6) & 0x000F000F000F000Full;
  return (x | x >> 12) & 0x000000FF000000FFull;
}

// Within a half the four bytes of a row hold pixel bits 0, 2, 1, 3; pixels
// 0-7 go to the second half, pixels 8-15 to the first.
inline void planar_tile(const std::uint8_t* in, std::uint8_t* out) {
  for (std::size_t r = 0; r < 16; ++r) {
    const std::uint64_t row = load_le64(in + 8 * r);
    const std::uint64_t bytes = plane_of(row, 0) | plane_of(row, 2) << 8 |
                                plane_of(row, 1) << 16 | plane_of(row, 3) << 24;
    store_le32(out + 64 + 4 * r, static_cast<std::uint32_t>(bytes));
    store_le32(out + 4 * r, static_cast<std::uint32_t>(bytes >> 32));
  }
}

void split_portable(const std::uint8_t* in, std::size_t count, std::uint8_t* even, std::uint8_t* odd) {
  std::uint8_t tile[kTileBytes];
  for (std::size_t t = 0; t < count; ++t) {
    planar_tile(in + kTileBytes * t, tile);
    for (std::size_t i = 0; i < kTileBytes / 2; ++i) {
      even[kTileBytes / 2 * t + i] = tile[2 * i];
      odd[kTileBytes / 2 * t + i] = tile[2 * i + 1];
    }
  }
}

#if NEO_SIMD_X86

// Both vector variants spread each nibble over a byte, then gather bit b of
// 16 pixels with one byte mask after a shift that puts it in each byte's
// top bit. m0..m3 hold bit 0..3 of rows a (low 16 bits: pixels 0-7, then
// 8-15) and c (high 16 bits), n0..n3 those of rows b and d. The even image
// bytes hold bits 0 and 1, the odd ones bits 2 and 3, row by row, pixels
// 8-15 in the first 32 bytes of a tile's share and pixels 0-7 in the last
// 32: one shuffle of four masks gives 8 bytes of each.
NEO_TARGET_SSSE3 inline void store_split_rows(std::uint8_t* even, std::uint8_t* odd, std::size_t a, int m0,
                                              int m1, int m2, int m3, int n0, int n1, int n2, int n3) {
  const __m128i order = _mm_setr_epi8(1, 5, 9, 13, 3, 7, 11, 15, 0, 4, 8, 12, 2, 6, 10, 14);
  const __m128i e = _mm_shuffle_epi8(_mm_setr_epi32(m0, m1, n0, n1), order);
  const __m128i o = _mm_shuffle_epi8(_mm_setr_epi32(m2, m3, n2, n3), order);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(even + 2 * a), e);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(even + 32 + 2 * a), _mm_unpackhi_epi64(e, e));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(odd + 2 * a), o);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(odd + 32 + 2 * a), _mm_unpackhi_epi64(o, o));
}

NEO_TARGET_SSSE3 inline int bit_mask(__m128i pixels, int bit) {
  switch (bit) {
    case 0: return _mm_movemask_epi8(_mm_slli_epi16(pixels, 7));
    case 1: return _mm_movemask_epi8(_mm_slli_epi16(pixels, 6));
    case 2: return _mm_movemask_epi8(_mm_slli_epi16(pixels, 5));
    default: return _mm_movemask_epi8(_mm_slli_epi16(pixels, 4));
  }
}

NEO_TARGET_SSSE3 void split_ssse3(const std::uint8_t* in, std::size_t count, std::uint8_t* even,
                                   std::uint8_t* odd) {
  const __m128i low = _mm_set1_epi8(0x0F);
  for (std::size_t t = 0; t < count; ++t) {
    const std::uint8_t* tile = in + kTileBytes * t;
    for (int q = 0; q < 4; ++q) {
      __m128i pixels[4];
      for (int half = 0; half < 2; ++half) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tile + 32 * q + 16 * half));
        const __m128i lo = _mm_and_si128(v, low);
        const __m128i hi = _mm_and_si128(_mm_srli_epi16(v, 4), low);
        pixels[2 * half] = _mm_unpacklo_epi8(lo, hi);
        pixels[2 * half + 1] = _mm_unpackhi_epi8(lo, hi);
      }
      int m[4], n[4];
      for (int b = 0; b < 4; ++b) {
        m[b] = bit_mask(pixels[0], b) | bit_mask(pixels[2], b) << 16;
        n[b] = bit_mask(pixels[1], b) | bit_mask(pixels[3], b) << 16;
      }
      store_split_rows(even + kTileBytes / 2 * t, odd + kTileBytes / 2 * t, 4 * static_cast<std::size_t>(q),
                       m[0], m[1], m[2], m[3], n[0], n[1], n[2], n[3]);
    }
  }
}

NEO_TARGET_AVX2 inline int bit_mask(__m256i pixels, int bit) {
  switch (bit) {
    case 0: return _mm256_movemask_epi8(_mm256_slli_epi16(pixels, 7));
    case 1: return _mm256_movemask_epi8(_mm256_slli_epi16(pixels, 6));
    case 2: return _mm256_movemask_epi8(_mm256_slli_epi16(pixels, 5));
    default: return _mm256_movemask_epi8(_mm256_slli_epi16(pixels, 4));
  }
}

NEO_TARGET_AVX2 void split_avx2(const std::uint8_t* in, std::size_t count, std::uint8_t* even,
                                 std::uint8_t* odd) {
  const __m256i low = _mm256_set1_epi8(0x0F);
  for (std::size_t t = 0; t < count; ++t) {
    const std::uint8_t* tile = in + kTileBytes * t;
    for (int q = 0; q < 4; ++q) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tile + 32 * q));
      const __m256i lo = _mm256_and_si256(v, low);
      const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), low);
      const __m256i ac = _mm256_unpacklo_epi8(lo, hi);
      const __m256i bd = _mm256_unpackhi_epi8(lo, hi);
      store_split_rows(even + kTileBytes / 2 * t, odd + kTileBytes / 2 * t, 4 * static_cast<std::size_t>(q),
                       bit_mask(ac, 0), bit_mask(ac, 1), bit_mask(ac, 2), bit_mask(ac, 3), bit_mask(bd, 0),
                       bit_mask(bd, 1), bit_mask(bd, 2), bit_mask(bd, 3));
    }
  }
}

#endif

constexpr simd::Variant<SplitPlanesKernel> kSplitPlanes[] = {
    {simd::Isa::portable, split_portable},
#if NEO_SIMD_X86
    {simd::Isa::ssse3, split_ssse3},
    {simd::Isa::avx2, split_avx2},
#endif
};

}  // namespace

std::span<const simd::Variant<SplitPlanesKernel>> planar_split_variants() { return kSplitPlanes; }

void to_planar_split(const std::uint8_t* in, std::size_t length, std::uint8_t* even, std::uint8_t* odd) {
  static SplitPlanesKernel* const kernel = simd::best(planar_split_variants());
  const std::size_t tiles = length / kTileBytes;
  kernel(in, tiles, even, odd);
  if (const std::size_t rest = length - tiles * kTileBytes; rest > 0) {
    std::uint8_t padded[kTileBytes] = {};
    std::uint8_t converted[kTileBytes];
    std::memcpy(padded, in + tiles * kTileBytes, rest);
    planar_tile(padded, converted);
    for (std::size_t i = 0; i < rest; ++i)
      (i % 2 == 0 ? even : odd)[kTileBytes / 2 * tiles + i / 2] = converted[i];
  }
}


}  // namespace neo::sprites

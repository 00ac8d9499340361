// SPDX-License-Identifier: MIT
#include "swaps.hpp"

#include <bit>

#include "le_bytes.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if NEO_SIMD_X86
#include <immintrin.h>
#endif

namespace neo::swaps {
namespace {

constexpr std::uint64_t byte_reversed(std::uint64_t v) {
  v = (v >> 8 & 0x00FF00FF00FF00FFull) | (v & 0x00FF00FF00FF00FFull) << 8;
  v = (v >> 16 & 0x0000FFFF0000FFFFull) | (v & 0x0000FFFF0000FFFFull) << 16;
  return v >> 32 | v << 32;
}

void reverse_nibbles_portable(const std::uint8_t* in, std::uint8_t* out, std::size_t groups) {
  // out[k] is in[3 - k] with its nibbles exchanged, two groups a 64-bit word:
  // reversing all eight bytes and swapping the halves reverses each group.
  std::size_t g = 0;
  for (; g + 2 <= groups; g += 2) {
    const std::uint64_t v = std::rotl(byte_reversed(load_le64(in + 4 * g)), 32);
    store_le64(out + 4 * g, (v >> 4 & 0x0F0F0F0F0F0F0F0Full) | (v & 0x0F0F0F0F0F0F0F0Full) << 4);
  }
  for (; g < groups; ++g) {
    const std::uint8_t* p = in + 4 * g;
    std::uint8_t* q = out + 4 * g;
    const std::uint8_t b0 = p[0], b1 = p[1], b2 = p[2], b3 = p[3];
    q[0] = static_cast<std::uint8_t>(b3 >> 4 | b3 << 4);
    q[1] = static_cast<std::uint8_t>(b2 >> 4 | b2 << 4);
    q[2] = static_cast<std::uint8_t>(b1 >> 4 | b1 << 4);
    q[3] = static_cast<std::uint8_t>(b0 >> 4 | b0 << 4);
  }
}

[[maybe_unused]] void fix_tile_bytes(const std::uint8_t* in, std::uint8_t* out) {
  std::uint8_t tile[kFixTileBytes];  // a copy first: `out` may be `in`
  for (std::size_t i = 0; i < kFixTileBytes; ++i) tile[i] = in[i];
  for (int k = 0; k < 4; ++k)
    for (int y = 0; y < 8; ++y) out[8 * k + y] = tile[4 * y + (k + 2) % 4];
}

void fix_tile_order_portable(const std::uint8_t* in, std::uint8_t* out, std::size_t tiles) {
#if defined(__SSE2__)
  // A transpose of 8 rows by 4 bytes in three rounds of byte interleaving.
  for (std::size_t t = 0; t < tiles; ++t) {
    const __m128i rows03 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32 * t));
    const __m128i rows47 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32 * t + 16));
    const __m128i a = _mm_unpacklo_epi8(rows03, rows47);  // rows 0,4 then 1,5
    const __m128i b = _mm_unpackhi_epi8(rows03, rows47);  // rows 2,6 then 3,7
    const __m128i c = _mm_unpacklo_epi8(a, b);            // rows 0,2,4,6
    const __m128i d = _mm_unpackhi_epi8(a, b);            // rows 1,3,5,7
    const __m128i bytes01 = _mm_unpacklo_epi8(c, d);      // byte 0 of rows 0-7, then byte 1
    const __m128i bytes23 = _mm_unpackhi_epi8(c, d);      // byte 2 of rows 0-7, then byte 3
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * t), bytes23);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * t + 16), bytes01);
  }
#else
  for (std::size_t t = 0; t < tiles; ++t) fix_tile_bytes(in + 32 * t, out + 32 * t);
#endif
}

#if NEO_SIMD_X86

// Byte k of each group from byte 3 - k: one shuffle reverses the groups,
// then the nibbles of every byte trade places.
NEO_TARGET_SSSE3 void reverse_nibbles_ssse3(const std::uint8_t* in, std::uint8_t* out,
                                             std::size_t groups) {
  const __m128i reverse = _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  const __m128i low = _mm_set1_epi8(0x0F);
  std::size_t g = 0;
  for (; g + 4 <= groups; g += 4) {
    const __m128i v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * g)), reverse);
    const __m128i swapped =
        _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 4), low), _mm_slli_epi16(_mm_and_si128(v, low), 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * g), swapped);
  }
  reverse_nibbles_portable(in + 4 * g, out + 4 * g, groups - g);
}

NEO_TARGET_AVX2 void reverse_nibbles_avx2(const std::uint8_t* in, std::uint8_t* out, std::size_t groups) {
  const __m256i reverse = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2, 1, 0,
                                           7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  const __m256i low = _mm256_set1_epi8(0x0F);
  std::size_t g = 0;
  for (; g + 16 <= groups; g += 16) {
    for (std::size_t h = 0; h < 16; h += 8) {
      const __m256i v =
          _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * (g + h))), reverse);
      const __m256i swapped = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(v, 4), low),
                                              _mm256_slli_epi16(_mm256_and_si256(v, low), 4));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * (g + h)), swapped);
    }
  }
  reverse_nibbles_ssse3(in + 4 * g, out + 4 * g, groups - g);
}

// One shuffle takes the four columns of four rows into column order
// (2, 3, 0, 1); interleaving the two halves' 32-bit pieces joins each
// column's eight rows.
NEO_TARGET_SSSE3 void fix_tile_order_ssse3(const std::uint8_t* in, std::uint8_t* out, std::size_t tiles) {
  const __m128i columns = _mm_setr_epi8(2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9, 13);
  for (std::size_t t = 0; t < tiles; ++t) {
    const __m128i lo = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32 * t)), columns);
    const __m128i hi =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32 * t + 16)), columns);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * t), _mm_unpacklo_epi32(lo, hi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * t + 16), _mm_unpackhi_epi32(lo, hi));
  }
}

// A whole tile a register: the same shuffle in both lanes, then one
// permutation of 32-bit pieces across them.
NEO_TARGET_AVX2 void fix_tile_order_avx2(const std::uint8_t* in, std::uint8_t* out, std::size_t tiles) {
  const __m256i columns = _mm256_setr_epi8(2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3,
                                           7, 11, 15, 0, 4, 8, 12, 1, 5, 9, 13);
  const __m256i join = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  for (std::size_t t = 0; t < tiles; ++t) {
    const __m256i v = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32 * t)), columns);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * t), _mm256_permutevar8x32_epi32(v, join));
  }
}

#endif

constexpr simd::Variant<BlockKernel> kReverseNibbles[] = {
    {simd::Isa::portable, reverse_nibbles_portable},
#if NEO_SIMD_X86
    {simd::Isa::ssse3, reverse_nibbles_ssse3},
    {simd::Isa::avx2, reverse_nibbles_avx2},
#endif
};

constexpr simd::Variant<BlockKernel> kFixTileOrder[] = {
    {simd::Isa::portable, fix_tile_order_portable},
#if NEO_SIMD_X86
    {simd::Isa::ssse3, fix_tile_order_ssse3},
    {simd::Isa::avx2, fix_tile_order_avx2},
#endif
};

}  // namespace

std::span<const simd::Variant<BlockKernel>> reverse_nibbles_variants() { return kReverseNibbles; }
std::span<const simd::Variant<BlockKernel>> fix_tile_order_variants() { return kFixTileOrder; }

void reverse_nibbles(const std::uint8_t* in, std::uint8_t* out, std::size_t groups) {
  static BlockKernel* const kernel = simd::best(reverse_nibbles_variants());
  kernel(in, out, groups);
}

void fix_tile_order(const std::uint8_t* in, std::uint8_t* out, std::size_t tiles) {
  static BlockKernel* const kernel = simd::best(fix_tile_order_variants());
  kernel(in, out, tiles);
}

}  // namespace neo::swaps

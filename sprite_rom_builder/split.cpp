#include "split.hpp"

#if NEO_SIMD_X86
#include <immintrin.h>
#endif

namespace neo::sprites {

SplitPlan plan_split(const SplitRequest& request, std::uint32_t length) {
  const std::uint32_t end = request.start + request.size;  // wraps as the loop bound does
  const std::uint32_t count = end < request.start ? 0 : request.size;
  const std::uint32_t first = request.parity + 2u * request.start;
  if (count == 0) return {first, 0, true};
  // The image is under 2 GiB, so the indexes cannot wrap back into it:
  // either all of first, first + 2, ... are at most `length`, or one is past it.
  const std::uint64_t last = std::uint64_t{first} + 2 * (std::uint64_t{count} - 1);
  return {first, count, last <= length};
}

namespace {

void gather_portable(const std::uint8_t* from, std::size_t count, std::uint8_t* out) {
  for (std::size_t m = 0; m < count; ++m) out[m] = from[2 * m];
}

#if NEO_SIMD_X86

// The even bytes of 32 kept as 16-bit words and packed back to bytes. A
// block is taken only while its last (odd) byte is still before the last
// byte read, so the tail never reads past it.
NEO_TARGET_SSSE3 void gather_ssse3(const std::uint8_t* from, std::size_t count, std::uint8_t* out) {
  const __m128i even = _mm_set1_epi16(0x00FF);
  std::size_t m = 0;
  for (; m + 16 < count; m += 16) {
    const __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 2 * m)), even);
    const __m128i b = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 2 * m + 16)), even);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + m), _mm_packus_epi16(a, b));
  }
  gather_portable(from + 2 * m, count - m, out + m);
}

// The same in both lanes; packing works lane by lane, so the 64-bit pieces
// are put back in order after it.
NEO_TARGET_AVX2 void gather_avx2(const std::uint8_t* from, std::size_t count, std::uint8_t* out) {
  const __m256i even = _mm256_set1_epi16(0x00FF);
  std::size_t m = 0;
  for (; m + 32 < count; m += 32) {
    const __m256i a = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 2 * m)), even);
    const __m256i b =
        _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 2 * m + 32)), even);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + m),
                        _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8));
  }
  gather_ssse3(from + 2 * m, count - m, out + m);
}

#endif

constexpr simd::Variant<GatherKernel> kGather[] = {
    {simd::Isa::portable, gather_portable},
#if NEO_SIMD_X86
    {simd::Isa::ssse3, gather_ssse3},
    {simd::Isa::avx2, gather_avx2},
#endif
};

}  // namespace

std::span<const simd::Variant<GatherKernel>> gather_variants() { return kGather; }

void gather_split(const std::uint8_t* image, std::uint64_t first, std::size_t count,
                  std::uint8_t* out) {
  static GatherKernel* const kernel = simd::best(gather_variants());
  kernel(image + first, count, out);
}

}  // namespace neo::sprites

// SPDX-License-Identifier: MIT
// Vector kernels chosen at run time: each kernel comes in variants for the
// instruction sets it has code for, and the best one the processor offers
// is used, so one binary runs everywhere. The portable variant is always
// there, and tests run every variant the test machine can.
#pragma once
#include <span>

namespace neo::simd {

enum class Isa { portable, ssse3, avx2 };

const char* name(Isa isa);
// True when this build has code for `isa` and the processor runs it.
bool supported(Isa isa);

template <typename Fn>
struct Variant {
  Isa isa;
  Fn* fn;
};

// The last supported variant of a list ordered from plain to best.
template <typename Fn>
Fn* best(std::span<const Variant<Fn>> variants) {
  Fn* chosen = variants.front().fn;
  for (const auto& v : variants)
    if (supported(v.isa)) chosen = v.fn;
  return chosen;
}

}  // namespace neo::simd

// Code for an instruction set beyond the build's baseline, in functions
// marked with it; x86-64 only (GCC and Clang).
#if (defined(__x86_64__) || defined(_M_X64)) && (defined(__GNUC__) || defined(__clang__))
#define NEO_SIMD_X86 1
#define NEO_TARGET_SSSE3 __attribute__((target("ssse3")))
#define NEO_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define NEO_SIMD_X86 0
#endif

// SPDX-License-Identifier: MIT
#include "simd.hpp"

namespace neo::simd {

// Each enumerator has its own text; the switch has no default, so the compiler can warn when a new
// Isa is left out.
const char* name(Isa isa) {
  switch (isa) {
    case Isa::portable: return "portable";
    case Isa::ssse3: return "ssse3";
    case Isa::avx2: return "avx2";
  }
  // Reached only for a value outside the three enumerators, such as one made by a cast.
  return "?";
}

bool supported(Isa isa) {
  if (isa == Isa::portable) return true;
#if NEO_SIMD_X86
  // Each flag is asked of the processor once, on the first call, and the answer is kept for every
  // later call.
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  static const bool avx2 = __builtin_cpu_supports("avx2");
  // Any Isa other than portable and ssse3 is answered with the avx2 flag.
  return isa == Isa::ssse3 ? ssse3 : avx2;
#else
  // A build without the x86 variants runs only the portable code.
  return false;
#endif
}

}  // namespace neo::simd

// SPDX-License-Identifier: MIT
// The plane conversion against the bit-by-bit reading of the layout, for
// any length, partial final tiles included.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "test_support.hpp"
#include "tile_planes.hpp"

namespace {

void check(const char* what, const std::uint8_t* got, const std::uint8_t* want, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (got[i] != want[i]) {
      std::fprintf(stderr, "%s: byte %zu of %zu is %02X, the reference %02X\n", what, i, length, got[i], want[i]);
      std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Exact-size heap blocks, so AddressSanitizer sees any byte touched past the end.
  const auto want = std::make_unique<std::uint8_t[]>(size);
  neo::test::reference_planar(data, want.get(), size);
  const auto in_place = std::make_unique<std::uint8_t[]>(size);
  if (size != 0) std::memcpy(in_place.get(), data, size);
  neo::sprites::to_planar_in_place(in_place.get(), size);
  check("to_planar_in_place", in_place.get(), want.get(), size);
  return 0;
}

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
  const auto even = std::make_unique<std::uint8_t[]>((size + 1) / 2);
  const auto odd = std::make_unique<std::uint8_t[]>(size / 2);
  neo::sprites::to_planar_split(data, size, even.get(), odd.get());
  const auto got = std::make_unique<std::uint8_t[]>(size);
  for (std::size_t i = 0; i < size; ++i) got[i] = i % 2 ? odd[i / 2] : even[i / 2];
  check("to_planar_split", got.get(), want.get(), size);
  return 0;
}

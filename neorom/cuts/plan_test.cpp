// SPDX-License-Identifier: MIT
// Gathering a piece's bytes against the plain way: one byte at a time,
// where the bus puts it, from any byte of the piece on.
#include "cuts/plan.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "test_support.hpp"

namespace neo::rom {
namespace {

using test::Bytes;
using test::random_bytes;

TEST(Gather, AnyBusFromAnyByte) {
  const Bytes view = random_bytes(4096, 7);
  for (const Bus bus : {kPlainBus, kByteBus16, kByteBus32, kWordBus32, Bus{6, 4}, Bus{3, 1}})
    for (std::uint64_t offset : {0u, 1u, 5u})
      for (std::uint64_t from : {0u, 1u, 2u, 3u, 7u}) {
        const Piece piece{offset, 600, bus, false};
        for (std::size_t n : {0u, 1u, 5u, 593u - static_cast<unsigned>(from)}) {
          Bytes out(n);
          gather_from(view.data(), piece, from, out);
          Bytes want;
          for (std::uint64_t k = from; k < from + n; ++k) want.push_back(view[offset + bus.at(k)]);
          ASSERT_EQ(out, want) << bus.stride << "/" << bus.width << " at " << offset << " from " << from << " n " << n;
        }
      }
}

}  // namespace
}  // namespace neo::rom

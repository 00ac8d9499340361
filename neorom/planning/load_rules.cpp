// SPDX-License-Identifier: MIT
#include "planning/load_rules.hpp"

#include <algorithm>

#include "base/regions.hpp"

namespace neo::rom {
namespace {

// The shapes of the table's lists (load_rules_data.inc).
struct SetRom {
  std::string_view set;
  std::string_view rom;
};
struct SetRoms {
  std::string_view set;
  std::array<std::string_view, 4> roms;  // in the list's order; the rest empty
};
struct LaneRom {
  std::string_view set;
  std::string_view rom;
  std::uint64_t lane = 0;  // of the 16-bit bus, where its first byte lands
  std::uint64_t size = 0x080000;
};
struct PrototypeCRoms {
  std::string_view set;
  std::array<std::uint64_t, 3> banks;     // each bank's ROM size; the rest 0
  std::array<std::string_view, 12> roms;  // four to each bank; the rest empty
};
struct WordPair {
  std::string_view set;
  std::string_view p1;
  std::string_view p2;
};

#include "planning/load_rules_data.inc"

constexpr std::uint64_t kMiB = 0x100000;

// Each pattern hands `add` the rows of its list, in the list's order.

template <typename Add>
constexpr void p1_halves_swapped(const Add& add) {
  // Each listed ROM is 2 MiB on the plain bus. Its first MiB lands at 0x100000 of the main CPU
  // region and its second MiB at 0, as the mslug row of the tests shows.
  for (const SetRom& e : kP1HalvesSwapped) add({e.set, e.rom, 0, region::kMainCpu, 2 * kMiB, {{{kMiB, kMiB}, {0, kMiB}}}});
}

template <typename Add>
constexpr void c_roms_continued(const Add& add) {
  for (const SetRoms& e : kCRomsContinued)
    for (std::size_t i = 0; i < e.roms.size() && !e.roms[i].empty(); ++i) {
      // ROMs pair up on the 16-bit byte bus. The odd one of a pair takes the odd lane, and each
      // pair fills 2 MiB of the region. For example, the fourth ROM (i = 3) starts at 1 * 2 MiB +
      // 1 = 0x200001, and its second half is continued 4 MiB later at 0x600001.
      const std::uint64_t at = i / 2 * 2 * kMiB + i % 2;
      add({e.set, e.roms[i], 0, region::kSprites, 2 * kMiB, {{{at, kMiB, kByteBus16}, {at + 4 * kMiB, kMiB, kByteBus16}}}});
    }
}

template <typename Add>
constexpr void prototype_p_roms(const Add& add) {
  // A single run of e.size bytes on the 16-bit byte bus. e.lane is 0 or 1, choosing the even or
  // odd byte.
  for (const LaneRom& e : kPrototypePRoms) add({e.set, e.rom, 0, region::kMainCpu, e.size, {{{e.lane, e.size, kByteBus16}}}});
}

template <typename Add>
constexpr void prototype_c_roms(const Add& add) {
  // The four ROMs of a bank, in list order, fill byte lanes 0, 2, 1, 3 of the 32-bit bus.
  constexpr std::uint64_t kLane[] = {0, 2, 1, 3};
  for (const PrototypeCRoms& e : kPrototypeCRoms) {
    std::uint64_t bank = 0;
    for (std::size_t i = 0; i < e.roms.size() && !e.roms[i].empty(); ++i) {
      const std::uint64_t size = e.banks[i / 4];
      add({e.set, e.roms[i], 0, region::kSprites, size, {{{bank + kLane[i % 4], size, kByteBus32}}}});
      // After the fourth ROM of a bank, the next bank starts past the four interleaved ROMs. With
      // 0x100000 ROMs it starts at 0x400000, as the kotm2p c5 row shows.
      if (i % 4 == 3) bank += 4 * size;
    }
  }
}

template <typename Add>
constexpr void word_pairs(const Add& add) {
  for (const WordPair& e : kWordPairs) {
    // The pair shares a 32-bit bus of 16-bit words. p1 takes the word at 0 and p2 the word at 2.
    add({e.set, e.p1, 0, region::kMainCpu, 4 * kMiB, {{{0, 4 * kMiB, kWordBus32}}}});
    add({e.set, e.p2, 0, region::kMainCpu, 4 * kMiB, {{{2, 4 * kMiB, kWordBus32}}}});
  }
}

template <typename Add>
constexpr void p1_first_half_covered(const Add& add) {
  // The loader reads the first half and keeps none of it. The second half lands at 0x80000.
  for (const SetRom& e : kP1FirstHalfCovered)
    add({e.set, e.rom, 0, region::kMainCpu, kMiB, {{{kDropped, kMiB / 2}, {kMiB / 2, kMiB / 2}}}});
}

// The whole table, pattern after pattern.
template <typename Add>
constexpr void expand(const Add& add) {
  p1_halves_swapped(add);
  c_roms_continued(add);
  prototype_p_roms(add);
  prototype_c_roms(add);
  word_pairs(add);
  p1_first_half_covered(add);
  // Rows written one by one come after every pattern, so in find_load_rule a pattern row is
  // matched before them.
  for (const LoadRule& row : kOwnRows) add(row);
}

// expand runs once only to count the rows, so the array below can be sized at compile time. Both
// passes call the same expand, so the count and the filling always agree.
constexpr std::size_t kCount = [] {
  std::size_t n = 0;
  expand([&](const LoadRule&) { ++n; });
  return n;
}();

constexpr std::array<LoadRule, kCount> kRules = [] {
  std::array<LoadRule, kCount> rows{};
  std::size_t n = 0;
  expand([&](const LoadRule& row) { rows[n++] = row; });
  return rows;
}();

}  // namespace

std::span<const LoadRule> load_rules() { return kRules; }

// A linear scan where the first row in table order wins. A row with crc 0 matches any dump, even
// one without a known CRC32. A pinned row needs a CRC32 equal to its own, so a nullopt crc only
// ever finds unpinned rows.
const LoadRule* find_load_rule(std::string_view set, std::string_view rom, std::optional<std::uint32_t> crc) {
  const auto it = std::find_if(kRules.begin(), kRules.end(), [&](const LoadRule& r) {
    return r.set == set && r.rom == rom && (r.crc == 0 || (crc && *crc == r.crc));
  });
  return it == kRules.end() ? nullptr : &*it;
}

}  // namespace neo::rom

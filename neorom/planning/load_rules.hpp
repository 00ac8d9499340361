// SPDX-License-Identifier: MIT
// How MAME loads the ROMs whose list entry does not tell the whole story:
// a ROM continued elsewhere, byte and word lanes, halves loaded out of order, bytes a
// later ROM overwrites or the loader ignores. The facts are MAME's (see
// load_rules_data.inc, written as patterns applied to lists of sets and
// ROMs); this is the shape the table serves them in.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "cuts/plan.hpp"

namespace neo::rom {

// One run of a ROM's bytes as the loader places it in its region. Runs
// follow each other in ROM order.
struct RuleLoad {
  // Where the run's first byte lands in the region; kDropped when MAME
  // reads these bytes of the file and keeps none of them.
  std::uint64_t at = 0;
  std::uint64_t length = 0;  // bytes of the ROM; 0 ends the list
  Bus bus = kPlainBus;       // the bus the run is spread over
};

inline constexpr std::uint64_t kDropped = ~std::uint64_t{0};

struct LoadRule {
  std::string_view set;
  std::string_view rom;
  std::uint32_t crc = 0;         // pins the rule to one dump; 0 for any
  std::string_view region;       // as the list names it, without a slot prefix
  std::uint64_t size = 0;        // the ROM's size the rule is written for
  std::array<RuleLoad, 4> loads{};
  bool swap_words = false;       // the file's 16-bit words are byte-swapped in memory
};

// Every rule, as the table holds them.
std::span<const LoadRule> load_rules();

// The rule for this ROM of this set, if the table has one. A rule pinned
// to a CRC32 applies only to the ROM of that CRC32.
const LoadRule* find_load_rule(std::string_view set, std::string_view rom,
                               std::optional<std::uint32_t> crc);

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "planning/load_rules.hpp"

#include <algorithm>

namespace neo::rom {
namespace {

// The last row only ends the table, which may then be empty.
constexpr LoadRule kRows[] = {
#include "planning/load_rules_data.inc"
    LoadRule{},
};

constexpr std::span<const LoadRule> kRules(kRows, std::size(kRows) - 1);

}  // namespace

std::span<const LoadRule> load_rules() { return kRules; }

const LoadRule* find_load_rule(std::string_view set, std::string_view rom, std::optional<std::uint32_t> crc) {
  const auto it = std::find_if(kRules.begin(), kRules.end(), [&](const LoadRule& r) {
    return r.set == set && r.rom == rom && (r.crc == 0 || (crc && *crc == r.crc));
  });
  return it == kRules.end() ? nullptr : &*it;
}

}  // namespace neo::rom

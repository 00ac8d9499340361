// SPDX-License-Identifier: MIT
// The sets of a list a command works on.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "list/rom_list.hpp"

namespace neo::rom {

// The one named; else the list's NEOGEO sets, or, for a list of one set or
// none, that list's one machine as always.
std::vector<Game> sets_of_list(const std::string& list, const std::optional<std::string>& game);

}  // namespace neo::rom

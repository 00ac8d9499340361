// SPDX-License-Identifier: MIT
// The sets of a list a command works on.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "list/rom_list.hpp"

namespace neo::rom {

// The one named; else the list's NEOGEO sets, or, for a list of one set or
// none, that list's one machine as always. Placed as MAME places them.
std::vector<Game> sets_of_list(const std::string& list, const std::optional<std::string>& game);

// The one named, else the list's NEOGEO sets; placed as MAME places them.
std::vector<Game> neogeo_sets_of_list(const std::string& list, const std::optional<std::string>& game);

// A DAT places no ROM. A set that MAME 0.251 knows by its name, whose own
// ROMs are MAME's by name and size, takes MAME's entries (regions, offsets,
// a ROM loaded twice) with the DAT's checksums; any other set is left as
// it is.
void place_as_mame(std::vector<Game>& sets);

}  // namespace neo::rom

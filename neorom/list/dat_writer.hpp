// SPDX-License-Identifier: MIT
// A list's NEOGEO sets written out as a Logiqx XML DAT, the form ROM
// managers read.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "list/rom_list.hpp"

namespace neo::rom {

// The BIOS sets first, then the sets in their order; every ROM with its
// size, CRC32, SHA-1, merge, BIOS choice and dump status. `description` names the list.
std::string logiqx_dat(const std::vector<Game>& bioses, const std::vector<Game>& sets, std::string_view description);

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
// MAME 0.251's NEOGEO sets, built into neorom: the list a command uses when
// none is given.
#pragma once
#include <string_view>

namespace neo::rom {

// The list's XML, inflated on first use.
std::string_view builtin_list();

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
// The report: one line a ROM of the game, in the list's order, one line for
// the BIOS ROMs, then a summary.
#pragma once
#include <cstdio>
#include <vector>

#include "list/rom_list.hpp"
#include "planning/verdict.hpp"

namespace neo::rom {

// Prints the report's lines and its summary.
void print_report(std::FILE* out, const Game& game, const std::vector<Verdict>& verdicts,
                  const std::vector<std::string>& notes = {});

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
// The report: one line a ROM of the game, in the list's order, one line for
// the BIOS ROMs, then a summary.
#pragma once
#include <cstdio>
#include <vector>

#include "list/rom_list.hpp"
#include "planning/verdict.hpp"

namespace neo::rom {

// Prints the report's lines and its summary; `lines` null: the summary alone.
void print_report(std::FILE* lines, std::FILE* out, const Game& game, const std::vector<Verdict>& verdicts,
                  const std::vector<std::string>& notes = {});

inline void print_report(std::FILE* out, const Game& game, const std::vector<Verdict>& verdicts,
                         const std::vector<std::string>& notes = {}) {
  print_report(out, out, game, verdicts, notes);
}

// The summary: "NAME: N of M ROMs ok" and the counts of every other word.
std::string summary_text(const Game& game, const std::vector<Verdict>& verdicts);

}  // namespace neo::rom

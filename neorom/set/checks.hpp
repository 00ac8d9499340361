// SPDX-License-Identifier: MIT
// The passes over a set's plan after its ROMs are planned, each one check.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "list/rom_list.hpp"
#include "planning/verdict.hpp"
#include "protection/protection.hpp"
#include "set/prepare.hpp"

namespace neo::rom {

// A note for each protection device of the set that the table does not know.
void note_unknown_protection(const Game& game, const Protection* protection, std::vector<std::string>& notes);

// One note for a list that proves the set's ROMs by CRC32 and size alone.
void note_no_sha1(const Game& game, std::vector<std::string>& notes);

// A fix file given for a set whose fix layer is the sprites' end: checked
// against `expected`, not used.
void check_fix(const std::vector<SourceOption>& sources, const std::vector<std::uint8_t>& expected,
               const SourceLoader& load, std::vector<std::string>& notes);

// A ROM not made right whose bytes the list puts another ROM over: the
// later one wins in the emulator's memory, so the earlier cannot come back.
void name_overlaps(const Game& game, std::vector<Verdict>& verdicts);

// A later entry of a name shares the first's verdict.
void share_names(const Game& game, bool split, std::vector<Verdict>& verdicts);

}  // namespace neo::rom

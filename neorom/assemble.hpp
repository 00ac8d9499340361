// SPDX-License-Identifier: MIT
// A whole set made of the sources: which source feeds which ROM, one
// source in memory at a time, and a verdict for every ROM of the list.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "plan.hpp"
#include "rom_list.hpp"
#include "sources.hpp"
#include "verdict.hpp"

namespace neo::rom {

using SourceLoader = std::function<std::unique_ptr<Source>(const SourceOption&)>;
// Writes the ROM's bytes as the plan makes them of the source (again, if
// called again) and returns their checksums.
using RomWriter = std::function<Digest(const RomEntry&, const View&, const Plan&)>;

struct Assembled {
  std::vector<Verdict> verdicts;  // one a ROM of the list, in its order
  std::vector<std::string> notes; // what the report says of the set as a whole
};

// With `split`, the ROMs a clone shares with its parent are left to the
// parent's set. A set that MAME decrypts at load has each source locked
// first (protection.hpp).
Assembled assemble(const Game& game, std::span<const SourceOption> sources, bool split, const SourceLoader& load,
                   const RomWriter& write);

}  // namespace neo::rom

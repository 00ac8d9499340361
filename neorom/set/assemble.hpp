// SPDX-License-Identifier: MIT
// A whole set made of the sources: which source feeds which ROM, one
// source in memory at a time, and a verdict for every ROM of the list.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "cuts/plan.hpp"
#include "list/rom_list.hpp"
#include "sources/sources.hpp"
#include "planning/verdict.hpp"

namespace neo::rom {

using SourceLoader = std::function<std::unique_ptr<Source>(const SourceOption&)>;
// Writes the ROM's bytes as the plan makes them of the source (again, if
// called again) and returns their checksums.
using RomWriter = std::function<Digest(const RomEntry&, const View&, const Plan&)>;

struct Assembled {
  std::vector<Verdict> verdicts;  // one a ROM of the list, in its order
  std::vector<std::string> notes; // what the report says of the set as a whole
};

// Fetches the bytes of a file that holds the ROM, as read; false when there is none.
using RomFetcher = std::function<bool(const RomEntry&, std::vector<std::uint8_t>&)>;

// The region `option` names, as MAME holds it, laid out from files that
// hold its ROMs: each placed as MAME loads it. For a set MAME decrypts,
// files of decrypted ROMs so make what a port holds, to be locked again.
// Null when no file is found or one does not fit. Throws SourceError.
std::unique_ptr<Source> lay_out(const Game& game, const SourceOption& option, const RomFetcher& fetch);

// With `split`, the ROMs a clone shares with its parent are left to the
// parent's set. A set that MAME decrypts at load has each source locked
// first (protection.hpp).
Assembled assemble(const Game& game, std::span<const SourceOption> sources, bool split, const SourceLoader& load,
                   const RomWriter& write);

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
// A whole set planned from the sources: which source feeds which ROM, how
// each ROM is cut from it, and a verdict for every ROM of the list. The
// plan is decided once; writing it prepares each source again and cuts
// the ROMs as planned. One source is in memory at a time.
#pragma once
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "cuts/plan.hpp"
#include "list/rom_list.hpp"
#include "planning/verdict.hpp"
#include "set/prepare.hpp"
#include "sources/sources.hpp"

namespace neo::rom {

// Writes the ROM's bytes as the plan makes them of the view (again, if
// called again: the last call's bytes are the ROM's) and returns their
// checksums.
using RomWriter = std::function<Digest(const RomEntry&, const View&, const Plan&)>;

// How one ROM is made: cut by `plan` from the source of that number, or
// from bytes of its own (restored), or from nothing (every piece filled).
struct RomPlan {
  std::optional<std::size_t> source;
  Plan plan;
  std::vector<std::uint8_t> bytes;
  std::optional<Digest> digest;  // of the bytes the plan makes; none for a ROM not made
};

struct SetPlan {
  std::vector<SourceOption> sources;
  std::vector<RomPlan> roms;        // one a ROM of the list, in its order
  std::vector<Verdict> verdicts;    // one a ROM of the list, in its order
  std::vector<std::string> notes;   // what the report says of the set as a whole
};

// The plan of the set, nothing written. With `split`, the ROMs a clone
// shares with its parent are left to the parent's set. A set that MAME
// decrypts at load has each source locked first (protection.hpp). A ROM
// file as it stands whose checksums are `known` is not read again.
SetPlan plan_set(const Game& game, std::span<const SourceOption> sources, bool split, const SourceLoader& load,
                 const KnownDigests* known = nullptr);

// The same, each ROM also handed to `write` while its source is in memory,
// as it is planned: the common case stays one pass over the bytes.
SetPlan assemble(const Game& game, std::span<const SourceOption> sources, bool split, const SourceLoader& load,
                 const RomWriter& write);

// Where written ROMs go: each begun, written in pieces, and ended with the
// CRC32 of its bytes.
struct RomOut {
  std::function<void(const std::string& rom_name)> begin;
  PieceSink write;
  std::function<void(std::uint32_t crc)> end;
};

// Hands every ROM the plan makes to `out`. Throws SourceError when a
// source no longer gives the bytes the plan proved.
void write_set(const Game& game, const SetPlan& plan, const SourceLoader& load, const RomOut& out);

// A clone's plan made whole turned into its split set's: the ROMs it
// shares with its parent are left to the parent.
void leave_shared_to_parent(const Game& game, SetPlan& plan);

}  // namespace neo::rom

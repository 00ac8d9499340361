// SPDX-License-Identifier: MIT
// How one ROM is made of one source: the plans tried in order (the
// emulator's loading rule or the list's place, the slips, the ROM found
// elsewhere, an arrangement found by checksum) and the verdict on the
// bytes written.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "planning/arrange.hpp"
#include "planning/slips.hpp"
#include "cuts/crc_index.hpp"
#include "cuts/plan.hpp"
#include "list/rom_list.hpp"
#include "sources/sources.hpp"
#include "planning/verdict.hpp"

namespace neo::rom {

// Writes the plan's bytes as the ROM, or only hashes them, and returns
// their checksums. Called again for the same ROM when a better plan turns
// up: the last call's bytes are the ROM's.
using Writer = std::function<Digest(const Plan&)>;

// The plan the emulator's loading gives the ROM in a source of this region
// and kind, with a note when the table's rule had to be passed over.
std::optional<Plan> loading_plan(const Game& game, const RomEntry& rom, const std::string& source_region,
                                 SourceKind kind, std::string& note);

class Planner {
 public:
  Planner(const Game& game, const Source& source)
      : game_(game), source_(source), index_(source), arranger_(source, index_) {}

  // A ROM of the region that this source feeds.
  Verdict make_placed(const RomEntry& rom, const Writer& write);
  // A ROM that the list does not place (a DAT): its bytes wherever they
  // are in the source, or nothing written when they are not there.
  std::optional<Verdict> make_found(const RomEntry& rom, const Writer& write);

  // The known slip that the ROM's bytes carry when the source is a ROM
  // file as it stands, if one does and a ROM file can show it.
  const Slip* slip_shown(const RomEntry& rom) const;

  // The loading plan in this source.
  std::optional<Plan> loading_plan(const RomEntry& rom, std::string& note) const {
    return rom::loading_plan(game_, rom, source_.option().region, source_.kind(), note);
  }

 private:
  struct Found {
    Plan plan;
    std::string how;
  };
  bool candidate(const RomEntry& rom, const Plan& plan) const;
  Verdict placed(const RomEntry& rom, const std::optional<Plan>& plan, const Writer& write);
  std::optional<Found> search(const RomEntry& rom, const Plan* listed);
  std::optional<Found> elsewhere(const RomEntry& rom, const Plan* listed);
  std::string mended(const char* text) const;

  const Game& game_;
  const Source& source_;
  CrcIndex index_;  // of the source's view, shared by the searches
  Arranger arranger_;
};

}  // namespace neo::rom

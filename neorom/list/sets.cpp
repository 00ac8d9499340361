// SPDX-License-Identifier: MIT
#include "list/sets.hpp"

#include <algorithm>
#include <map>
#include <string_view>

namespace neo::rom {

namespace {

using ByName = std::map<std::string_view, const RomEntry*>;

// Maps each entry's name to a pointer into roms. With own_only, board entries are left out. On a
// duplicate name, emplace keeps the first. The pointers stay valid only while roms is not changed.
ByName by_name(const std::vector<RomEntry>& roms, bool own_only) {
  ByName names;
  for (const RomEntry& r : roms)
    if (!own_only || !r.board()) names.emplace(r.name, &r);
  return names;
}

// Leaves game as it is unless its non-board ROMs and MAME's match exactly by name. Its ROMs must
// also match MAME's by size.
void place(Game& game, const Game& mame) {
  const ByName own = by_name(game.roms, true), theirs = by_name(mame.roms, false);
  // Each of the DAT's own ROMs is MAME's, and MAME's own ROMs are all there.
  for (const auto& [name, rom] : own) {
    // Each of the DAT's own ROMs must be one of MAME's names with the same size, or nothing is
    // placed.
    const auto it = theirs.find(name);
    if (it == theirs.end() || it->second->size != rom->size) return;
  }
  // Every one of MAME's non-board ROMs must also be one of the DAT's own.
  for (const RomEntry& r : mame.roms)
    if (!r.board() && own.count(r.name) == 0) return;
  std::vector<RomEntry> roms;
  // The DAT's board entries are kept first and are never replaced.
  for (const RomEntry& r : game.roms)
    if (r.board()) roms.push_back(r);
  // Walking MAME's list keeps its order and regions. A name MAME lists twice yields two entries
  // that share the DAT's checksums.
  for (const RomEntry& r : mame.roms) {
    const auto it = own.find(r.name);
    if (it == own.end()) continue;
    RomEntry placed = r;
    const RomEntry& listed = *it->second;
    placed.crc = listed.crc;
    placed.sha1 = listed.sha1;
    placed.status = listed.status;
    placed.merge = listed.merge;
    roms.push_back(std::move(placed));
  }
  // Assigned only after the loop because own points into the old game.roms.
  game.roms = std::move(roms);
  if (game.protections.empty()) game.protections = mame.protections;
}

}  // namespace

// MAME's sets are read only when some DAT set has no placed ROM at all. Other callers pay nothing.
void place_as_mame(std::vector<Game>& sets) {
  const bool unplaced = std::any_of(sets.begin(), sets.end(), [](const Game& g) {
    return g.kind == ListKind::dat && std::none_of(g.roms.begin(), g.roms.end(), [](const RomEntry& r) { return r.placed(); });
  });
  if (!unplaced) return;
  const std::vector<Game> mame = read_neogeo_sets("");
  // The keys view names inside mame, which lives until this function returns.
  std::map<std::string_view, const Game*> known;
  for (const Game& g : mame) known.emplace(g.name, &g);
  for (Game& game : sets) {
    const auto it = known.find(game.name);
    if (game.kind == ListKind::dat && it != known.end() &&
        std::none_of(game.roms.begin(), game.roms.end(), [](const RomEntry& r) { return r.placed(); }))
      place(game, *it->second);
  }
}

std::vector<Game> sets_of_list(const std::string& list, const std::optional<std::string>& game) {
  std::vector<Game> sets;
  if (game) {
    sets.push_back(read_rom_list(list, game));
  } else {
    sets = read_neogeo_sets(list);
    // A list of zero or one NEOGEO sets is read again as one machine. With one set, sets ends with
    // exactly one entry either way.
    if (sets.size() <= 1) sets = {read_rom_list(list, std::nullopt)};
  }
  place_as_mame(sets);
  return sets;
}

std::vector<Game> neogeo_sets_of_list(const std::string& list, const std::optional<std::string>& game) {
  // Unlike sets_of_list, this has no fallback, so an empty NEOGEO list stays empty.
  std::vector<Game> sets = game ? std::vector<Game>{read_rom_list(list, game)} : read_neogeo_sets(list);
  place_as_mame(sets);
  return sets;
}

}  // namespace neo::rom

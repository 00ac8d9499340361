// SPDX-License-Identifier: MIT
#include "identify/set_facts.hpp"

#include <algorithm>

#include "base/regions.hpp"
#include "identify/names.hpp"
#include "planning/planner.hpp"

namespace neo::rom {

// Maps a region name to the kind of source that feeds it: the sprites region and the fixed region
// each have a kind of their own, and every other region is plain.
SourceKind kind_of(const std::string& region) {
  if (region == region::kSprites) return SourceKind::sprites;
  if (region == region::kFixed) return SourceKind::fix;
  return SourceKind::plain;
}

// Looks up the protection by the set's name and passes it to source_region with the ROM's listed
// region, so a protected set's ROM can be fed from another region; bare_region then trims that
// region, and the result is what placed_regions and region_total compare.
std::string feeding_region(const Game& game, const RomEntry& rom) {
  return bare_region(source_region(find_protection(game.name), rom.region));
}

std::set<std::string> placed_regions(const Game& game) {
  std::set<std::string> regions;
  // Board ROMs and ROMs that the list does not place are skipped, and the set keeps each feeding
  // region once, however many ROMs it has.
  for (const RomEntry& rom : game.roms)
    if (!rom.board() && rom.placed()) regions.insert(feeding_region(game, rom));
  return regions;
}

std::uint64_t region_total(const Game& game, const std::string& region) {
  std::uint64_t total = 0;
  std::set<std::string> seen;
  // A name is counted only the first time it is seen, so two entries of 1048576 bytes under one
  // name add 1048576, not 2097152.
  for (const RomEntry& rom : game.roms)
    if (!rom.board() && rom.placed() && feeding_region(game, rom) == region && seen.insert(rom.name).second)
      total += rom.size;
  return total;
}

std::uint64_t region_extent(const Game& game, const std::string& region) {
  std::uint64_t end = 0;
  for (const RomEntry& rom : game.roms) {
    // Takes the furthest end of any ROM's loading plan instead of a sum, so a ROM continued
    // further on pushes the extent past region_total; a ROM with no plan adds nothing, and its
    // note is discarded.
    if (rom.board() || !rom.placed() || feeding_region(game, rom) != region) continue;
    std::string note;
    if (const auto plan = loading_plan(game, rom, region, kind_of(region), note)) end = std::max(end, plan->end());
  }
  return end;
}

std::string lock_key(const Protection* p, const std::string& region) {
  // An empty key means the protection leaves the region alone, so sets that differ only in other
  // regions still compare equal here.
  if (!locks_region(p, region)) return "";
  // The scheme and its variant as they stand in the table: only compared.
  if (region == region::kMainCpu)
    return region + std::to_string(static_cast<int>(p->program)) + "/" + std::to_string(p->program_variant);
  // For ADPCM-A, the key carries the halves and the scramble fields, so two sets match only when
  // both agree; any other locked region is keyed by its name alone.
  if (region == region::kAdpcmA)
    return region + std::to_string(p->pcm2_halves) + "/" + std::to_string(p->pcm2_scramble);
  return region;
}

std::string plan_key(const Plan& plan) {
  // The transforms come first, then five numbers for each piece, each after a comma: transforms 0
  // and one piece at offset 0, length 4096, stride 2, width 1, filled 0 give "0,0,4096,2,1,0".
  std::string key = std::to_string(plan.transforms);
  for (const Piece& p : plan.pieces)
    for (std::uint64_t n : {p.offset, p.length, std::uint64_t{p.bus.stride}, std::uint64_t{p.bus.width}, std::uint64_t{p.filled}}) {
      key.push_back(',');
      key.append(std::to_string(n));
    }
  return key;
}

bool variant_set(const Game& game) {
  // Manufacturer and description are lowered and joined, so a mark in either field, in any case,
  // counts; a match inside a longer word counts too.
  const std::string about = lower(game.manufacturer + " " + game.description);
  for (std::string_view mark : {"hack", "bootleg", "homebrew", "decrypted"})
    if (about.find(mark) != std::string::npos) return true;
  return false;
}

}  // namespace neo::rom

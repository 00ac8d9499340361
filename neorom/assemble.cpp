// SPDX-License-Identifier: MIT
#include "assemble.hpp"

#include <algorithm>
#include <map>
#include <string_view>

#include "console.hpp"
#include "neorom_texts.hpp"
#include "planner.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// Whether the list puts two ROMs over the same bytes of a region: the
// later one wins in the emulator's memory, so the earlier cannot come back.
bool overlap(const RomEntry& a, const RomEntry& b) {
  // A ROM with no offset or no bytes covers nothing, so it cannot overlap anything.
  if (!a.placed() || !b.placed() || a.size == 0 || b.size == 0) return false;
  if (bare_region(a.region) != bare_region(b.region)) return false;
  // Sprite ROMs fill every second byte, so a ROM at offset 0 with 4 bytes covers 0, 2, 4 and 6 and
  // ends at 0 + 2 * 3 + 1 = 7.
  const std::uint64_t stride = bare_region(a.region) == "sprites" ? 2 : 1;
  // Two sprite ROMs with offsets of different parity interleave and never share a byte.
  if (stride == 2 && *a.offset % 2 != *b.offset % 2) return false;
  const std::uint64_t a_end = *a.offset + stride * (a.size - 1) + 1;
  const std::uint64_t b_end = *b.offset + stride * (b.size - 1) + 1;
  // Both spans are half-open, so touching ends do not count.
  return *a.offset < b_end && *b.offset < a_end;
}

}  // namespace

// Sorts every ROM to a source, builds each source's ROMs with that source loaded, then adds
// overlap reasons to failures and copies verdicts to repeated names.
std::vector<Verdict> assemble(const Game& game, std::span<const SourceOption> sources, bool split,
                              const SourceLoader& load, const RomWriter& write) {
  std::vector<Verdict> verdicts(game.roms.size());
  // placed[s] holds the indexes of ROMs whose region the s-th source feeds.
  std::vector<std::vector<std::size_t>> placed(sources.size());
  // ROMs without an offset are searched for in every source in turn.
  std::vector<std::size_t> unplaced;
  // The first entry of each name is made; a later one shares its verdict.
  std::map<std::string_view, std::size_t> first;
  for (std::size_t i = 0; i < game.roms.size(); ++i) {
    const RomEntry& rom = game.roms[i];
    // A verdict the list alone decides needs no source, and this holds for repeated names too.
    if (auto settled = settled_by_list(game, rom, split)) {
      verdicts[i] = *settled;
      continue;
    }
    if (!first.emplace(rom.name, i).second) continue;
    if (!rom.placed()) {
      unplaced.push_back(i);
      continue;
    }
    // Only the first source with a matching region feeds the ROM.
    const auto source = std::find_if(sources.begin(), sources.end(),
                                     [&](const SourceOption& s) { return region_matches(rom.region, s.region); });
    if (source == sources.end()) {
      // A ROM MAME overwrites whole needs no source: no byte of it is kept.
      const Source nothing({bare_region(rom.region), "", SourceKind::plain}, {});
      std::string note;
      // Planning against an empty source shows whether every piece is filled, so the ROM can be
      // written with nothing read.
      const auto plan = Planner(game, nothing).loading_plan(rom, note);
      if (plan && !plan->pieces.empty() &&
          std::all_of(plan->pieces.begin(), plan->pieces.end(), [](const Piece& p) { return p.filled; }))
        verdicts[i] = partly_kept(rom, *plan, write(rom, nothing, *plan));
      else
        verdicts[i] = {Word::unbuilt, std::nullopt, fill(txt::kWhyNoSource, {rom.region})};
      continue;
    }
    placed[static_cast<std::size_t>(source - sources.begin())].push_back(i);
  }
  // One source in memory at a time.
  for (std::size_t s = 0; s < sources.size(); ++s) {
    // A source is loaded only if it has placed ROMs or some ROM is still unfound.
    if (placed[s].empty() && unplaced.empty()) continue;
    const std::unique_ptr<Source> source = load(sources[s]);
    Planner planner(game, *source);
    for (std::size_t i : placed[s]) {
      const RomEntry& rom = game.roms[i];
      verdicts[i] = planner.make_placed(rom, [&](const Plan& plan) { return write(rom, *source, plan); });
    }
    for (auto it = unplaced.begin(); it != unplaced.end();) {
      const RomEntry& rom = game.roms[*it];
      // No value means the ROM is not in this source; it stays in the list for the next one.
      if (auto v = planner.make_found(rom, [&](const Plan& plan) { return write(rom, *source, plan); })) {
        verdicts[*it] = std::move(*v);
        it = unplaced.erase(it);
      } else {
        ++it;
      }
    }
  }
  // What is left was found in no source.
  for (std::size_t i : unplaced) verdicts[i] = {Word::unbuilt, std::nullopt, txt::kWhyNotFound};
  for (std::size_t i = 0; i < game.roms.size(); ++i) {
    // Only a bad or unbuilt ROM gets the overlap reason, and only for the first other ROM found.
    if (verdicts[i].word != Word::bad && verdicts[i].word != Word::unbuilt) continue;
    for (const RomEntry& other : game.roms)
      if (&other != &game.roms[i] && other.name != game.roms[i].name && !other.board() && overlap(game.roms[i], other)) {
        verdicts[i].reason += fill(txt::kWhyOverlaps, {other.name});
        break;
      }
  }
  // Copied last, so a repeated name also gets the first entry's overlap reason; a settled entry
  // keeps its own verdict.
  for (std::size_t i = 0; i < game.roms.size(); ++i)
    if (const auto it = first.find(game.roms[i].name); it != first.end() && it->second != i &&
        !settled_by_list(game, game.roms[i], split))
      verdicts[i] = verdicts[it->second];
  return verdicts;
}

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "set/assemble.hpp"

#include <algorithm>
#include <map>
#include <string_view>

#include "console.hpp"
#include "base/texts.hpp"
#include "planning/planner.hpp"
#include "printed.hpp"
#include "protection/protection.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// Whether the list puts two ROMs over the same bytes of a region: the
// later one wins in the emulator's memory, so the earlier cannot come back.
bool overlap(const RomEntry& a, const RomEntry& b) {
  if (!a.placed() || !b.placed() || a.size == 0 || b.size == 0) return false;
  if (bare_region(a.region) != bare_region(b.region)) return false;
  const std::uint64_t stride = bare_region(a.region) == "sprites" ? 2 : 1;
  if (stride == 2 && *a.offset % 2 != *b.offset % 2) return false;
  const std::uint64_t a_end = *a.offset + stride * (a.size - 1) + 1;
  const std::uint64_t b_end = *b.offset + stride * (b.size - 1) + 1;
  return *a.offset < b_end && *b.offset < a_end;
}

}  // namespace

// Past this a region is no NEOGEO cartridge's.
constexpr std::uint64_t kLargestRegion = std::uint64_t{1} << 27;

std::unique_ptr<Source> lay_out(const Game& game, const SourceOption& option, const RomFetcher& fetch) {
  const Protection* protection = find_protection(game.name);
  const std::string region = bare_region(option.region);
  std::vector<std::uint8_t> view, bytes;
  bool found = false;
  for (const RomEntry& r : game.roms) {
    if (r.board() || !r.placed() || bare_region(source_region(protection, r.region)) != region) continue;
    std::string note;
    const auto plan = loading_plan(game, r, option.region, option.kind, note);
    if (!plan || !fetch(r, bytes) || bytes.size() != r.size) continue;
    std::uint64_t at = 0;
    for (const Piece& p : plan->pieces) {
      if (!p.filled) {
        if (p.end() > kLargestRegion) return nullptr;
        if (view.size() < p.end()) view.resize(static_cast<std::size_t>(p.end()));
        for (std::uint64_t k = 0; k < p.length; ++k)
          view[static_cast<std::size_t>(p.offset + p.bus.at(k))] =
              bytes[static_cast<std::size_t>(at + k)];
      }
      at += p.length;
    }
    found = true;
  }
  if (!found) return nullptr;
  return Source::of_view(option, std::move(view));
}

// Devices that change nothing at load: their protection works while the game runs.
constexpr std::string_view kRunTimeOnly[] = {"ng_fatfury_prot", "ng_mslugx_prot"};

Assembled assemble(const Game& game, std::span<const SourceOption> sources, bool split, const SourceLoader& load,
                   const RomWriter& write) {
  Assembled made;
  std::vector<Verdict>& verdicts = made.verdicts;
  verdicts.resize(game.roms.size());
  const Protection* protection = find_protection(game.name);
  if (!protection)
    for (const std::string& device : game.protections)
      if (std::find(std::begin(kRunTimeOnly), std::end(kRunTimeOnly), device) == std::end(kRunTimeOnly))
        made.notes.push_back(fill(txt::kNoteUnknownProtection, {device}));
  std::vector<std::vector<std::size_t>> placed(sources.size());
  std::vector<std::size_t> unplaced;
  // The first entry of each name is made; a later one shares its verdict.
  std::map<std::string_view, std::size_t> first;
  for (std::size_t i = 0; i < game.roms.size(); ++i) {
    const RomEntry& rom = game.roms[i];
    if (auto settled = settled_by_list(game, rom, split)) {
      verdicts[i] = *settled;
      continue;
    }
    if (!first.emplace(rom.name, i).second) continue;
    const auto as_it_stands = std::find_if(sources.begin(), sources.end(),
                                           [&](const SourceOption& s) { return s.rom == rom.name; });
    if (as_it_stands != sources.end()) {
      placed[static_cast<std::size_t>(as_it_stands - sources.begin())].push_back(i);
      continue;
    }
    if (!rom.placed()) {
      unplaced.push_back(i);
      continue;
    }
    const std::string region = source_region(protection, rom.region);
    const auto source = std::find_if(sources.begin(), sources.end(), [&](const SourceOption& s) {
      return s.rom.empty() && region_matches(region, s.region);
    });
    if (source == sources.end()) {
      // A ROM MAME overwrites whole needs no source: no byte of it is kept.
      const BytesView nothing({});
      std::string note;
      const auto plan = loading_plan(game, rom, bare_region(rom.region), SourceKind::plain, note);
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
  std::vector<std::uint8_t> fix_expected;
  for (std::size_t s = 0; s < sources.size(); ++s) {
    if (placed[s].empty() && (unplaced.empty() || !sources[s].rom.empty())) continue;
    SourceOption option = sources[s];
    if (!option.rom.empty()) {
      // A ROM file as it stands: written whole, and proven or not by its checksums.
      const std::unique_ptr<Source> file = load(option);
      for (std::size_t i : placed[s])
        verdicts[i] = judged(game.roms[i], write(game.roms[i], *file, Plan{{Piece{0, file->size()}}}));
      continue;
    }
    const bool locked_sprites = protection && protection->sprites != Protection::Sprites::none &&
                                bare_region(option.region) == "sprites";
    option.whole_image = locked_sprites;
    std::unique_ptr<Source> source;
    if (option.parts.empty()) {
      source = load(option);
    } else {
      // The region laid out from files of its ROMs, such as a decrypted set's.
      source = lay_out(game, option, [&](const RomEntry& rom, std::vector<std::uint8_t>& bytes) {
        const auto part = std::find_if(option.parts.begin(), option.parts.end(),
                                       [&](const SourceOption& p) { return p.rom == rom.name; });
        if (part == option.parts.end()) return false;
        const std::unique_ptr<Source> file = load(*part);
        bytes.assign(file->size(), 0);
        produce(*file, Plan{{Piece{0, file->size()}}}, [&, at = std::size_t{0}](const std::uint8_t* d, std::size_t n) mutable {
          std::copy(d, d + n, bytes.begin() + static_cast<std::ptrdiff_t>(at));
          at += n;
        });
        return true;
      });
      if (!source) {
        for (std::size_t i : placed[s]) verdicts[i] = {Word::unbuilt, std::nullopt, fill(txt::kWhyNoSource, {game.roms[i].region})};
        continue;
      }
    }
    if (protection) {
      try {
        if (locked_sprites) fix_expected = fix_of_sprites(*protection, *source);
        lock(*protection, *source, made.notes);
      } catch (const SourceError& e) {
        for (std::size_t i : placed[s]) verdicts[i] = {Word::unbuilt, std::nullopt, e.what()};
        continue;
      }
    }
    Planner planner(game, *source);
    for (std::size_t i : placed[s]) {
      const RomEntry& rom = game.roms[i];
      verdicts[i] = planner.make_placed(rom, [&](const Plan& plan) { return write(rom, *source, plan); });
      if (protection && verdicts[i].word == Word::bad) {
        std::string note, how;
        if (const auto plan = planner.loading_plan(rom, note); plan && fits(*source, *plan)) {
          if (const auto whole = restore(*protection, rom, *source, *plan, how)) {
            const BytesView restored(*whole);
            verdicts[i] = judged(rom, write(rom, restored, Plan{{Piece{0, whole->size()}}}), how);
          }
        }
        if (const auto why = why_unmatched(*protection, rom); why && verdicts[i].word == Word::bad) {
          verdicts[i].reason = *why;
          verdicts[i].unprovable = true;
        }
      }
    }
    for (auto it = unplaced.begin(); it != unplaced.end();) {
      const RomEntry& rom = game.roms[*it];
      if (auto v = planner.make_found(rom, [&](const Plan& plan) { return write(rom, *source, plan); })) {
        verdicts[*it] = std::move(*v);
        it = unplaced.erase(it);
      } else {
        ++it;
      }
    }
  }
  // A fix file given for a set whose fix layer is the sprites' end: checked, not used.
  if (!fix_expected.empty())
    for (const SourceOption& option : sources)
      if (bare_region(option.region) == "fixed") {
        const std::unique_ptr<Source> fix = load(option);
        std::vector<std::uint8_t> given;
        produce(*fix, Plan{{Piece{0, fix->size()}}}, [&](const std::uint8_t* d, std::size_t n) {
          given.insert(given.end(), d, d + n);
        });
        const auto differ = std::mismatch(given.begin(), given.end(), fix_expected.begin(), fix_expected.end());
        if (given.size() == fix_expected.size() && differ.first == given.end())
          made.notes.push_back(fill(txt::kNoteFixAgrees, {option.path}));
        else
          made.notes.push_back(fill(txt::kNoteFixDiffers,
                                    {option.path, hex(static_cast<std::uint64_t>(differ.first - given.begin()))}));
      }
  for (std::size_t i : unplaced) verdicts[i] = {Word::unbuilt, std::nullopt, txt::kWhyNotFound};
  for (std::size_t i = 0; i < game.roms.size(); ++i) {
    if (verdicts[i].word != Word::bad && verdicts[i].word != Word::unbuilt) continue;
    for (const RomEntry& other : game.roms)
      if (&other != &game.roms[i] && other.name != game.roms[i].name && !other.board() && overlap(game.roms[i], other)) {
        verdicts[i].reason += fill(txt::kWhyOverlaps, {other.name});
        break;
      }
  }
  for (std::size_t i = 0; i < game.roms.size(); ++i)
    if (const auto it = first.find(game.roms[i].name); it != first.end() && it->second != i &&
        !settled_by_list(game, game.roms[i], split))
      verdicts[i] = verdicts[it->second];
  return made;
}

}  // namespace neo::rom

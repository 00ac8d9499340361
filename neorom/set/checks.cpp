// SPDX-License-Identifier: MIT
#include "set/checks.hpp"

#include <algorithm>
#include <map>
#include <string_view>

#include "base/regions.hpp"
#include "base/texts.hpp"
#include "console.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// Devices that change nothing at load: their protection works while the game runs.
constexpr std::string_view kRunTimeOnly[] = {"ng_fatfury_prot", "ng_mslugx_prot"};

bool overlap(const RomEntry& a, const RomEntry& b) {
  if (!a.placed() || !b.placed() || a.size == 0 || b.size == 0) return false;
  if (bare_region(a.region) != bare_region(b.region)) return false;
  const std::uint64_t stride = bare_region(a.region) == region::kSprites ? 2 : 1;
  if (stride == 2 && *a.offset % 2 != *b.offset % 2) return false;
  const std::uint64_t a_end = *a.offset + stride * (a.size - 1) + 1;
  const std::uint64_t b_end = *b.offset + stride * (b.size - 1) + 1;
  return *a.offset < b_end && *b.offset < a_end;
}

}  // namespace

void note_unknown_protection(const Game& game, const Protection* protection, std::vector<std::string>& notes) {
  if (protection) return;
  for (const std::string& device : game.protections)
    if (std::find(std::begin(kRunTimeOnly), std::end(kRunTimeOnly), device) == std::end(kRunTimeOnly))
      notes.push_back(fill(txt::kNoteUnknownProtection, {device}));
}

void check_fix(const std::vector<SourceOption>& sources, const std::vector<std::uint8_t>& expected,
               const SourceLoader& load, std::vector<std::string>& notes) {
  for (const SourceOption& option : sources) {
    if (bare_region(option.region) != region::kFixed) continue;
    const std::unique_ptr<Source> fix = load(option);
    std::vector<std::uint8_t> given;
    produce(*fix, Plan{{Piece{0, fix->size()}}},
            [&](const std::uint8_t* d, std::size_t n) { given.insert(given.end(), d, d + n); });
    const auto differ = std::mismatch(given.begin(), given.end(), expected.begin(), expected.end());
    if (given.size() == expected.size() && differ.first == given.end())
      notes.push_back(fill(txt::kNoteFixAgrees, {option.path}));
    else
      notes.push_back(
          fill(txt::kNoteFixDiffers, {option.path, hex(static_cast<std::uint64_t>(differ.first - given.begin()))}));
  }
}

void name_overlaps(const Game& game, std::vector<Verdict>& verdicts) {
  for (std::size_t i = 0; i < game.roms.size(); ++i) {
    if (verdicts[i].word != Word::bad && verdicts[i].word != Word::unbuilt) continue;
    for (const RomEntry& other : game.roms)
      if (&other != &game.roms[i] && other.name != game.roms[i].name && !other.board() && overlap(game.roms[i], other)) {
        verdicts[i].reason += fill(txt::kWhyOverlaps, {other.name});
        break;
      }
  }
}

void share_names(const Game& game, bool split, std::vector<Verdict>& verdicts) {
  std::map<std::string_view, std::size_t> first;
  for (std::size_t i = 0; i < game.roms.size(); ++i) {
    const RomEntry& rom = game.roms[i];
    if (settled_by_list(game, rom, split)) continue;
    const auto [it, added] = first.emplace(rom.name, i);
    if (!added) verdicts[i] = verdicts[it->second];
  }
}

}  // namespace neo::rom

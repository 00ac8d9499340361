// SPDX-License-Identifier: MIT
#include "set/checks.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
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

// A placed ROM's bytes in its region: sprite ROMs on alternate bytes, so
// only ROMs of the same parity can meet.
struct Span {
  // The region with any slot prefix dropped, so the same region seen through different slots
  // compares equal.
  std::string region;
  std::uint64_t parity = 0;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::size_t index = 0;
  // Sorting by this key puts each region and parity in one run, ordered by start; the list index
  // breaks ties between equal starts so the order is fixed.
  auto key() const { return std::tie(region, parity, start, index); }
};

// Board ROMs, unplaced ROMs and ROMs of size zero get no span, so name_overlaps never names or
// checks them.
std::optional<Span> span_of(const RomEntry& rom, std::size_t index) {
  if (!rom.placed() || rom.size == 0 || rom.board()) return std::nullopt;
  Span s{bare_region(rom.region), 0, *rom.offset, 0, index};
  const std::uint64_t stride = s.region == region::kSprites ? 2 : 1;
  if (stride == 2) s.parity = s.start % 2;
  // End is one past the last byte the ROM touches. For example, a sprite ROM at 0 of 0x100000
  // bytes covers 0, 2, …, 0x1FFFFE and ends at 0x1FFFFF, so an even-start ROM at 0x100000 meets
  // it. A plain ROM at 0x80000 of 0x100000 bytes ends at 0x180000.
  s.end = s.start + stride * (rom.size - 1) + 1;
  return s;
}

// Neighbours looked at on each side of a ROM in offset order: enough for
// any real list, and a bound on what a hostile one can cost.
constexpr std::size_t kNeighbours = 64;

}  // namespace

// Only a protection the table does not know is worth a note. Every listed device outside
// kRunTimeOnly gets one note, including a device listed twice.
void note_unknown_protection(const Game& game, const Protection* protection, std::vector<std::string>& notes) {
  if (protection) return;
  for (const std::string& device : game.protections)
    if (std::find(std::begin(kRunTimeOnly), std::end(kRunTimeOnly), device) == std::end(kRunTimeOnly))
      notes.push_back(fill(txt::kNoteUnknownProtection, {device}));
}

void note_no_sha1(const Game& game, std::vector<std::string>& notes) {
  // Counts non-board ROMs that have a CRC but no SHA-1, leaving nodumps out. Own counts every
  // non-board ROM, nodumps and CRC-less ones included, so "every" needs all of them to be
  // unproven.
  const auto unproven = std::count_if(game.roms.begin(), game.roms.end(), [](const RomEntry& r) {
    return !r.board() && r.crc && !r.sha1 && r.status != DumpStatus::nodump;
  });
  const auto own = std::count_if(game.roms.begin(), game.roms.end(), [](const RomEntry& r) { return !r.board(); });
  if (unproven == 0) return;
  // Equal counts are tested first, so a set whose only ROM is unproven says "every ROM is". Two of
  // three gives "2 ROMs are".
  std::string which = unproven == own ? "every ROM is" : unproven == 1 ? "1 ROM is" : "";
  if (which.empty()) which = decimal(static_cast<std::uint64_t>(unproven)) + " ROMs are";
  notes.push_back(fill(txt::kNoteNoSha1, {which}));
}

// Each fixed-region source is loaded whole and compared byte for byte with expected. The differs
// note gives the offset of the first mismatch in hex. When one is a prefix of the other, that
// offset is the shorter length, e.g. 0x10000 for 0x20000 bytes against 0x10000.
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

// Only a ROM whose verdict is bad or unbuilt gets a reason. It names, among the spans near it that
// meet it, the one listed first.
void name_overlaps(const Game& game, std::vector<Verdict>& verdicts) {
  std::vector<Span> spans;
  for (std::size_t i = 0; i < game.roms.size(); ++i)
    if (auto s = span_of(game.roms[i], i)) spans.push_back(std::move(*s));
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.key() < b.key(); });
  // Spans meet when they share region and parity and their half-open ranges intersect. A second
  // entry of the same name is the same ROM, not an overlap.
  auto meet = [&](const Span& a, const Span& b) {
    return a.region == b.region && a.parity == b.parity && a.start < b.end && b.start < a.end &&
           game.roms[a.index].name != game.roms[b.index].name;
  };
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const std::size_t i = spans[k].index;
    if (verdicts[i].word != Word::bad && verdicts[i].word != Word::unbuilt) continue;
    // The first in the list's order of the neighbours it meets.
    std::optional<std::size_t> first;
    // Looks at up to 64 spans on each side. For k = 100 that is positions 36 to 164, clipped to
    // the list's end. A span farther away in sorted order is never checked.
    const std::size_t from = k > kNeighbours ? k - kNeighbours : 0;
    const std::size_t to = std::min(spans.size(), k + kNeighbours + 1);
    for (std::size_t j = from; j < to; ++j)
      if (j != k && meet(spans[k], spans[j]) && (!first || spans[j].index < *first)) first = spans[j].index;
    // The text is appended, so a reason already there is kept in front of it.
    if (first) verdicts[i].reason += fill(txt::kWhyOverlaps, {game.roms[*first].name});
  }
}

void share_names(const Game& game, bool split, std::vector<Verdict>& verdicts) {
  // The string_views point into game.roms names, which outlive the map. ROMs settled by the list
  // neither enter the map nor take a verdict from it.
  std::map<std::string_view, std::size_t> first;
  for (std::size_t i = 0; i < game.roms.size(); ++i) {
    const RomEntry& rom = game.roms[i];
    if (settled_by_list(game, rom, split)) continue;
    const auto [it, added] = first.emplace(rom.name, i);
    if (!added) verdicts[i] = verdicts[it->second];
  }
}

}  // namespace neo::rom

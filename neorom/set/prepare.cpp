// SPDX-License-Identifier: MIT
#include "set/prepare.hpp"

#include <algorithm>

#include "base/regions.hpp"
#include "base/texts.hpp"
#include "console.hpp"
#include "planning/planner.hpp"
#include "progress.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// Past this a region is no NEOGEO cartridge's.
constexpr std::uint64_t kLargestRegion = std::uint64_t{1} << 27;

// Lays the ROM's bytes into the view where its plan puts them; false past
// any cartridge's region.
bool place(const Plan& plan, const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& view) {
  // Position in the ROM's own bytes. It advances for filled pieces too, so their bytes are used up
  // without being written. The bytes must hold the sum of all piece lengths, which lay_out ensures
  // by matching the ROM's size.
  std::uint64_t at = 0;
  for (const Piece& p : plan.pieces) {
    if (!p.filled) {
      // 1 << 27 is 128 MiB. A piece ending past it is refused before the view grows, and the
      // growth fills with zeros.
      if (p.end() > kLargestRegion) return false;
      if (view.size() < p.end()) view.resize(static_cast<std::size_t>(p.end()));
      for (std::uint64_t k = 0; k < p.length; ++k)
        view[static_cast<std::size_t>(p.offset + p.bus.at(k))] =
            bytes[static_cast<std::size_t>(at + k)];
    }
    at += p.length;
  }
  return true;
}

// The bytes of one part of a region laid out from ROM files.
bool fetch_part(const SourceOption& option, const SourceLoader& load, const RomEntry& rom,
                std::vector<std::uint8_t>& bytes) {
  // A ROM with no part of its name yields false, so lay_out skips it.
  const auto part = std::find_if(option.parts.begin(), option.parts.end(),
                                 [&](const SourceOption& p) { return p.rom == rom.name; });
  if (part == option.parts.end()) return false;
  const std::unique_ptr<Source> file = load(*part);
  bytes.clear();
  bytes.reserve(file->size());
  // A single piece covering the whole file reads it as it stands.
  produce(*file, Plan{{Piece{0, file->size()}}},
          [&](const std::uint8_t* d, std::size_t n) { bytes.insert(bytes.end(), d, d + n); });
  return true;
}

}  // namespace

// Matching ROMs are placed in list order, so where two overlap the later one's bytes stay in the
// view, and gaps stay zero. ROMs with no plan, no file, or a file of the wrong size are skipped.
// One that lands past the limit makes the whole result null, and so does finding none at all.
std::unique_ptr<Source> lay_out(const Game& game, const SourceOption& option, const RomFetcher& fetch) {
  const Protection* protection = find_protection(game.name);
  const std::string region = bare_region(option.region);
  std::vector<std::uint8_t> view, bytes;
  bool found = false;
  for (const RomEntry& r : game.roms) {
    if (r.board() || !r.placed() || bare_region(source_region(protection, r.region)) != region) continue;
    std::string note;
    const auto plan = loading_plan(game, r, option.region, option.kind, note);
    // The planner's note is dropped here.
    if (!plan || !fetch(r, bytes) || bytes.size() != r.size) continue;
    if (!place(*plan, bytes, view)) return nullptr;
    found = true;
  }
  if (!found) return nullptr;
  return Source::of_view(option, std::move(view));
}

Prepared prepare_source(const Game& game, const Protection* protection, const SourceOption& given,
                        const SourceLoader& load, std::vector<std::string>& notes) {
  Prepared made;
  // A source named for one ROM is that ROM's file and is loaded with no layout and no locking.
  if (!given.rom.empty()) {
    made.source = load(given);
    return made;
  }
  SourceOption option = given;
  // Only sprites of a set whose protection touches sprites are loaded as a whole image. This flag
  // also picks the progress text.
  const bool locked_sprites = protection && protection->sprites != Protection::Sprites::none &&
                              bare_region(option.region) == region::kSprites;
  if (option.kind == SourceKind::sprites)
    progress::step(fill(locked_sprites ? txt::kProgressLocking : txt::kProgressSprites, {game.name}));
  option.whole_image = locked_sprites;
  if (option.parts.empty()) {
    made.source = load(option);
  } else {
    // The region laid out from files of its ROMs, such as a decrypted set's.
    made.source = lay_out(game, option, [&](const RomEntry& rom, std::vector<std::uint8_t>& bytes) {
      return fetch_part(option, load, rom, bytes);
    });
    // A null layout returns with an empty why. A SourceError thrown by load or lay_out is not
    // caught here and reaches the caller.
    if (!made.source) return made;
  }
  if (!protection) return made;
  // Errors from fix_of_sprites or lock drop the source and keep the message, for the ROMs'
  // verdicts.
  try {
    if (locked_sprites) made.fix_of_sprites = fix_of_sprites(*protection, *made.source);
    lock(*protection, *made.source, notes);
  } catch (const SourceError& e) {
    made.source.reset();
    made.why = e.what();
  }
  return made;
}

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "identify/roles.hpp"

#include <algorithm>
#include <bit>

#include "base/regions.hpp"
#include "file_path.hpp"
#include "identify/names.hpp"
#include "identify/set_facts.hpp"

namespace neo::rom {

namespace {

// MAME's regions may pass their ROMs up to this many times their power of two.
constexpr std::uint64_t kRegionSlack = 4;

class Roles {
 public:
  Roles(const Game& game, std::size_t s, const Evidence& evidence, const std::vector<Input>& inputs,
        const std::vector<SourceOption>& given)
      : game_(game), s_(s), evidence_(evidence), inputs_(inputs), given_(given),
        protection_(find_protection(game.name)) {
    c_.game = &game;
    c_.sources = given;
    c_.limit = evidence.limit();
    c_.unreadable = evidence.unreadable();
  }

  Candidate run() {
    for (const auto& [rom, i] : evidence_.as_is(s_)) {
      SourceOption option = source_of(inputs_[i], "", SourceKind::plain);
      option.rom = rom;
      use(i, option);
    }
    const std::set<std::string> found = placed_regions(game_);
    if (found.empty()) take_for_dat();
    // The regions the cheap cuts proved first, so that the tile files are
    // chosen among the files left.
    for (const std::string& region : found)
      if (region != region::kSprites && region != region::kFixed) take(region);
    for (std::string_view tiles : {region::kFixed, region::kSprites})
      if (found.count(std::string(tiles)) > 0) take(std::string(tiles));
    return std::move(c_);
  }

 private:
  bool is_given(std::string_view region) const {
    return std::any_of(given_.begin(), given_.end(), [&](const SourceOption& g) { return bare_region(g.region) == region; });
  }
  bool fed(std::size_t i) const { return std::find(c_.fed.begin(), c_.fed.end(), i) != c_.fed.end(); }
  void use(std::size_t i, SourceOption option) {
    c_.sources.push_back(std::move(option));
    if (!fed(i)) c_.fed.push_back(i);
  }

  // A DAT places nothing: its ROMs are looked for in the tile files and in
  // the other files that no ROM is as it stands.
  void take_for_dat() {
    const auto& as_is = evidence_.as_is(s_);
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
      const Input& in = inputs_[i];
      if (in.size == 0 || in.size > evidence_.limit() ||
          std::any_of(as_is.begin(), as_is.end(), [&](const auto& a) { return a.second == i; }))
        continue;
      if (named_tiles(in) && tile_sized(in) && !is_given(region::kSprites))
        use(i, source_of(in, std::string(region::kSprites), SourceKind::sprites));
      else if (named_fix(in) && fix_sized(in) && !is_given(region::kFixed))
        use(i, source_of(in, std::string(region::kFixed), SourceKind::fix));
      else if (evidence_.proved(s_, "", i))
        use(i, source_of(in, named_program(in) ? std::string(region::kMainCpu) : base_name(in), SourceKind::plain));
      else if (const auto region = evidence_.region_proved(s_, i))
        use(i, source_of(in, *region, SourceKind::plain));
    }
  }

  void take(const std::string& region) {
    if (is_given(region)) return;
    // A region whose every ROM is a file as it stands needs no other source.
    const bool covered = std::all_of(game_.roms.begin(), game_.roms.end(), [&](const RomEntry& rom) {
      return rom.board() || !rom.placed() || feeding_region(game_, rom) != region || evidence_.as_is(s_).count(rom.name);
    });
    if (covered) return;
    const bool tiles = region == region::kSprites || region == region::kFixed;
    // The fix layer of a set with encrypted sprites is the sprites' end.
    if (region == region::kFixed && protection_ && protection_->sprites != Protection::Sprites::none) return;
    const std::size_t pick = tiles ? tile_file(region) : evidence_.best_for(s_, region);
    if (pick != kNoInput)
      use(pick, source_of(inputs_[pick], region, kind_of(region)));
    else if (locks_region(protection_, region))
      compose(region);
  }

  // Two files of one port: in one package, or side by side in a folder.
  bool same_port(const Input& a, const Input& b) const {
    if (a.entry.empty() != b.entry.empty()) return false;
    return a.entry.empty() ? file_path(a.path).parent_path() == file_path(b.path).parent_path() : a.path == b.path;
  }
  bool near_fed(const Input& in) const {
    return std::any_of(c_.fed.begin(), c_.fed.end(), [&](std::size_t j) { return same_port(in, inputs_[j]); });
  }

  // The tile file of the region: one named so first; else by size alone,
  // one no other role took, of the region's size or of a power of two up
  // to MAME's slack past it. Where many ports are given, one beside the
  // files already chosen comes first.
  std::size_t tile_file(const std::string& region) const {
    const bool sprites = region == region::kSprites;
    const std::uint64_t total = region_total(game_, region), extent = region_extent(game_, region);
    for (int pass = 0; pass < 4; ++pass)
      for (std::size_t i = 0; i < inputs_.size(); ++i) {
        const Input& in = inputs_[i];
        const bool sized = sprites ? tile_sized(in) : fix_sized(in);
        const bool named = sprites ? named_tiles(in) : named_fix(in);
        const bool taken = fed(i) || named_program(in) || (sprites ? named_fix(in) : named_tiles(in));
        const bool region_sized =
            in.size == total || in.size == extent ||
            (std::has_single_bit(in.size) && in.size >= extent && in.size <= kRegionSlack * std::bit_ceil(extent));
        const bool fits = pass < 2 ? named : !taken && region_sized;
        if (sized && fits && (pass % 2 == 1 || near_fed(in)) && in.size <= evidence_.limit()) return i;
      }
    return kNoInput;
  }

  // Files named as the set's ROMs, of their sizes, that are not the ROMs as
  // they stand: a decrypted set's, laid out and locked again.
  void compose(const std::string& region) {
    SourceOption composed{region, "", kind_of(region)};
    for (const RomEntry& rom : game_.roms) {
      if (rom.board() || !rom.placed() || feeding_region(game_, rom) != region) continue;
      for (std::size_t i = 0; i < inputs_.size(); ++i) {
        if (inputs_[i].size != rom.size || base_name(inputs_[i]) != lower(rom.name) ||
            std::any_of(composed.parts.begin(), composed.parts.end(), [&](const SourceOption& p) { return p.rom == rom.name; }))
          continue;
        SourceOption part = source_of(inputs_[i], region, SourceKind::plain);
        part.rom = rom.name;
        composed.path += (composed.path.empty() ? "" : ", ") + part.path;
        composed.parts.push_back(std::move(part));
        if (!fed(i)) c_.fed.push_back(i);
      }
    }
    if (!composed.parts.empty()) c_.sources.push_back(std::move(composed));
  }

  const Game& game_;
  std::size_t s_;
  const Evidence& evidence_;
  const std::vector<Input>& inputs_;
  const std::vector<SourceOption>& given_;
  const Protection* protection_;
  Candidate c_;
};

}  // namespace

Candidate choose(const Game& game, std::size_t s, const Evidence& evidence, const std::vector<Input>& inputs,
                 const std::vector<SourceOption>& given) {
  return Roles(game, s, evidence, inputs, given).run();
}

}  // namespace neo::rom

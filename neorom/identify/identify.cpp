// SPDX-License-Identifier: MIT
#include "identify/identify.hpp"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "characters.hpp"
#include "base/checksums.hpp"
#include "console.hpp"
#include "cuts/crc_index.hpp"
#include "base/texts.hpp"
#include "planning/planner.hpp"
#include "printed.hpp"
#include "program_error.hpp"
#include "protection/protection.hpp"
#include "swaps.hpp"
#include "tile_planes.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// Sets made in full after the cheap cuts: a parent, its clones and a few close ones.
constexpr std::size_t kMostMade = 8;
constexpr std::size_t kBlock = std::size_t{1} << 16;
constexpr std::uint64_t kRegionSlack = 4;

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

SourceKind kind_of(const std::string& region) {
  if (region == "sprites") return SourceKind::sprites;
  if (region == "fixed") return SourceKind::fix;
  return SourceKind::plain;
}

// The region of the source that feeds a ROM, without its slot.
std::string feeding_region(const Game& game, const RomEntry& rom) {
  return bare_region(source_region(find_protection(game.name), rom.region));
}

// Sets whose keys are alike lock a region alike; "" for a region left as it is.
std::string lock_key(const Protection* p, const std::string& region) {
  if (!locks_region(p, region)) return "";
  if (region == "maincpu") return region + std::to_string(static_cast<int>(p->program)) + "/" + std::to_string(p->program_variant);
  if (region == "ymsnd:adpcma") return region + std::to_string(p->pcm2_halves) + "/" + std::to_string(p->pcm2_scramble);
  return region;
}

std::string plan_key(const Plan& plan) {
  std::string key = std::to_string(plan.transforms);
  for (const Piece& p : plan.pieces)
    for (std::uint64_t n : {p.offset, p.length, std::uint64_t{p.bus.stride}, std::uint64_t{p.bus.width}, std::uint64_t{p.filled}}) {
      key.push_back(',');
      key.append(std::to_string(n));
    }
  return key;
}

std::uint64_t region_total(const Game& game, const std::string& region) {
  std::uint64_t total = 0;
  std::set<std::string> seen;
  for (const RomEntry& rom : game.roms)
    if (!rom.board() && rom.placed() && feeding_region(game, rom) == region && seen.insert(rom.name).second)
      total += rom.size;
  return total;
}

// How far into the region MAME loads the set's ROMs: past their total where
// a ROM is continued further on.
std::uint64_t region_extent(const Game& game, const std::string& region) {
  std::uint64_t end = 0;
  for (const RomEntry& rom : game.roms) {
    if (rom.board() || !rom.placed() || feeding_region(game, rom) != region) continue;
    std::string note;
    if (const auto plan = loading_plan(game, rom, region, kind_of(region), note)) end = std::max(end, plan->end());
  }
  return end;
}

// What the cheap cuts showed: for each set, the ROMs proven, the inputs
// that proved them for each region, and the ROM files as they stand.
class Evidence {
 public:
  // `only` holds, for an input the user gave a region, that region.
  Evidence(const std::vector<Game>& sets, const std::vector<Input>& inputs, const std::vector<SourceOption>& given,
           std::vector<std::string> only = {})
      : sets_(sets), inputs_(inputs), given_(given), only_(std::move(only)), proven_(sets.size()),
        by_region_(sets.size()), as_is_(sets.size()) {
    only_.resize(inputs.size());
    for (const Input& in : inputs) names_.emplace(base_name(in), in.size);
    for (std::size_t s = 0; s < sets.size(); ++s) {
      proven_[s].assign(sets[s].roms.size(), false);
      for (std::size_t r = 0; r < sets[s].roms.size(); ++r) {
        const RomEntry& rom = sets[s].roms[r];
        if (rom.board() || !rom.crc) continue;
        by_crc_.emplace(*rom.crc, std::make_pair(s, r));
        sizes_.insert(rom.size);
        // A DAT places nothing: its ROMs are looked for at every 64 KiB of a file.
        if (rom.region.empty() && rom.size >= kBlock && rom.size % kBlock == 0) unplaced_sizes_.insert(rom.size);
        limit_ = std::max(limit_, rom.size);
      }
      std::uint64_t unplaced = 0;  // a file of a DAT's set can hold all of them
      std::set<std::string> regions;
      for (const RomEntry& rom : sets[s].roms) {
        if (!rom.board() && rom.placed()) regions.insert(feeding_region(sets[s], rom));
        if (!rom.board() && !rom.placed()) unplaced += rom.size;
      }
      for (const std::string& region : regions)
        limit_ = std::max({limit_, region_total(sets[s], region), region_extent(sets[s], region)});
      limit_ = std::max(limit_, unplaced);
      // Each ROM's cut of a plain file is the same whatever the file: planned
      // once, and grouped by how the set locks the region.
      plans_.emplace_back(sets[s].roms.size());
      for (const std::string& region : regions) {
        if (region == "sprites" || region == "fixed") continue;
        Member member{s, region, {}};
        for (std::size_t r = 0; r < sets[s].roms.size(); ++r) {
          const RomEntry& rom = sets[s].roms[r];
          if (rom.board() || !rom.placed() || !rom.crc || feeding_region(sets[s], rom) != region) continue;
          std::string note;
          auto plan = loading_plan(sets[s], rom, region, SourceKind::plain, note);
          if (!plan || plan->has_filled()) continue;
          shortest_cut_ = std::min(shortest_cut_, plan->end());
          plans_.back()[r] = std::move(plan);
          member.roms.push_back(r);
        }
        if (!member.roms.empty())
          groups_[lock_key(find_protection(sets[s].name), region)].push_back(std::move(member));
      }
    }
    limit_ = limit_ == 0 ? 0 : kRegionSlack * std::bit_ceil(limit_);
  }

  // Past four times the largest region's power of two, no input is read: it
  // could feed nothing. MAME's regions may pass their ROMs that far (vliner's
  // sprites: 4 MiB for 1 MiB of C ROMs), and a port's files are its regions.
  std::uint64_t limit() const { return limit_; }

  void look_at(std::size_t i) {
    const Input& input = inputs_[i];
    if (input.size == 0 || input.size > limit_) return;
    const bool as_rom = sizes_.count(input.size) > 0 && only_[i].empty();
    // Tile files are cut only once converted, for the sets left.
    const bool cut = !named_tiles(input) && !named_fix(input);
    if (!as_rom && !cut) return;
    std::vector<std::uint8_t> bytes;
    try {
      bytes = read_input(input, limit_);
    } catch (const SourceError& e) {
      // One broken entry of a package does not spoil the rest.
      unreadable_.emplace(i, e.what());
      return;
    }
    if (as_rom) {
      const std::uint32_t crc = crc32_of(bytes.data(), bytes.size());
      const auto [from, to] = by_crc_.equal_range(crc);
      for (auto it = from; it != to; ++it) {
        const auto [s, r] = it->second;
        if (sets_[s].roms[r].size != input.size) continue;
        proven_[s][r] = true;
        as_is_[s].try_emplace(sets_[s].roms[r].name, i);
      }
    }
    if (cut && !unplaced_sizes_.empty()) slide(i, bytes);
    if (cut && input.size >= shortest_cut_) cut_plain(i, std::move(bytes));
  }

  std::size_t cheap_score(std::size_t s) const {
    return static_cast<std::size_t>(std::count(proven_[s].begin(), proven_[s].end(), true));
  }

  // ROMs not proven but for which a file of their name and size is there:
  // worth making the set in full, as such a file may be a decrypted ROM.
  std::size_t named_score(std::size_t s) const {
    std::size_t n = 0;
    for (std::size_t r = 0; r < sets_[s].roms.size(); ++r) {
      const RomEntry& rom = sets_[s].roms[r];
      if (proven_[s][r] || rom.board()) continue;
      if (names_.count({lower(rom.name), rom.size}) > 0) ++n;
    }
    return n;
  }

  // The input that proved the most ROMs of the region, if any did; else
  // the one that did for other sets, or the one named as a program. A ROM
  // of a port that was patched is still made of it, and judged.
  std::size_t best_for(std::size_t s, const std::string& region) const {
    for (const auto* counts : {&by_region_[s], &any_set_}) {
      const auto it = counts->find(region);
      if (it == counts->end()) continue;
      std::size_t best = kNone, most = 0;
      for (const auto& [input, n] : it->second)
        if (n > most) best = input, most = n;
      if (best != kNone) return best;
    }
    if (region == "maincpu")
      for (std::size_t i = 0; i < inputs_.size(); ++i)
        if (named_program(inputs_[i]) && only_[i].empty()) return i;
    return kNone;
  }

  const std::map<std::string, std::size_t>& as_is(std::size_t s) const { return as_is_[s]; }
  const std::map<std::size_t, std::string>& unreadable() const { return unreadable_; }

  // Whether the input proved a ROM of the region for the set.
  bool proved(std::size_t s, const std::string& region, std::size_t i) const {
    const auto it = by_region_[s].find(region);
    return it != by_region_[s].end() && it->second.count(i) > 0;
  }

 private:
  bool given_region(const std::string& region) const {
    return std::any_of(given_.begin(), given_.end(),
                       [&](const SourceOption& g) { return bare_region(g.region) == region; });
  }

  // The unplaced ROMs that lie whole at some multiple of 64 KiB of the
  // input: each block's CRC32 is taken once and joined for every run.
  void slide(std::size_t i, const std::vector<std::uint8_t>& bytes) {
    const BytesView view(bytes);
    CrcIndex index(view);
    for (std::uint64_t size : unplaced_sizes_) {
      index.each({kPlainBus, kBlock, size}, [&](const Piece&, std::uint32_t crc) {
        const auto [from, to] = by_crc_.equal_range(crc);
        for (auto it = from; it != to; ++it) {
          const auto [s, r] = it->second;
          const RomEntry& rom = sets_[s].roms[r];
          if (rom.size != size || !rom.region.empty()) continue;
          proven_[s][r] = true;
          ++by_region_[s][""][i];
        }
        return false;
      });
    }
  }

  // The ROMs of every set that the input can feed, cut as each set loads
  // them. The sets that lock a region alike share one locked copy, made
  // and dropped in turn, so at most one copy is held.
  void cut_plain(std::size_t i, std::vector<std::uint8_t> bytes) {
    const Input& input = inputs_[i];
    const std::unique_ptr<Source> plain = Source::of_view(source_of(input, "", SourceKind::plain), std::move(bytes));
    for (const auto& [key, all] : groups_) {
      std::vector<const Member*> members;
      for (const Member& m : all)
        if (only_[i].empty() ? !given_region(m.region) : m.region == only_[i]) members.push_back(&m);
      if (members.empty()) continue;
      std::unique_ptr<Source> locked;
      if (!key.empty()) {
        const auto whole = *plain->bytes();
        locked = Source::of_view(source_of(input, members[0]->region, SourceKind::plain),
                                 std::vector<std::uint8_t>(whole.begin(), whole.end()));
        std::vector<std::string> notes;
        try {
          lock(*find_protection(sets_[members[0]->set].name), *locked, notes);
        } catch (const SourceError&) {
          continue;  // not a size the scheme takes: it feeds none of them
        }
      }
      const Source& view = locked ? *locked : *plain;
      std::unordered_map<std::string, std::uint32_t> crcs;  // of each cut of this view
      for (const Member* m : members) {
        for (std::size_t r : m->roms) {
          const Plan& plan = *plans_[m->set][r];
          if (!fits(view, plan)) continue;
          auto [it, added] = crcs.try_emplace(plan_key(plan), 0);
          if (added) it->second = crc_of(view, plan);
          if (it->second != *sets_[m->set].roms[r].crc) continue;
          proven_[m->set][r] = true;
          ++by_region_[m->set][m->region][i];
          ++any_set_[m->region][i];
        }
      }
    }
  }

  const std::vector<Game>& sets_;
  const std::vector<Input>& inputs_;
  const std::vector<SourceOption>& given_;
  std::vector<std::string> only_;
  std::set<std::pair<std::string, std::uint64_t>> names_;  // of the inputs, lower-case
  std::unordered_multimap<std::uint32_t, std::pair<std::size_t, std::size_t>> by_crc_;
  std::set<std::uint64_t> sizes_;
  std::set<std::uint64_t> unplaced_sizes_;
  struct Member {
    std::size_t set;
    std::string region;
    std::vector<std::size_t> roms;  // those with a plan
  };
  std::map<std::string, std::vector<Member>> groups_;    // by lock_key
  std::vector<std::vector<std::optional<Plan>>> plans_;  // of each set's ROMs in a plain file
  std::uint64_t shortest_cut_ = UINT64_MAX;              // the smallest file any of them fits
  std::uint64_t limit_ = 0;
  std::vector<std::vector<bool>> proven_;
  std::vector<std::map<std::string, std::map<std::size_t, std::size_t>>> by_region_;
  std::map<std::string, std::map<std::size_t, std::size_t>> any_set_;
  std::vector<std::map<std::string, std::size_t>> as_is_;
  std::map<std::size_t, std::string> unreadable_;
};

// The sources for one set: the given ones first, then the ROM files as
// they stand, the inputs the cheap cuts proved, and the tile files.
Candidate choose(const Game& game, std::size_t s, const Evidence& evidence, const std::vector<Input>& inputs,
                 const std::vector<SourceOption>& given) {
  Candidate c;
  c.game = &game;
  c.sources = given;
  c.limit = evidence.limit();
  c.unreadable = evidence.unreadable();
  std::set<std::string> found;
  for (const RomEntry& rom : game.roms)
    if (!rom.board() && rom.placed()) found.insert(feeding_region(game, rom));
  // The regions the cheap cuts proved first, so that the tile files are
  // chosen among the files left.
  std::vector<std::string> regions;
  for (const std::string& region : found)
    if (region != "sprites" && region != "fixed") regions.push_back(region);
  for (const char* tiles : {"fixed", "sprites"})
    if (found.count(tiles) > 0) regions.emplace_back(tiles);
  auto is_given = [&](const std::string& region) {
    return std::any_of(given.begin(), given.end(), [&](const SourceOption& g) { return bare_region(g.region) == region; });
  };
  auto use = [&](std::size_t i, SourceOption option) {
    c.sources.push_back(std::move(option));
    if (std::find(c.fed.begin(), c.fed.end(), i) == c.fed.end()) c.fed.push_back(i);
  };
  for (const auto& [rom, i] : evidence.as_is(s)) {
    SourceOption option = source_of(inputs[i], "", SourceKind::plain);
    option.rom = rom;
    use(i, option);
  }
  const Protection* protection = find_protection(game.name);
  if (regions.empty()) {
    // A DAT places nothing: its ROMs are looked for in the tile files and
    // in the other files that no ROM is as it stands.
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      const Input& in = inputs[i];
      if (in.size == 0 || in.size > evidence.limit() ||
          std::any_of(evidence.as_is(s).begin(), evidence.as_is(s).end(), [&](const auto& a) { return a.second == i; }))
        continue;
      if (named_tiles(in) && tile_sized(in) && !is_given("sprites"))
        use(i, source_of(in, "sprites", SourceKind::sprites));
      else if (named_fix(in) && fix_sized(in) && !is_given("fixed"))
        use(i, source_of(in, "fixed", SourceKind::fix));
      else if (evidence.proved(s, "", i))
        use(i, source_of(in, named_program(in) ? "maincpu" : base_name(in), SourceKind::plain));
    }
  }
  for (const std::string& region : regions) {
    if (is_given(region)) continue;
    // A region whose every ROM is a file as it stands needs no other source.
    const bool covered = std::all_of(game.roms.begin(), game.roms.end(), [&](const RomEntry& rom) {
      return rom.board() || !rom.placed() || feeding_region(game, rom) != region || evidence.as_is(s).count(rom.name);
    });
    if (covered) continue;
    std::size_t pick = kNone;
    if (region == "sprites" || region == "fixed") {
      // The fix layer of a set with encrypted sprites is the sprites' end.
      if (region == "fixed" && protection && protection->sprites != Protection::Sprites::none) continue;
      const bool sprites = region == "sprites";
      const std::uint64_t total = region_total(game, region), extent = region_extent(game, region);
      for (int pass = 0; pass < 2 && pick == kNone; ++pass)
        for (std::size_t i = 0; i < inputs.size() && pick == kNone; ++i) {
          const Input& in = inputs[i];
          const bool sized = sprites ? tile_sized(in) : fix_sized(in);
          const bool named = sprites ? named_tiles(in) : named_fix(in);
          // By size alone, only a file no other role took, of the region's size
          // or of a power of two up to MAME's slack past it.
          const bool taken = std::find(c.fed.begin(), c.fed.end(), i) != c.fed.end() || named_program(in) ||
                             (sprites ? named_fix(in) : named_tiles(in));
          const bool region_sized = in.size == total || in.size == extent ||
                                    (std::has_single_bit(in.size) && in.size >= extent && in.size <= kRegionSlack * std::bit_ceil(extent));
          const bool fits_region = !taken && region_sized;
          if (sized && (pass == 0 ? named : fits_region) && in.size <= evidence.limit())
            pick = i;
        }
    } else {
      pick = evidence.best_for(s, region);
    }
    if (pick != kNone) {
      use(pick, source_of(inputs[pick], region, kind_of(region)));
      continue;
    }
    // Files named as the set's ROMs, of their sizes, that are not the ROMs
    // as they stand: a decrypted set's, laid out and locked again.
    if (!locks_region(protection, region)) continue;
    SourceOption composed{region, "", kind_of(region)};
    for (const RomEntry& rom : game.roms) {
      if (rom.board() || !rom.placed() || feeding_region(game, rom) != region) continue;
      for (std::size_t i = 0; i < inputs.size(); ++i)
        if (inputs[i].size == rom.size && base_name(inputs[i]) == lower(rom.name) &&
            std::none_of(composed.parts.begin(), composed.parts.end(),
                         [&](const SourceOption& p) { return p.rom == rom.name; })) {
          SourceOption part = source_of(inputs[i], region, SourceKind::plain);
          part.rom = rom.name;
          composed.path += (composed.path.empty() ? "" : ", ") + part.path;
          composed.parts.push_back(std::move(part));
          if (std::find(c.fed.begin(), c.fed.end(), i) == c.fed.end()) c.fed.push_back(i);
        }
    }
    if (!composed.parts.empty()) c.sources.push_back(std::move(composed));
  }
  return c;
}

void make(Candidate& c) {
  c.made = assemble(*c.game, c.sources, c.split, load_source,
                    [](const RomEntry&, const View& view, const Plan& plan) { return digest_of(view, plan); });
  count_proof(*c.game, c.made.verdicts, c.split, c.proven, c.total);
}

}  // namespace

std::string base_name(const Input& input) {
  const std::string& name = input.entry.empty() ? input.path : input.entry;
  const std::size_t slash = name.find_last_of("/\\");
  return lower(slash == std::string::npos ? name : name.substr(slash + 1));
}

bool named_tiles(const Input& input) { return base_name(input).ends_with("game_tiles"); }
bool named_fix(const Input& input) { return base_name(input).ends_with("game_sfix"); }
bool named_program(const Input& input) { return base_name(input).ends_with("game_m68k"); }
bool tile_sized(const Input& input) { return input.size > 0 && input.size % sprites::kTileBytes == 0; }
bool fix_sized(const Input& input) { return input.size > 0 && input.size % swaps::kFixTileBytes == 0; }

// The ROMs whose bytes count for a set's proof: each name once, with
// checksums, the set's own to build, and not one that no port could match.
std::vector<std::size_t> counted(const Game& game, const std::vector<Verdict>& verdicts, bool split) {
  std::vector<std::size_t> roms;
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < game.roms.size(); ++i) {
    const RomEntry& rom = game.roms[i];
    if (settled_by_list(game, rom, split) || !rom.crc || verdicts[i].unprovable || !seen.insert(rom.name).second)
      continue;
    roms.push_back(i);
  }
  return roms;
}

void count_proof(const Game& game, const std::vector<Verdict>& verdicts, bool split, std::size_t& proven,
                 std::size_t& total) {
  const std::vector<std::size_t> roms = counted(game, verdicts, split);
  total = roms.size();
  proven = static_cast<std::size_t>(
      std::count_if(roms.begin(), roms.end(), [&](std::size_t i) { return verdicts[i].word == Word::ok; }));
}

std::vector<Candidate> identify(const std::vector<Game>& sets, const std::vector<Input>& inputs,
                                const std::vector<SourceOption>& given, bool split) {
  // The sources the user gave a region narrow the sets too, for that region only.
  std::vector<Input> all = inputs;
  std::vector<std::string> only(inputs.size());
  std::set<std::uint64_t> tile_sizes;
  for (const Input& in : inputs)
    if (tile_sized(in)) tile_sizes.insert(in.size);
  for (const SourceOption& g : given) {
    if (!g.package.empty()) continue;
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(g.path, ec);
    if (ec) continue;
    if (g.kind == SourceKind::sprites) tile_sizes.insert(size);
    if (g.kind != SourceKind::plain) continue;
    all.push_back({g.path, g.path, "", size});
    only.push_back(bare_region(g.region));
  }
  Evidence evidence(sets, all, given, only);
  for (std::size_t i = 0; i < all.size(); ++i) evidence.look_at(i);
  std::vector<std::size_t> scores(sets.size());
  std::size_t most = 0;
  for (std::size_t s = 0; s < sets.size(); ++s) {
    scores[s] = evidence.cheap_score(s) + evidence.named_score(s);
    most = std::max(most, scores[s]);
  }
  std::vector<std::size_t> left;
  for (std::size_t s = 0; s < sets.size(); ++s)
    if (most > 0 ? scores[s] + 1 >= most && scores[s] > 0 : true) left.push_back(s);
  if (most == 0) {
    // Only tiles to go by: the sets whose sprites are the size of a tile file.
    std::erase_if(left, [&](std::size_t s) {
      return tile_sizes.count(region_total(sets[s], "sprites")) == 0 &&
             tile_sizes.count(region_extent(sets[s], "sprites")) == 0;
    });
  }
  std::stable_sort(left.begin(), left.end(), [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
  if (left.size() > kMostMade) left.resize(kMostMade);
  std::vector<Candidate> ranked;
  for (std::size_t s : left) {
    Candidate c = choose(sets[s], s, evidence, inputs, given);
    c.split = split;
    make(c);
    if (c.proven > 0) ranked.push_back(std::move(c));
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Candidate& a, const Candidate& b) {
    if (a.whole() != b.whole()) return a.whole();
    if (a.proven != b.proven) return a.proven > b.proven;
    return a.total - a.proven < b.total - b.proven;
  });
  return ranked;
}

Candidate roles_for(const Game& game, const std::vector<Input>& inputs, const std::vector<SourceOption>& given) {
  const std::vector<Game> one{game};
  Evidence evidence(one, inputs, given);
  for (std::size_t i = 0; i < inputs.size(); ++i) evidence.look_at(i);
  Candidate c = choose(one[0], 0, evidence, inputs, given);
  c.game = &game;
  return c;
}

bool settled(const std::vector<Candidate>& ranked) {
  // Of two sets wholly proven, the one that proves more ROMs explains the
  // files better: the other's are among them.
  return !ranked.empty() && ranked[0].whole() &&
         (ranked.size() == 1 || !ranked[1].whole() || ranked[1].proven < ranked[0].proven);
}

}  // namespace neo::rom

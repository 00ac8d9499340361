// SPDX-License-Identifier: MIT
#include "identify/evidence.hpp"

#include <algorithm>
#include <bit>
#include <memory>

#include "base/checksums.hpp"
#include "base/texts.hpp"
#include "base/regions.hpp"
#include "cuts/crc_index.hpp"
#include "lanes.hpp"
#include "identify/names.hpp"
#include "identify/set_facts.hpp"
#include "planning/load_rules.hpp"
#include "planning/planner.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 16;
constexpr std::uint64_t kRegionSlack = 4;
// Two locked copies at once stay within what one large region's copy costs.
constexpr std::size_t kTwoCopiesUpTo = std::size_t{32} << 20;

}  // namespace

Evidence::Evidence(const std::vector<Game>& sets, const std::vector<Input>& inputs,
                   const std::vector<SourceOption>& given, std::vector<std::string> only)
    : sets_(sets), inputs_(inputs), given_(given), only_(std::move(only)), of_(sets.size()) {
  only_.resize(inputs.size());
  for (const Input& in : inputs) names_.emplace(base_name(in), in.size);
  for (std::size_t s = 0; s < sets.size(); ++s) index(s);
  limit_ = read_limit(sets);
}

std::uint64_t read_limit(const std::vector<Game>& sets) {
  std::uint64_t largest = 0;
  for (const Game& game : sets) {
    std::uint64_t unplaced = 0;  // a file of a DAT's set can hold all of them
    for (const RomEntry& rom : game.roms) {
      if (!rom.board() && !rom.placed()) unplaced += rom.size;
      if (!rom.board() && rom.crc) largest = std::max(largest, rom.size);
    }
    for (const std::string& region : placed_regions(game))
      largest = std::max({largest, region_total(game, region), region_extent(game, region)});
    largest = std::max(largest, unplaced);
  }
  return largest == 0 ? 0 : kRegionSlack * std::bit_ceil(largest);
}

// The set's ROMs by CRC32 and size.
void Evidence::index(std::size_t s) {
  const Game& game = sets_[s];
  of_[s].proven.assign(game.roms.size(), false);
  for (std::size_t r = 0; r < game.roms.size(); ++r) {
    const RomEntry& rom = game.roms[r];
    if (rom.board() || !rom.crc) continue;
    by_crc_.emplace(*rom.crc, std::make_pair(s, r));
    sizes_.insert(rom.size);
    // A DAT places nothing: its ROMs are looked for at every 64 KiB of a file.
    if (rom.region.empty() && rom.size >= kBlock && rom.size % kBlock == 0) unplaced_sizes_.insert(rom.size);
  }
  plan_cuts(s, placed_regions(game));
  plan_rule_cuts(s);
}

// A DAT places nothing, but MAME's loading rules place a ROM by its set's
// and its own name (a P1 with its halves swapped): cut as the rule cuts.
void Evidence::plan_rule_cuts(std::size_t s) {
  const Game& game = sets_[s];
  std::map<std::string, Member> members;
  for (std::size_t r = 0; r < game.roms.size(); ++r) {
    const RomEntry& rom = game.roms[r];
    if (rom.board() || rom.placed() || !rom.crc) continue;
    const LoadRule* rule = find_load_rule(game.name, rom.name, rom.crc);
    if (rule == nullptr) continue;
    const std::string region(rule->region);
    if (region == region::kSprites || region == region::kFixed) continue;
    std::string note;
    auto plan = loading_plan(game, rom, region, SourceKind::plain, note);
    if (!plan || plan->has_filled()) continue;
    shortest_cut_ = std::min(shortest_cut_, plan->end());
    of_[s].cuts[r] = std::move(plan);
    members.try_emplace(region, Member{s, region, {}}).first->second.roms.push_back(r);
  }
  for (auto& [region, member] : members)
    groups_[lock_key(find_protection(game.name), region)].push_back(std::move(member));
}

// Each ROM's cut of a plain file is the same whatever the file: planned
// once, and grouped by how the set locks the region.
void Evidence::plan_cuts(std::size_t s, const std::set<std::string>& regions) {
  const Game& game = sets_[s];
  of_[s].cuts.resize(game.roms.size());
  for (const std::string& region : regions) {
    if (region == region::kSprites || region == region::kFixed) continue;
    Member member{s, region, {}};
    for (std::size_t r = 0; r < game.roms.size(); ++r) {
      const RomEntry& rom = game.roms[r];
      if (rom.board() || !rom.placed() || !rom.crc || feeding_region(game, rom) != region) continue;
      std::string note;
      auto plan = loading_plan(game, rom, region, SourceKind::plain, note);
      if (!plan || plan->has_filled()) continue;
      shortest_cut_ = std::min(shortest_cut_, plan->end());
      of_[s].cuts[r] = std::move(plan);
      member.roms.push_back(r);
    }
    if (!member.roms.empty()) groups_[lock_key(find_protection(game.name), region)].push_back(std::move(member));
  }
}

void Evidence::look_at(std::size_t i) {
  const Input& input = inputs_[i];
  if (input.package) {
    unreadable_.emplace(i, txt::kNestedPackage);
    return;
  }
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
  if (as_rom) match_whole(i, bytes);
  if (cut && !unplaced_sizes_.empty()) slide(i, bytes);
  if (cut && input.size >= shortest_cut_) cut_plain(i, std::move(bytes));
}

// The ROMs the input is as it stands. Both checksums are taken: such a
// file is then never read again.
void Evidence::match_whole(std::size_t i, const std::vector<std::uint8_t>& bytes) {
  const Digest digest = digest_of(bytes.data(), bytes.size());
  known_.emplace(digest_key(inputs_[i]), digest);
  const auto [from, to] = by_crc_.equal_range(digest.crc);
  for (auto it = from; it != to; ++it) {
    const auto [s, r] = it->second;
    if (sets_[s].roms[r].size != inputs_[i].size) continue;
    of_[s].proven[r] = true;
    of_[s].as_is.try_emplace(sets_[s].roms[r].name, i);
  }
}

// The unplaced ROMs that lie whole at some multiple of 64 KiB of the
// input: each block's CRC32 is taken once and joined for every run.
void Evidence::slide(std::size_t i, const std::vector<std::uint8_t>& bytes) {
  const BytesView view(bytes);
  CrcIndex index(view);
  for (std::uint64_t size : unplaced_sizes_) {
    index.each({kPlainBus, kBlock, size}, [&](const Piece&, std::uint32_t crc) {
      const auto [from, to] = by_crc_.equal_range(crc);
      for (auto it = from; it != to; ++it) {
        const auto [s, r] = it->second;
        const RomEntry& rom = sets_[s].roms[r];
        if (rom.size != size || !rom.region.empty()) continue;
        of_[s].proven[r] = true;
        ++of_[s].by_region[""][i];
      }
      return false;
    });
  }
}

bool Evidence::given_region(const std::string& region) const {
  return std::any_of(given_.begin(), given_.end(),
                     [&](const SourceOption& g) { return bare_region(g.region) == region; });
}

// The ROMs of every set that the input can feed, cut as each set loads
// them. The sets that lock a region alike share one locked copy; the
// groups lock theirs two at once while a copy is small, else in turn.
void Evidence::cut_plain(std::size_t i, std::vector<std::uint8_t> bytes) {
  const Input& input = inputs_[i];
  const std::unique_ptr<Source> plain = Source::of_view(source_of(input, "", SourceKind::plain), std::move(bytes));
  std::vector<std::vector<const Member*>> locked;
  for (const auto& [key, all] : groups_) {
    std::vector<const Member*> members;
    for (const Member& m : all)
      if (only_[i].empty() ? !given_region(m.region) : m.region == only_[i]) members.push_back(&m);
    if (members.empty()) continue;
    if (key.empty())
      record(i, hits(*plain, members));
    else
      locked.push_back(std::move(members));
  }
  const auto whole = *plain->bytes();
  std::vector<Hits> found(locked.size());
  run_on_lanes(locked.size(), whole.size() <= kTwoCopiesUpTo ? 2 : 1, [&](std::size_t g) {
    std::unique_ptr<Source> copy;
    std::vector<std::string> notes;
    try {
      copy = locked_copy(*find_protection(sets_[locked[g][0]->set].name),
                         source_of(input, locked[g][0]->region, SourceKind::plain), whole, notes);
    } catch (const SourceError&) {
      return;  // not a size the scheme takes: it feeds none of them
    }
    found[g] = hits(*copy, locked[g]);
  });
  for (const Hits& h : found) record(i, h);
}

Evidence::Hits Evidence::hits(const View& view, const std::vector<const Member*>& members) const {
  Hits hits;
  std::unordered_map<std::string, std::uint32_t> crcs;  // of each cut of this view
  for (const Member* m : members)
    for (std::size_t r : m->roms) {
      const Plan& plan = *of_[m->set].cuts[r];
      if (!fits(view, plan)) continue;
      auto [it, added] = crcs.try_emplace(plan_key(plan), 0);
      if (added) it->second = crc_of(view, plan);
      if (it->second == *sets_[m->set].roms[r].crc) hits.emplace_back(m, r);
    }
  return hits;
}

void Evidence::record(std::size_t i, const Hits& hits) {
  for (const auto& [m, r] : hits) {
    of_[m->set].proven[r] = true;
    ++of_[m->set].by_region[m->region][i];
    ++any_set_[m->region][i];
  }
}

std::size_t Evidence::cheap_score(std::size_t s) const {
  return static_cast<std::size_t>(std::count(of_[s].proven.begin(), of_[s].proven.end(), true));
}

std::set<std::size_t> Evidence::provers(std::size_t s) const {
  std::set<std::size_t> inputs;
  for (const auto& [region, counts] : of_[s].by_region)
    for (const auto& [i, n] : counts)
      if (n > 0) inputs.insert(i);
  for (const auto& [rom, i] : of_[s].as_is) inputs.insert(i);
  return inputs;
}

std::size_t Evidence::named_score(std::size_t s) const {
  std::size_t n = 0;
  for (std::size_t r = 0; r < sets_[s].roms.size(); ++r) {
    const RomEntry& rom = sets_[s].roms[r];
    if (of_[s].proven[r] || rom.board()) continue;
    if (names_.count({lower(rom.name), rom.size}) > 0) ++n;
  }
  return n;
}

std::size_t Evidence::best_for(std::size_t s, const std::string& region) const {
  for (const auto* counts : {&of_[s].by_region, &any_set_}) {
    const auto it = counts->find(region);
    if (it == counts->end()) continue;
    std::size_t best = kNoInput, most = 0;
    for (const auto& [input, n] : it->second)
      if (n > most) best = input, most = n;
    if (best != kNoInput) return best;
  }
  if (region == region::kMainCpu)
    for (std::size_t i = 0; i < inputs_.size(); ++i)
      if (named_program(inputs_[i]) && only_[i].empty() && inputs_[i].size <= limit_) return i;
  return kNoInput;
}

std::optional<std::string> Evidence::region_proved(std::size_t s, std::size_t i) const {
  for (const auto& [region, counts] : of_[s].by_region)
    if (!region.empty() && counts.count(i) > 0) return region;
  return std::nullopt;
}

bool Evidence::proved(std::size_t s, const std::string& region, std::size_t i) const {
  const auto it = of_[s].by_region.find(region);
  return it != of_[s].by_region.end() && it->second.count(i) > 0;
}

}  // namespace neo::rom

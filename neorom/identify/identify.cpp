// SPDX-License-Identifier: MIT
#include "identify/identify.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "base/regions.hpp"
#include "file_path.hpp"
#include "identify/evidence.hpp"
#include "identify/names.hpp"
#include "identify/roles.hpp"
#include "identify/set_facts.hpp"
#include "base/texts.hpp"
#include "console.hpp"
#include "progress.hpp"

namespace neo::rom {

namespace {

// Sets made in full after the cheap cuts: a parent, its clones and a few close ones.
constexpr std::size_t kMostMade = 8;

void make(Candidate& c, const KnownDigests& known) {
  const auto load = [&c](const SourceOption& option) { return load_source(option, c.limit); };
  c.made = plan_set(*c.game, c.sources, c.split, load, &known);
  count_proof(*c.game, c.made.verdicts, c.split, c.proven, c.total);
}

// The sets worth making in full: those the cheap cuts proved most of, by
// at most one ROM less than the best proven by the same files, a few of
// those at most; with nothing proven, the sets whose sprites are the size
// of a tile file. Many ports give as many bests.
std::vector<std::size_t> narrowed(const std::vector<Game>& sets, const Evidence& evidence,
                                  const std::set<std::uint64_t>& tile_sizes) {
  std::vector<std::size_t> scores(sets.size());
  std::vector<std::set<std::size_t>> provers(sets.size());
  std::map<std::size_t, std::size_t> best;  // by input: the most any set it proved scored
  std::size_t most = 0;
  for (std::size_t s = 0; s < sets.size(); ++s) {
    scores[s] = evidence.cheap_score(s) + evidence.named_score(s);
    most = std::max(most, scores[s]);
    provers[s] = evidence.provers(s);
    for (std::size_t i : provers[s]) best[i] = std::max(best[i], scores[s]);
  }
  // The input of the set's best group: the one whose best set scored most.
  std::vector<std::size_t> lead(sets.size(), kNoInput);
  std::vector<std::size_t> left;
  for (std::size_t s = 0; s < sets.size(); ++s) {
    if (most == 0) {
      left.push_back(s);
      continue;
    }
    if (scores[s] == 0) continue;
    for (std::size_t i : provers[s])
      if (scores[s] + 1 >= best[i] && (lead[s] == kNoInput || best[i] > best[lead[s]])) lead[s] = i;
    // Named files alone: held to the best of all.
    if (lead[s] != kNoInput || scores[s] + 1 >= most) left.push_back(s);
  }
  if (most == 0) {
    // Only tiles to go by: the sets whose sprites are the size of a tile file.
    std::erase_if(left, [&](std::size_t s) {
      const std::string sprites(region::kSprites);
      return tile_sizes.count(region_total(sets[s], sprites)) == 0 &&
             tile_sizes.count(region_extent(sets[s], sprites)) == 0;
    });
  }
  std::stable_sort(left.begin(), left.end(), [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
  std::map<std::size_t, std::size_t> made;  // by lead
  std::erase_if(left, [&](std::size_t s) { return ++made[lead[s]] > kMostMade; });
  return left;
}

}  // namespace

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
                                const std::vector<SourceOption>& given, bool split, KnownDigests* known) {
  // The sources the user gave a region narrow the sets too, for that region only.
  std::vector<Input> all = inputs;
  std::vector<std::string> only(inputs.size());
  std::set<std::uint64_t> tile_sizes;
  for (const Input& in : inputs)
    if (tile_sized(in)) tile_sizes.insert(in.size);
  for (const SourceOption& g : given) {
    if (!g.package.empty()) continue;
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(file_path(g.path), ec);
    if (ec) continue;
    if (g.kind == SourceKind::sprites) tile_sizes.insert(size);
    if (g.kind != SourceKind::plain) continue;
    all.push_back({g.path, g.path, "", size});
    only.push_back(bare_region(g.region));
  }
  Evidence evidence(sets, all, given, only);
  progress::step(neorom_text::kProgressLooking);
  for (std::size_t i = 0; i < all.size(); ++i) {
    evidence.look_at(i);
    progress::advance(i + 1, all.size());
  }
  if (known) *known = evidence.known();
  const std::vector<std::size_t> left = narrowed(sets, evidence, tile_sizes);
  std::vector<Candidate> ranked;
  for (std::size_t s : left) {
    Candidate c = choose(sets[s], s, evidence, inputs, given);
    c.split = split;
    make(c, evidence.known());
    if (c.proven > 0) ranked.push_back(std::move(c));
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Candidate& a, const Candidate& b) {
    if (a.whole() != b.whole()) return a.whole();
    if (a.whole() && variant_set(*a.game) != variant_set(*b.game)) return !variant_set(*a.game);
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

std::vector<ProvenSet> every_proven(const std::vector<Candidate>& ranked) {
  std::vector<ProvenSet> proven;
  std::set<std::size_t> taken;
  for (std::size_t k = 0; k < ranked.size() && ranked[k].whole(); ++k) {
    const Candidate& c = ranked[k];
    const bool fresh = std::any_of(c.fed.begin(), c.fed.end(), [&](std::size_t i) { return taken.count(i) == 0; });
    // Sets fed by the given sources alone: the first is the one.
    if (fresh || (c.fed.empty() && proven.empty())) {
      proven.push_back({k, {}, {}});
      taken.insert(c.fed.begin(), c.fed.end());
      continue;
    }
    const auto shares = [&](const ProvenSet& p) {
      const std::vector<std::size_t>& fed = ranked[p.best].fed;
      return c.fed.empty() ? fed.empty() : std::find(fed.begin(), fed.end(), c.fed[0]) != fed.end();
    };
    const auto p = std::find_if(proven.begin(), proven.end(), shares);
    if (p == proven.end()) continue;
    if (variant_set(*c.game) && !variant_set(*ranked[p->best].game))
      p->variants.push_back(k);
    else if (ranked[p->best].proven == c.proven)
      p->alike.push_back(k);
  }
  return proven;
}

bool settled(const std::vector<Candidate>& ranked) {
  // Of two sets wholly proven, the one that proves more ROMs explains the
  // files better: the other's are among them. A release wins over a hack
  // or a decrypted set, which is named beside it.
  return !ranked.empty() && ranked[0].whole() &&
         (ranked.size() == 1 || !ranked[1].whole() || ranked[1].proven < ranked[0].proven ||
          (!variant_set(*ranked[0].game) && variant_set(*ranked[1].game)));
}

}  // namespace neo::rom

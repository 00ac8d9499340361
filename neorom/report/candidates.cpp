// SPDX-License-Identifier: MIT
#include "report/candidates.hpp"

#include <algorithm>
#include <set>

#include "base/texts.hpp"
#include "containers/container.hpp"
#include "identify/names.hpp"
#include "console.hpp"
#include "file_path.hpp"
#include "printed.hpp"
#include "program_error.hpp"
#include "protection/protection.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// Close sets whose lacks are shown under a partial best, and lacks named for each.
constexpr std::size_t kCloseShown = 5;
constexpr std::size_t kLacksShown = 8;
constexpr std::size_t kListed = 10;
// Files that fed nothing named one by one, past which they are counted.
constexpr std::size_t kIdleNamed = 4;

std::string parent_text(const Game& game) {
  return game.cloneof.empty() ? std::string(txt::kParentSet) : fill(txt::kCloneOf, {game.cloneof});
}

}  // namespace

std::vector<std::string> source_lines(const Candidate& c) {
  std::vector<std::string> lines;
  const Game& game = *c.game;
  const Protection* protection = find_protection(game.name);
  for (const SourceOption& option : c.sources) {
    if (!option.rom.empty()) {
      lines.push_back(fill(txt::kFedAsItStands, {printable(option.path), option.rom}));
      continue;
    }
    // How the region's ROMs were cut, where that was not as listed.
    std::set<std::string> hows;
    if (locks_region(protection, bare_region(option.region)))
      hows.insert(describe_lock(*protection, bare_region(option.region)));
    for (std::size_t i = 0; i < game.roms.size(); ++i) {
      const RomEntry& rom = game.roms[i];
      if (rom.board() || !rom.placed() || !region_matches(source_region(protection, rom.region), option.region)) continue;
      const Verdict& v = c.made.verdicts.empty() ? Verdict{} : c.made.verdicts[i];
      if (v.word == Word::ok && !v.reason.empty()) hows.insert(v.reason);
    }
    std::string how;
    for (const std::string& h : hows) how += (how.empty() ? "" : "; ") + h;
    lines.push_back(how.empty() ? fill(txt::kFed, {printable(option.path), bare_region(option.region)})
                                : fill(txt::kFedHow, {printable(option.path), bare_region(option.region), how}));
  }
  return lines;
}

void unfed_lines(const Candidate& c, const std::vector<Input>& inputs, const std::vector<std::size_t>& fed,
                 bool every_file, std::vector<std::string>& lines) {
  std::vector<std::size_t> idle;
  for (std::size_t i = 0; i < inputs.size(); ++i)
    if (std::find(fed.begin(), fed.end(), i) == fed.end()) idle.push_back(i);
  std::map<std::size_t, std::string> why = c.unreadable;
  for (std::size_t i : idle) {
    const Input& in = inputs[i];
    // Why, where the file is not what its name or size could be.
    const char* reason = c.limit > 0 && in.size > c.limit        ? txt::kNotReadLarger
                         : named_tiles(in) && !tile_sized(in) ? txt::kNotWholeTiles
                         : named_fix(in) && !fix_sized(in)    ? txt::kNotWholeFixTiles
                                                              : nullptr;
    if (reason != nullptr) why.try_emplace(i, reason);
  }
  idle_lines(inputs, idle, why, every_file, lines);
}

std::vector<std::string> fed_lines(const Candidate& c, const std::vector<Input>& inputs, bool every_file) {
  std::vector<std::string> lines = source_lines(c);
  unfed_lines(c, inputs, c.fed, every_file, lines);
  return lines;
}

void idle_lines(const std::vector<Input>& inputs, const std::vector<std::size_t>& idle,
                const std::map<std::size_t, std::string>& why, bool every_file, std::vector<std::string>& lines) {
  // A package of hundreds of files would bury the report: past a few, the
  // files without a reason are counted by the package or folder they are in.
  const std::size_t plain = static_cast<std::size_t>(
      std::count_if(idle.begin(), idle.end(), [&](std::size_t i) { return why.count(i) == 0 && !inputs[i].package; }));
  const bool each = every_file || plain <= kIdleNamed;
  std::vector<std::pair<std::string, std::size_t>> groups;  // in the order first met
  for (std::size_t i : idle) {
    const Input& in = inputs[i];
    if (const auto it = why.find(i); it != why.end()) {
      lines.push_back(fill(txt::kFedNothingWhy, {in.label, decimal(in.size), it->second}));
    } else if (in.package) {
      lines.push_back(fill(txt::kFedNothingWhy, {in.label, decimal(in.size), txt::kNestedPackage}));
    } else if (each) {
      lines.push_back(fill(txt::kFedNothing, {in.label, decimal(in.size)}));
    } else {
      const std::string group = in.entry.empty() ? path_text(file_path(in.path).parent_path()) : in.path;
      auto g = std::find_if(groups.begin(), groups.end(), [&](const auto& x) { return x.first == group; });
      if (g == groups.end()) g = groups.insert(groups.end(), {group, 0});
      ++g->second;
    }
  }
  for (const auto& [group, n] : groups)
    lines.push_back(fill(txt::kOthersFedNothing, {decimal(n), printable(group.empty() ? "." : group)}));
}

void print_candidates(std::FILE* out, const std::vector<Candidate>& ranked, const std::vector<Input>& inputs,
                      bool every_file) {
  // Many ports give many sets: each one's files named under it, and the
  // files that fed none of them under the first.
  const std::vector<ProvenSet> proven = every_proven(ranked);
  std::vector<std::size_t> fed_any;
  for (const ProvenSet& p : proven) fed_any.insert(fed_any.end(), ranked[p.best].fed.begin(), ranked[p.best].fed.end());
  for (std::size_t k = 0; k < ranked.size() && k < kListed; ++k) {
    const Candidate& c = ranked[k];
    say(out, txt::kCandidate,
        {c.game->name, decimal(c.proven), decimal(c.total), parent_text(*c.game), c.game->description});
    const bool picked = std::any_of(proven.begin(), proven.end(), [&](const ProvenSet& p) { return p.best == k; });
    if (k == 0 || picked) {
      std::vector<std::string> lines = source_lines(c);
      if (k == 0) unfed_lines(c, inputs, proven.empty() ? c.fed : fed_any, every_file, lines);
      for (const std::string& line : lines) say(out, txt::kIndented, {line});
    }
    if (ranked[0].whole() || k >= kCloseShown) continue;
    std::string lacks;
    std::size_t named = 0;
    for (std::size_t i : counted(*c.game, c.made.verdicts, c.split)) {
      const Verdict& v = c.made.verdicts[i];
      if (v.word == Word::ok) continue;
      if (named++ == kLacksShown) {
        lacks += ", ...";
        break;
      }
      lacks += (lacks.empty() ? "" : ", ") + c.game->roms[i].name + " (" + word_text(v.word) + ")";
    }
    say(out, txt::kLacks, {lacks});
  }
  if (ranked.size() > kListed) say(out, txt::kMoreCandidates, {decimal(ranked.size() - kListed)});
  // Sets whose cartridges hold the same bytes: only a name tells them apart.
  for (const ProvenSet& p : proven) {
    if (p.alike.empty()) continue;
    std::string alike = ranked[p.best].game->name;
    for (std::size_t k : p.alike) alike += ", " + ranked[k].game->name;
    say(out, txt::kAlike, {alike});
  }
}

Candidate the_one(const std::vector<Candidate>& ranked, const std::vector<Input>& inputs, const std::string& list,
                  std::FILE* out, bool every_file) {
  if (!settled(ranked)) {
    print_candidates(out, ranked, inputs, every_file);
    throw failure(fill(ranked.empty() ? txt::kNothingProven : txt::kNotSettled, {list}));
  }
  say(out, txt::kIdentified, {ranked[0].game->name, ranked[0].game->description});
  // Not chosen in silence: a hack or decrypted set the files prove as well.
  for (std::size_t k = 1; k < ranked.size() && ranked[k].whole(); ++k)
    say(out, txt::kAlsoProven, {ranked[k].game->name, ranked[k].game->description, ranked[k].game->name});
  return ranked[0];
}

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "set/assemble.hpp"

#include <algorithm>
#include <set>
#include <string_view>

#include "base/texts.hpp"
#include "console.hpp"
#include "planning/planner.hpp"
#include "printed.hpp"
#include "progress.hpp"
#include "set/checks.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// One piece from offset 0 over all `size` bytes: the ROM is the view as it stands.
Plan whole(std::uint64_t size) { return Plan{{Piece{0, size}}}; }

// Which source feeds which ROM, decided before any is loaded.
struct Routes {
  std::vector<std::vector<std::size_t>> placed;  // for each source, the ROMs it feeds
  std::vector<std::size_t> unplaced;             // ROMs the list does not place (a DAT's)
  std::vector<std::size_t> sourceless;           // placed ROMs that no source feeds
};

// Verdicts are filled here only for entries the list settles. Every other first entry of a name
// lands in exactly one of the three lists, and later entries of a name are skipped. It throws
// before any routing when a region source names a region that is made of another.
Routes route(const Game& game, const Protection* protection, std::span<const SourceOption> sources, bool split,
             std::vector<Verdict>& verdicts) {
  Routes routes;
  routes.placed.resize(sources.size());
  // A region the list names but neorom makes of another: said, never dropped.
  for (const SourceOption& s : sources) {
    const std::string made_of = source_region(protection, s.region);
    // Only region sources are checked, since a ROM file as it stands names no region to compare.
    if (s.rom.empty() && bare_region(made_of) != bare_region(s.region))
      throw SourceError(fill(txt::kRegionMadeOf, {s.region, s.path, bare_region(made_of)}));
  }
  std::set<std::string_view> seen;  // the first entry of each name is made
  for (std::size_t i = 0; i < game.roms.size(); ++i) {
    const RomEntry& rom = game.roms[i];
    if (auto settled = settled_by_list(game, rom, split)) {
      verdicts[i] = *settled;
      continue;
    }
    // Only the first entry of a name is routed, so a ROM listed twice is made once.
    if (!seen.insert(rom.name).second) continue;
    auto feeds = [&](const SourceOption& s) {
      return s.rom.empty() && region_matches(source_region(protection, rom.region), s.region);
    };
    // A ROM file as it stands wins over a region's source.
    auto source = std::find_if(sources.begin(), sources.end(), [&](const SourceOption& s) { return s.rom == rom.name; });
    // A ROM the list does not place is met only by a ROM file of its name. Otherwise it waits to
    // be searched for in the region sources.
    if (source == sources.end() && !rom.placed()) {
      routes.unplaced.push_back(i);
      continue;
    }
    // Otherwise the first region source whose region matches the one this ROM is made of is taken,
    // and a later source of the same region is never used for it.
    if (source == sources.end()) source = std::find_if(sources.begin(), sources.end(), feeds);
    if (source == sources.end())
      routes.sourceless.push_back(i);
    else
      routes.placed[static_cast<std::size_t>(source - sources.begin())].push_back(i);
  }
  return routes;
}

// Plans the set source by source, one in memory at a time.
class SetPlanner {
 public:
  // The game, the loader and the writer are kept by reference, so they must outlive run().
  // plan_set and assemble build and run the planner in one expression, so even a temporary empty
  // writer lives long enough.
  SetPlanner(const Game& game, std::span<const SourceOption> sources, const SourceLoader& load, const RomWriter& write,
             const KnownDigests* known = nullptr)
      : game_(game), protection_(find_protection(game.name)), load_(load), write_(write), known_(known) {
    plan_.sources.assign(sources.begin(), sources.end());
    plan_.roms.resize(game.roms.size());
    plan_.verdicts.resize(game.roms.size());
  }

  // Routing must come before any planning. ROMs still unplaced after every source was searched
  // become unbuilt, and overlaps and shared names are settled last, over every verdict. plan_ is
  // moved out, so a planner runs once.
  SetPlan run(bool split) {
    progress::step(fill(txt::kProgressMaking, {game_.name}));
    note_unknown_protection(game_, protection_, plan_.notes);
    note_no_sha1(game_, plan_.notes);
    Routes routes = route(game_, protection_, plan_.sources, split, plan_.verdicts);
    for (std::size_t i : routes.sourceless) plan_sourceless(i);
    for (std::size_t s = 0; s < plan_.sources.size(); ++s) plan_source(s, routes);
    if (!fix_of_sprites_.empty()) check_fix(plan_.sources, fix_of_sprites_, load_, plan_.notes);
    for (std::size_t i : routes.unplaced) plan_.verdicts[i] = {Word::unbuilt, std::nullopt, txt::kWhyNotFound};
    name_overlaps(game_, plan_.verdicts);
    share_names(game_, split, plan_.verdicts);
    return std::move(plan_);
  }

 private:
  // Records how the ROM is made and makes it: hashed, and written when asked.
  Digest make(std::size_t i, std::optional<std::size_t> source, const View& view, const Plan& plan) {
    RomPlan& made = plan_.roms[i];
    made.source = source;
    made.plan = plan;
    // With a writer, the bytes are written and hashed in one pass; without one, they are only
    // hashed.
    made.digest = write_ ? write_(game_.roms[i], view, plan) : digest_of(view, plan);
    // Progress reports the ROM's position in the list, not how many ROMs have been made so far.
    progress::advance(i + 1, game_.roms.size());
    return *made.digest;
  }

  // Bytes of its own: a ROM restored where a protection lost some of them.
  Digest make_own(std::size_t i, std::vector<std::uint8_t> bytes) {
    RomPlan& made = plan_.roms[i];
    made.bytes = std::move(bytes);
    const BytesView view(made.bytes);
    // No source is recorded, which is how write_set knows to write this ROM from its own bytes.
    return make(i, std::nullopt, view, whole(made.bytes.size()));
  }

  // A ROM MAME overwrites whole needs no source: no byte of it is kept.
  void plan_sourceless(std::size_t i) {
    const RomEntry& rom = game_.roms[i];
    const BytesView nothing({});
    std::string note;
    const auto plan = loading_plan(game_, rom, bare_region(rom.region), SourceKind::plain, note);
    // An empty plan would pass all_of, hence the separate emptiness check: only a plan whose
    // pieces are all filled is made from no bytes.
    if (plan && !plan->pieces.empty() &&
        std::all_of(plan->pieces.begin(), plan->pieces.end(), [](const Piece& p) { return p.filled; }))
      plan_.verdicts[i] = partly_kept(rom, *plan, make(i, std::nullopt, nothing, *plan));
    else
      plan_.verdicts[i] = {Word::unbuilt, std::nullopt, fill(txt::kWhyNoSource, {rom.region})};
  }

  void plan_source(std::size_t s, Routes& routes) {
    const std::vector<std::size_t>& placed = routes.placed[s];
    const SourceOption& option = plan_.sources[s];
    // A source with nothing placed is still loaded while unplaced ROMs remain to be searched for,
    // unless it is a ROM file, which is never searched.
    if (placed.empty() && (routes.unplaced.empty() || !option.rom.empty())) return;
    if (!option.rom.empty() && plan_known(s, placed)) return;
    Prepared prepared = prepare_source(game_, protection_, option, load_, plan_.notes);
    // The last source that gives sprites' fix bytes wins, and they are checked once, after all
    // sources.
    if (!prepared.fix_of_sprites.empty()) fix_of_sprites_ = std::move(prepared.fix_of_sprites);
    if (!prepared.source) {
      for (std::size_t i : placed)
        plan_.verdicts[i] = {Word::unbuilt, std::nullopt,
                             prepared.why.empty() ? fill(txt::kWhyNoSource, {game_.roms[i].region}) : prepared.why};
      return;
    }
    const Source& source = *prepared.source;
    if (!option.rom.empty()) {
      // A ROM file as it stands: written whole, and proven or not by its checksums.
      for (std::size_t i : placed) plan_.verdicts[i] = judged(game_.roms[i], make(i, s, source, whole(source.size())));
      return;
    }
    Planner planner(game_, source);
    for (std::size_t i : placed) plan_placed(i, s, planner, source);
    // Each unplaced ROM found here is erased from routes, so later sources do not search for it
    // again. ROMs never found are made unbuilt in run().
    for (auto it = routes.unplaced.begin(); it != routes.unplaced.end();) {
      const std::size_t i = *it;
      auto v = planner.make_found(game_.roms[i], [&](const Plan& plan) { return make(i, s, source, plan); });
      if (!v) {
        ++it;
        continue;
      }
      plan_.verdicts[i] = std::move(*v);
      it = routes.unplaced.erase(it);
    }
  }

  // A ROM file as it stands whose checksums are known: judged unread.
  bool plan_known(std::size_t s, const std::vector<std::size_t>& placed) {
    // This applies only when planning without a writer. With a writer, the bytes must pass through
    // it, so the file is read.
    if (write_ || !known_) return false;
    const auto it = known_->find(digest_key(plan_.sources[s]));
    if (it == known_->end()) return false;
    for (std::size_t i : placed) {
      // Source s, a whole plan of the known size, no bytes of its own and the known digest.
      // write_set still loads source s to write this ROM.
      plan_.roms[i] = {s, whole(it->second.size), {}, it->second};
      plan_.verdicts[i] = judged(game_.roms[i], it->second);
    }
    return true;
  }

  void plan_placed(std::size_t i, std::size_t s, Planner& planner, const Source& source) {
    const RomEntry& rom = game_.roms[i];
    Verdict& verdict = plan_.verdicts[i];
    verdict = planner.make_placed(rom, [&](const Plan& plan) { return make(i, s, source, plan); });
    // Restoring is tried only for a bad ROM of a protected set.
    if (!protection_ || verdict.word != Word::bad) return;
    std::string note, how;
    // Restored bytes belong to the ROM's plan, so it no longer names the source.
    if (const auto plan = planner.loading_plan(rom, note); plan && fits(source, *plan))
      if (auto restored = restore(*protection_, rom, source, *plan, how))
        verdict = judged(rom, make_own(i, std::move(*restored)), how);
    // When the protection explains the mismatch, a ROM that is still bad keeps that reason and is
    // marked unprovable.
    if (const auto why = why_unmatched(*protection_, rom); why && verdict.word == Word::bad) {
      verdict.reason = *why;
      verdict.unprovable = true;
    }
  }

  const Game& game_;
  const Protection* protection_;
  const SourceLoader& load_;
  const RomWriter& write_;
  const KnownDigests* known_;
  SetPlan plan_;
  std::vector<std::uint8_t> fix_of_sprites_;
};

}  // namespace

SetPlan plan_set(const Game& game, std::span<const SourceOption> sources, bool split, const SourceLoader& load,
                 const KnownDigests* known) {
  // An empty writer gives digests only, and nothing is written.
  return SetPlanner(game, sources, load, {}, known).run(split);
}

SetPlan assemble(const Game& game, std::span<const SourceOption> sources, bool split, const SourceLoader& load,
                 const RomWriter& write) {
  // No known digests are used here: every ROM file is read, because its bytes must reach the
  // writer.
  return SetPlanner(game, sources, load, write).run(split);
}

namespace {

[[noreturn]] void changed(const std::string& from) {
  throw SourceError(fill(txt::kSourceUnreadable, {from, "it changed while it was read"}));
}

// Hands the ROM to `out`, its CRC32 taken on the way: a file that changed
// since the plan was made must not give a ROM its checksums do not prove.
void write_rom(const RomEntry& rom, const View& view, const RomPlan& r, const std::string& from, const RomOut& out) {
  // A source that no longer fits the plan fails before the ROM is begun.
  if (!fits(view, r.plan)) changed(from);
  out.begin(rom.name);
  std::uint32_t crc = 0;
  produce(view, r.plan, [&](const std::uint8_t* data, std::size_t n) {
    crc = crc32_of(data, n, crc);
    out.write(data, n);
  });
  // The CRC runs over every piece as it is handed out. On a mismatch the ROM has been begun and
  // written, but end is never called.
  if (crc != r.digest->crc) changed(from);
  out.end(crc);
}

}  // namespace

void write_set(const Game& game, const SetPlan& plan, const SourceLoader& load, const RomOut& out) {
  progress::step(fill(txt::kProgressWriting, {game.name}));
  // First come ROMs with a digest but no source, which are restored bytes or filled pieces made
  // from no bytes. Any error names the ROM itself.
  for (std::size_t i = 0; i < plan.roms.size(); ++i) {
    const RomPlan& r = plan.roms[i];
    if (r.digest && !r.source) write_rom(game.roms[i], BytesView(r.bytes), r, game.roms[i].name, out);
  }
  const Protection* protection = find_protection(game.name);
  for (std::size_t s = 0; s < plan.sources.size(); ++s) {
    std::vector<std::size_t> roms;
    for (std::size_t i = 0; i < plan.roms.size(); ++i)
      if (plan.roms[i].digest && plan.roms[i].source == s) roms.push_back(i);
    // A source that feeds no made ROM is not loaded again.
    if (roms.empty()) continue;
    const SourceOption& option = plan.sources[s];
    std::vector<std::string> notes;  // said when the plan was made
    const Prepared prepared = prepare_source(game, protection, option, load, notes);
    // A source that no longer prepares is treated as changed.
    if (!prepared.source) changed(option.path);
    for (std::size_t i : roms) {
      write_rom(game.roms[i], *prepared.source, plan.roms[i], option.path, out);
      progress::advance(i + 1, plan.roms.size());
    }
  }
}

void leave_shared_to_parent(const Game& game, SetPlan& plan) {
  for (std::size_t i = 0; i < game.roms.size(); ++i)
    if (game.roms[i].shared()) {
      // This relies on settled_by_list giving a verdict for every shared ROM when split is set.
      plan.verdicts[i] = *settled_by_list(game, game.roms[i], true);
      // An emptied RomPlan has no digest, so write_set skips it.
      plan.roms[i] = {};
    }
}

}  // namespace neo::rom

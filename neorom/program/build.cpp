// SPDX-License-Identifier: MIT
#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "set/assemble.hpp"
#include "base/exit_status.hpp"
#include "program/commands.hpp"
#include "program/placement.hpp"
#include "console.hpp"
#include "file_path.hpp"
#include "identify/evidence.hpp"
#include "identify/identify.hpp"
#include "identify/set_facts.hpp"
#include "list/sets.hpp"
#include "printed.hpp"
#include "report/candidates.hpp"
#include "report/report.hpp"
#include "base/texts.hpp"
#include "containers/output.hpp"
#include "program_error.hpp"

namespace neo::rom {

namespace txt = neorom_text;
namespace fs = std::filesystem;

namespace {

// The list and the sources must survive the run: no ROM may be written over one.
void refuse_sources_as_output(const BuildRequest& request, const std::vector<Input>& found, const Game& game,
                              const std::string& target, const RomSink& out) {
  std::vector<std::string> inputs;
  if (!request.list.empty()) inputs.push_back(request.list);
  for (const SourceOption& s : request.sources) inputs.push_back(s.path);
  for (const Input& in : found)
    if (inputs.empty() || inputs.back() != in.path) inputs.push_back(in.path);
  auto check = [&](const fs::path& path) {
    std::error_code ec;
    for (const std::string& input : inputs) {
      if (fs::equivalent(path, file_path(input), ec))
        throw OutputError(fill(txt::kOutputIsSource, {path_text(path), input}));
    }
  };
  if (is_zip_name(target)) return check(out.final_path(""));
  for (const RomEntry& rom : game.roms)
    if (!rom.board()) check(out.final_path(rom.name));
}

// The ROMs as they are made or written: each in the output under its name.
RomOut into(RomSink& out) {
  return {[&out](const std::string& name) { out.begin(name); },
          [&out](const std::uint8_t* data, std::size_t n) { out.write(data, n); },
          [&out](std::uint32_t crc) { out.end(crc); }};
}

std::size_t ok_count(const Game& game, const SetPlan& made, bool split) {
  const std::vector<std::size_t> own = counted(game, made.verdicts, split);
  return static_cast<std::size_t>(
      std::count_if(own.begin(), own.end(), [&](std::size_t i) { return made.verdicts[i].word == Word::ok; }));
}

// The line that keeps a set in place as good as this build or better; none
// when the build is to be written.
std::optional<std::string> kept_line(const BuildRequest& request, const Game& game, const SetPlan& made,
                                     const std::string& target) {
  if (request.force) return std::nullopt;
  const std::optional<std::size_t> before = ok_in_place(game, target, request.split);
  const std::size_t now = ok_count(game, made, request.split);
  if (!before || *before == 0 || *before < now) return std::nullopt;
  return fill(txt::kKept, {target, decimal(*before), decimal(counted(game, made.verdicts, request.split).size()),
                           decimal(now)});
}

// What a player does with the set written: where it goes, and the BIOS set beside it.
void say_next(const Console& con, const Placement& place, const Game& game, const std::string& target) {
  const std::string& bios = game.bios_set;
  if (place.kind == Placement::Kind::rom_folder)
    say(con.out, bios.empty() ? txt::kNextFolderNoBios : txt::kNextFolder, {printable(place.out), bios});
  else
    say(con.out, bios.empty() ? txt::kNextZipNoBios : txt::kNextZip, {printable(target), bios});
}

// What the report says of the set; `target`: where it is written, if it is.
std::vector<std::string> set_notes(const Candidate& chosen, const std::vector<Input>& inputs,
                                   const BuildRequest& request, const std::string& target) {
  std::vector<std::string> notes = chosen.made.notes;
  // An emulator finds a set by its zip's name alone.
  if (!target.empty()) {
    const std::string& name = chosen.game->name;
    const fs::path written = file_path(target);
    const std::string as = path_text(written.filename());
    const bool zip = is_zip_name(target);
    if (path_text(zip ? written.stem() : written.filename()) != name)
      notes.push_back(zip ? fill(txt::kZipNotNamed, {name, as}) : fill(txt::kFolderNotNamed, {name, name, as}));
  }
  if (!inputs.empty())
    for (const std::string& line : fed_lines(chosen, inputs, request.verbose)) notes.push_back(line);
  return notes;
}

// One set, its report and its status: written, or kept when the set in
// place is as good, or not written when nothing of it is proven.
class OneSet {
 public:
  OneSet(const BuildRequest& request, const Console& con, const Placement& place, const std::vector<Input>& inputs)
      : request_(request), con_(con), place_(place), inputs_(inputs), lines_(request.quiet ? nullptr : con.out) {}

  // The plan made already (by identify): checked against the set in place, then written.
  int write_planned(Candidate& chosen, const SourceLoader& load) {
    const Game& game = *chosen.game;
    if (request_.split) leave_shared_to_parent(game, chosen.made);
    const std::string target = place_.path_of(game);
    if (const auto kept = kept_line(request_, game, chosen.made, target)) return keep(chosen, target, *kept);
    const auto out = open_sink(target);
    refuse_sources_as_output(request_, inputs_, game, target, *out);
    write_set(game, chosen.made, load, into(*out));
    out->commit();
    return written(chosen, target);
  }

  // Planned and written in one pass over each source.
  int plan_and_write(Candidate& chosen, const SourceLoader& load) {
    const Game& game = *chosen.game;
    const std::string target = place_.path_of(game);
    const auto out = open_sink(target);
    refuse_sources_as_output(request_, inputs_, game, target, *out);
    const RomOut to = into(*out);
    chosen.made = assemble(game, chosen.sources, request_.split, load,
                           [&](const RomEntry& rom, const View& source, const Plan& plan) {
                             to.begin(rom.name);
                             const Digest d = digest_of(source, plan, to.write);
                             to.end(d.crc);
                             return d;
                           });
    // A set of which no ROM is proven is not worth a file, unless forced:
    // the ROMs made stay unwritten, and the sets the files are closest to
    // are named.
    if (!request_.force && !counted(game, chosen.made.verdicts, request_.split).empty() &&
        ok_count(game, chosen.made, request_.split) == 0)
      return nothing_proven(chosen);
    if (const auto kept = kept_line(request_, game, chosen.made, target)) return keep(chosen, target, *kept);
    out->commit();
    return written(chosen, target);
  }

 private:
  int written(const Candidate& chosen, const std::string& target) {
    print_report(lines_, con_.out, *chosen.game, chosen.made.verdicts, set_notes(chosen, inputs_, request_, target));
    // A build that made no ROM wrote no file to go anywhere.
    const auto& roms = chosen.made.roms;
    if (std::any_of(roms.begin(), roms.end(), [](const RomPlan& r) { return r.digest.has_value(); }))
      say_next(con_, place_, *chosen.game, target);
    return verdicts_status(chosen.made.verdicts);
  }

  int keep(const Candidate& chosen, const std::string& target, const std::string& kept) {
    print_report(lines_, con_.out, *chosen.game, chosen.made.verdicts, set_notes(chosen, inputs_, request_, target));
    say(con_.out, txt::kSummaryEnd, {printable(kept)});
    return kNotAllOk;
  }

  int nothing_proven(const Candidate& chosen) {
    const Game& game = *chosen.game;
    print_report(lines_, con_.out, game, chosen.made.verdicts, set_notes(chosen, inputs_, request_, ""));
    say(con_.out, txt::kSummaryEnd, {fill(txt::kNothingWritten, {game.name})});
    if (!inputs_.empty() && request_.game) {
      const std::vector<Game> all = neogeo_sets_of_list(request_.list, std::nullopt);
      const std::vector<Candidate> ranked = identify(all, inputs_, request_.sources);
      if (!ranked.empty()) {
        say(con_.out, txt::kClosestSets, {list_label(request_.list)});
        print_candidates(con_.out, ranked, inputs_, request_.verbose);
      }
    }
    return kNotAllOk;
  }

  const BuildRequest& request_;
  const Console& con_;
  const Placement& place_;
  const std::vector<Input>& inputs_;
  std::FILE* lines_;
};

// The inputs of every port, and for each the port it counts for: the
// package it is in, else the file or folder named.
std::vector<Input> gather_ports(const std::vector<std::string>& ports, std::vector<std::string>& port_of) {
  std::vector<Input> inputs;
  for (const std::string& port : ports) {
    for (Input& in : gather_inputs({port})) {
      port_of.push_back(in.entry.empty() ? port : in.path);
      inputs.push_back(std::move(in));
    }
  }
  return inputs;
}

// Into a ROM folder without --game: every set that some of the files prove
// wholly, a line each, then one line for the run.
int build_every(const BuildRequest& request, const Console& con, const Placement& place,
                const std::vector<Input>& inputs, const std::vector<std::string>& port_of,
                std::vector<Candidate>& ranked, const SourceLoader& load) {
  std::FILE* lines = request.quiet ? nullptr : con.out;
  const std::vector<ProvenSet> proven = every_proven(ranked);
  if (proven.empty()) the_one(ranked, inputs, list_label(request.list), lines, request.verbose);  // throws
  int status = kAllOk;
  std::size_t built = 0, kept = 0, not_built = 0;
  std::vector<std::size_t> taken;  // the inputs that proved a set
  for (const ProvenSet& p : proven) {
    Candidate& c = ranked[p.best];
    const Game& game = *c.game;
    taken.insert(taken.end(), c.fed.begin(), c.fed.end());
    if (!p.alike.empty()) {
      std::string alike = game.name;
      for (std::size_t k : p.alike) alike += ", " + ranked[k].game->name;
      say(lines, txt::kAlike, {alike});
      ++not_built;
      status = kNotAllOk;
      continue;
    }
    for (std::size_t k : p.variants)
      say(lines, txt::kAlsoProven, {ranked[k].game->name, ranked[k].game->description, ranked[k].game->name});
    if (request.split) leave_shared_to_parent(game, c.made);
    const std::string target = place.path_of(game);
    if (const auto kept_now = kept_line(request, game, c.made, target)) {
      say(lines, txt::kSummaryEnd, {printable(*kept_now)});
      ++kept;
      status = kNotAllOk;
      continue;
    }
    const auto out = open_sink(target);
    refuse_sources_as_output(request, inputs, game, target, *out);
    write_set(game, c.made, load, into(*out));
    out->commit();
    say(lines, txt::kSetWritten, {summary_text(game, c.made.verdicts), printable(target)});
    status = std::max(status, verdicts_status(c.made.verdicts));
    ++built;
  }
  // A port that proves its set in part, of files that proved no set built:
  // said, not built.
  for (const Candidate& c : ranked) {
    if (c.whole() || c.fed.empty() || std::any_of(c.fed.begin(), c.fed.end(), [&](std::size_t i) {
          return std::find(taken.begin(), taken.end(), i) != taken.end();
        }))
      continue;
    say(lines, txt::kPartialNotBuilt, {c.game->name, decimal(c.proven), decimal(c.total), c.game->name});
    taken.insert(taken.end(), c.fed.begin(), c.fed.end());
    ++not_built;
    status = kNotAllOk;
  }
  std::vector<std::string> unfed;
  unfed_lines(ranked[0], inputs, taken, request.verbose, unfed);
  for (const std::string& line : unfed) say(lines, txt::kSummaryEnd, {line});
  std::vector<std::string> idle_ports;
  for (std::size_t i = 0; i < inputs.size(); ++i)
    if (std::find(idle_ports.begin(), idle_ports.end(), port_of[i]) == idle_ports.end() &&
        std::none_of(taken.begin(), taken.end(), [&](std::size_t t) { return port_of[t] == port_of[i]; }))
      idle_ports.push_back(port_of[i]);
  for (const std::string& port : idle_ports) say(lines, txt::kPortNothing, {printable(port), list_label(request.list)});
  std::string summary = built == 1 ? std::string(txt::kSetsBuiltOne) : fill(txt::kSetsBuilt, {decimal(built)});
  if (kept > 0) summary += fill(txt::kKeptCount, {decimal(kept)});
  if (not_built > 0) summary += fill(txt::kNotBuiltCount, {decimal(not_built)});
  if (idle_ports.size() == 1) summary += txt::kPortsNothingOne;
  if (idle_ports.size() > 1) summary += fill(txt::kPortsNothing, {decimal(idle_ports.size())});
  say(con.out, txt::kSummaryEnd, {summary});
  if (built + kept > 0) say_next(con, place, *ranked[proven[0].best].game, place.out);
  return status;
}

}  // namespace

int build(const BuildRequest& request, const Console& con) {
  for (const SourceOption& s : request.sources) check_readable(s.path);
  const std::vector<Game> sets = sets_of_list(request.list, request.game);
  // No source is read past what the list could use, whatever chose it.
  const std::uint64_t limit = read_limit(sets);
  for (const SourceOption& s : request.sources) check_size(s, limit);
  const SourceLoader load = [limit](const SourceOption& option) { return load_source(option, limit); };
  std::vector<std::string> port_of;
  const std::vector<Input> inputs = gather_ports(request.ports, port_of);
  const Placement place = place_output(request.out, request.unzipped, sets);
  OneSet one(request, con, place, inputs);
  if (sets.size() > 1) {
    std::vector<Candidate> ranked = identify(sets, inputs, request.sources);
    if (place.kind == Placement::Kind::rom_folder && !request.game)
      return build_every(request, con, place, inputs, port_of, ranked, load);
    // The plan identify made of the set it names is the one written.
    Candidate chosen =
        the_one(ranked, inputs, list_label(request.list), request.quiet ? nullptr : con.out, request.verbose);
    return one.write_planned(chosen, load);
  }
  Candidate chosen;
  chosen.game = &sets[0];
  chosen.sources = request.sources;
  if (!inputs.empty()) chosen = roles_for(sets[0], inputs, request.sources);
  return one.plan_and_write(chosen, load);
}

}  // namespace neo::rom

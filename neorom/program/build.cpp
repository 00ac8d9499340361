// SPDX-License-Identifier: MIT
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "set/assemble.hpp"
#include "base/exit_status.hpp"
#include "program/commands.hpp"
#include "console.hpp"
#include "file_path.hpp"
#include "identify/evidence.hpp"
#include "identify/identify.hpp"
#include "list/sets.hpp"
#include "report/candidates.hpp"
#include "base/texts.hpp"
#include "containers/output.hpp"
#include "program_error.hpp"

namespace neo::rom {

namespace txt = neorom_text;
namespace fs = std::filesystem;

namespace {

// The list and the sources must survive the run: no ROM may be written over one.
void refuse_sources_as_output(const BuildRequest& request, const std::vector<Input>& found, const Game& game,
                              const RomSink& out) {
  std::vector<std::string> inputs;
  if (!request.list.empty()) inputs.push_back(request.list);
  for (const SourceOption& s : request.sources) inputs.push_back(s.path);
  for (const Input& in : found)
    if (inputs.empty() || inputs.back() != in.path) inputs.push_back(in.path);
  auto check = [&](const fs::path& target) {
    std::error_code ec;
    for (const std::string& input : inputs) {
      if (fs::equivalent(target, file_path(input), ec))
        throw OutputError(fill(txt::kOutputIsSource, {path_text(target), input}));
    }
  };
  if (is_zip_name(request.out)) return check(out.final_path(""));
  for (const RomEntry& rom : game.roms)
    if (!rom.board()) check(out.final_path(rom.name));
}

// The ROMs as they are made or written: each in the output under its name.
RomOut into(RomSink& out) {
  return {[&out](const std::string& name) { out.begin(name); },
          [&out](const std::uint8_t* data, std::size_t n) { out.write(data, n); },
          [&out](std::uint32_t crc) { out.end(crc); }};
}

// The report of the plan written, with what fed it.
int report_built(const Console& con, const Candidate& chosen, const std::vector<Input>& inputs,
                 const BuildRequest& request) {
  const std::string& out = request.out;
  std::vector<std::string> notes = chosen.made.notes;
  // An emulator finds a set by its zip's name alone.
  if (is_zip_name(out) && path_text(file_path(out).stem()) != chosen.game->name)
    notes.push_back(fill(txt::kZipNotNamed, {chosen.game->name, path_text(file_path(out).filename())}));
  if (!inputs.empty())
    for (const std::string& line : fed_lines(chosen, inputs, request.verbose)) notes.push_back(line);
  print_report(con.out, *chosen.game, chosen.made.verdicts, notes);
  return verdicts_status(chosen.made.verdicts);
}

}  // namespace

int build(const BuildRequest& request, const Console& con) {
  for (const SourceOption& s : request.sources) check_readable(s.path);
  const std::vector<Game> sets = sets_of_list(request.list, request.game);
  // No source is read past what the list could use, whatever chose it.
  const std::uint64_t limit = read_limit(sets);
  for (const SourceOption& s : request.sources) check_size(s, limit);
  const SourceLoader load = [limit](const SourceOption& option) { return load_source(option, limit); };
  const std::vector<Input> inputs = gather_inputs(request.ports);
  if (sets.size() > 1) {
    // The plan identify made of the set it names is the one written.
    Candidate chosen =
        the_one(identify(sets, inputs, request.sources), inputs, list_label(request.list), con.out, request.verbose);
    const Game& game = *chosen.game;
    if (request.split) leave_shared_to_parent(game, chosen.made);
    const auto out = open_sink(request.out);
    refuse_sources_as_output(request, inputs, game, *out);
    write_set(game, chosen.made, load, into(*out));
    out->commit();
    return report_built(con, chosen, inputs, request);
  }
  Candidate chosen;
  chosen.game = &sets[0];
  chosen.sources = request.sources;
  if (!inputs.empty()) chosen = roles_for(sets[0], inputs, request.sources);
  const Game& game = *chosen.game;
  const auto out = open_sink(request.out);
  refuse_sources_as_output(request, inputs, game, *out);
  const RomOut to = into(*out);
  // Planned and written in one pass over each source.
  chosen.made = assemble(game, chosen.sources, request.split, load,
                         [&](const RomEntry& rom, const View& source, const Plan& plan) {
                           to.begin(rom.name);
                           const Digest d = digest_of(source, plan, to.write);
                           to.end(d.crc);
                           return d;
                         });
  // A set of which no ROM is proven is not worth a file: the ROMs made stay
  // unwritten, and the sets the files are closest to are named.
  const std::vector<std::size_t> own = counted(game, chosen.made.verdicts, request.split);
  if (!own.empty() && std::none_of(own.begin(), own.end(), [&](std::size_t i) {
        return chosen.made.verdicts[i].word == Word::ok;
      })) {
    report_built(con, chosen, inputs, request);
    say(con.out, txt::kSummaryEnd, {fill(txt::kNothingWritten, {game.name})});
    if (!inputs.empty() && request.game) {
      const std::vector<Game> all = neogeo_sets_of_list(request.list, std::nullopt);
      const std::vector<Candidate> ranked = identify(all, inputs, request.sources);
      if (!ranked.empty()) {
        say(con.out, txt::kClosestSets, {list_label(request.list)});
        print_candidates(con.out, ranked, inputs, request.verbose);
      }
    }
    return kNotAllOk;
  }
  out->commit();
  return report_built(con, chosen, inputs, request);
}

}  // namespace neo::rom

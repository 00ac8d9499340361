// SPDX-License-Identifier: MIT
#include <filesystem>
#include <system_error>

#include "set/assemble.hpp"
#include "program/commands.hpp"
#include "console.hpp"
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
  std::vector<std::string> inputs{request.list};
  for (const SourceOption& s : request.sources) inputs.push_back(s.path);
  for (const Input& in : found)
    if (inputs.back() != in.path) inputs.push_back(in.path);
  auto check = [&](const fs::path& target) {
    std::error_code ec;
    for (const std::string& input : inputs) {
      if (fs::equivalent(target, input, ec))
        throw OutputError(fill(txt::kOutputIsSource, {target.string(), input}));
    }
  };
  if (is_zip_name(request.out)) return check(out.final_path(""));
  for (const RomEntry& rom : game.roms)
    if (!rom.board()) check(out.final_path(rom.name));
}

}  // namespace

int build(const BuildRequest& request, const Console& con) {
  for (const SourceOption& s : request.sources) check_readable(s.path);
  const std::vector<Game> sets = sets_of_list(request.list, request.game);
  const std::vector<Input> inputs = gather_inputs(request.ports);
  Candidate chosen;
  if (sets.size() == 1) {
    chosen.game = &sets[0];
    chosen.sources = request.sources;
    if (!inputs.empty()) chosen = roles_for(sets[0], inputs, request.sources);
  } else {
    chosen = the_one(identify(sets, inputs, request.sources), inputs, request.list, con.out);
  }
  const Game& game = *chosen.game;
  const auto out = open_sink(request.out);
  refuse_sources_as_output(request, inputs, game, *out);
  Assembled made = assemble(
      game, chosen.sources, request.split, load_source,
      [&](const RomEntry& rom, const View& source, const Plan& plan) {
        out->begin(rom.name);
        const Digest d = digest_of(source, plan, [&](const std::uint8_t* data, std::size_t n) { out->write(data, n); });
        out->end(d.crc);
        return d;
      });
  out->commit();
  if (!inputs.empty()) {
    chosen.made.verdicts = made.verdicts;
    for (const std::string& line : fed_lines(chosen, inputs)) made.notes.push_back(line);
  }
  print_report(con.out, game, made.verdicts, made.notes);
  return verdicts_status(made.verdicts);
}

}  // namespace neo::rom

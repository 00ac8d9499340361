// SPDX-License-Identifier: MIT
#include <filesystem>
#include <system_error>

#include "assemble.hpp"
#include "commands.hpp"
#include "console.hpp"
#include "identify.hpp"
#include "neorom_texts.hpp"
#include "output.hpp"
#include "program_error.hpp"

namespace neo::rom {

namespace txt = neorom_text;
namespace fs = std::filesystem;

namespace {

// The list and the sources must survive the run: no ROM may be written over one.
void refuse_sources_as_output(const BuildRequest& request, const std::vector<Input>& found, const Game& game,
                              const Output& out) {
  // The list comes first, then each source option's path, then the found inputs. A found input is
  // left out only when it equals the path added just before it.
  std::vector<std::string> inputs{request.list};
  for (const SourceOption& s : request.sources) inputs.push_back(s.path);
  for (const Input& in : found)
    if (inputs.back() != in.path) inputs.push_back(in.path);
  // The error_code form of fs::equivalent returns false instead of throwing when a path does not
  // exist yet, so a fresh output passes.
  auto check = [&](const fs::path& target) {
    std::error_code ec;
    for (const std::string& input : inputs) {
      if (fs::equivalent(target, input, ec))
        throw OutputError(fill(txt::kOutputIsSource, {target.string(), input}));
    }
  };
  // A zip output is one file, checked once at final_path(""). Otherwise every ROM path except
  // board ROMs is checked.
  if (is_zip_name(request.out)) return check(out.final_path(""));
  for (const RomEntry& rom : game.roms)
    if (!rom.board()) check(out.final_path(rom.name));
}

}  // namespace

// Order: read the list, choose the set, refuse outputs that are sources, stream each ROM, commit,
// then report. The status comes from the verdicts.
int build(const BuildRequest& request, const Console& con) {
  for (const SourceOption& s : request.sources) check_readable(s.path);
  std::vector<Game> sets;
  if (request.game) {
    sets.push_back(read_rom_list(request.list, request.game));
  } else {
    sets = read_neogeo_sets(request.list);
    // A list of one set, or of none, is taken as it always was.
    if (sets.size() <= 1) sets = {read_rom_list(request.list, std::nullopt)};
  }
  const std::vector<Input> inputs = gather_inputs(request.ports);
  Candidate chosen;
  if (sets.size() == 1) {
    chosen.game = &sets[0];
    chosen.sources = request.sources;
    // The sources given on the command line are kept unless found inputs exist, in which case
    // roles_for assigns them all.
    if (!inputs.empty()) chosen = roles_for(sets[0], inputs, request.sources);
  } else {
    const std::vector<Candidate> ranked = identify(sets, inputs, request.sources);
    // An unsettled ranking fails before any Output exists, so nothing is written.
    if (!settled(ranked)) {
      print_candidates(con.out, ranked, inputs);
      throw failure(fill(ranked.empty() ? txt::kNothingProven : txt::kNotSettled, {request.list}));
    }
    chosen = ranked[0];
    say(con.out, txt::kIdentified, {chosen.game->name, chosen.game->description});
  }
  const Game& game = *chosen.game;
  Output out(request.out);
  refuse_sources_as_output(request, inputs, game, out);
  // Each ROM is streamed between begin and end while digest_of hashes the same bytes, so the
  // verdict describes exactly what was written.
  Assembled made = assemble(
      game, chosen.sources, request.split, load_source,
      [&](const RomEntry& rom, const View& source, const Plan& plan) {
        out.begin(rom.name);
        const Digest d = digest_of(source, plan, [&](const std::uint8_t* data, std::size_t n) { out.write(data, n); });
        out.end();
        return d;
      });
  // Runs only after assemble returns, so every ROM is written before commit.
  out.commit();
  if (!inputs.empty()) {
    chosen.made.verdicts = made.verdicts;
    for (const std::string& line : fed_lines(chosen, inputs)) made.notes.push_back(line);
  }
  print_report(con.out, game, made.verdicts, made.notes);
  return verdicts_status(made.verdicts);
}

}  // namespace neo::rom

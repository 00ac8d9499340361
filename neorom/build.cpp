// SPDX-License-Identifier: MIT
#include <filesystem>
#include <system_error>

#include "assemble.hpp"
#include "commands.hpp"
#include "console.hpp"
#include "neorom_texts.hpp"
#include "output.hpp"

namespace neo::rom {

namespace txt = neorom_text;
namespace fs = std::filesystem;

namespace {

// The list and the sources must survive the run: no ROM may be written over one.
void refuse_sources_as_output(const BuildRequest& request, const Game& game, const Output& out) {
  std::vector<std::string> inputs{request.list};
  for (const SourceOption& s : request.sources) inputs.push_back(s.path);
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
  const Game game = read_rom_list(request.list, request.game);
  for (const SourceOption& s : request.sources) check_readable(s.path);
  Output out(request.out);
  refuse_sources_as_output(request, game, out);
  const Assembled made = assemble(
      game, request.sources, request.split,
      [](const SourceOption& option) { return std::make_unique<Source>(option); },
      [&](const RomEntry& rom, const View& source, const Plan& plan) {
        out.begin(rom.name);
        const Digest d = digest_of(source, plan, [&](const std::uint8_t* data, std::size_t n) { out.write(data, n); });
        out.end();
        return d;
      });
  out.commit();
  print_report(con.out, game, made.verdicts, made.notes);
  return verdicts_status(made.verdicts);
}

}  // namespace neo::rom

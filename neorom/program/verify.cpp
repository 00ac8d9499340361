// SPDX-License-Identifier: MIT
#include <memory>
#include <string>
#include <vector>

#include "program/commands.hpp"
#include "list/sets.hpp"
#include "report/candidates.hpp"
#include "set/checks.hpp"
#include "set/verify.hpp"
#include "identify/identify.hpp"
#include "program_error.hpp"
#include "console.hpp"
#include "base/texts.hpp"
#include "printed.hpp"
#include "containers/container.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// The files to check, named as verify names them.
std::unique_ptr<Container> open_rom_files(const std::string& path) {
  try {
    return open_container(path);
  } catch (const ContainerError& e) {
    throw StoreError(fill(txt::kPathUnreadable, {path, e.reason()}));
  }
}

int check(const std::vector<Game>& sets, const VerifyRequest& request, Container& files, const Console& con) {
  const Game* game = &sets[0];
  // The checksums of the files identify read whole: not read again to be checked.
  KnownDigests known;
  if (sets.size() > 1) {
    // The files' bytes say which set they are; then each is checked by its
    // name. A split clone's set holds only its own ROMs.
    const std::vector<Input> inputs = gather_inputs({request.path});
    const std::vector<Candidate> ranked = identify(sets, inputs, {}, true, &known);
    // A broken set is still the one it is closest to: checked as --game would.
    const bool closest = !settled(ranked) && !ranked.empty() &&
                         (ranked.size() == 1 || ranked[1].proven < ranked[0].proven);
    if (closest)
      say(request.quiet ? nullptr : con.out, txt::kClosestSet,
          {ranked[0].game->name, ranked[0].game->description, decimal(ranked[0].proven), decimal(ranked[0].total)});
    game = closest ? ranked[0].game
                   : the_one(ranked, inputs, list_label(request.list), request.quiet ? nullptr : con.out,
                             request.verbose)
                         .game;
  }
  const std::vector<Verdict> verdicts = check_files(*game, files, request.path, &known);
  std::vector<std::string> notes;
  note_no_sha1(*game, notes);
  print_report(request.quiet ? nullptr : con.out, con.out, *game, verdicts, notes);
  return verdicts_status(verdicts);
}

}  // namespace

int verify(const VerifyRequest& request, Container& files, const Console& con) {
  return check(sets_of_list(request.list, request.game), request, files, con);
}

int verify(const VerifyRequest& request, const Console& con) {
  const std::vector<Game> sets = sets_of_list(request.list, request.game);
  const auto files = open_rom_files(request.path);
  return check(sets, request, *files, con);
}

}  // namespace neo::rom

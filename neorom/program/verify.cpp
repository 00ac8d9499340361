// SPDX-License-Identifier: MIT
#include <vector>

#include "program/commands.hpp"
#include "list/sets.hpp"
#include "report/candidates.hpp"
#include "set/verify.hpp"
#include "identify/identify.hpp"
#include "program_error.hpp"
#include "console.hpp"
#include "base/texts.hpp"
#include "printed.hpp"
#include "containers/store.hpp"

namespace neo::rom {

namespace txt = neorom_text;

int verify(const VerifyRequest& request, const Console& con) {
  const std::vector<Game> sets = sets_of_list(request.list, request.game);
  auto store = open_store(request.path);
  const Game* game = &sets[0];
  if (sets.size() > 1) {
    // The files' bytes say which set they are; then each is checked by its
    // name. A split clone's set holds only its own ROMs.
    const std::vector<Input> inputs = gather_inputs({request.path});
    game = the_one(identify(sets, inputs, {}, true), inputs, request.list, con.out).game;
  }
  const std::vector<Verdict> verdicts = check_files(*game, *store, request.path);
  print_report(con.out, *game, verdicts);
  return verdicts_status(verdicts);
}

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "commands.hpp"
#include "console.hpp"
#include "identify.hpp"
#include "neorom_texts.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace txt = neorom_text;

int identify(const IdentifyRequest& request, const Console& con) {
  // Every source path is checked before the list is read, so an unreadable source fails before any
  // of the longer work.
  for (const SourceOption& s : request.sources) check_readable(s.path);
  // A list of one machine is taken only when it is a NEOGEO set.
  const std::vector<Game> sets = request.game ? std::vector<Game>{read_rom_list(request.list, request.game)}
                                              : read_neogeo_sets(request.list);
  if (sets.empty()) throw ListError(fill(txt::kNoNeogeoSet, {request.list}));
  const std::vector<Input> inputs = gather_inputs(request.ports);
  const std::vector<Candidate> ranked = identify(sets, inputs, request.sources);
  // When no set is proven, the summary says so, each input is listed with its size, and the exit
  // status is 1.
  if (ranked.empty()) {
    say(con.out, txt::kSummaryEnd, {fill(txt::kNothingProven, {request.list})});
    for (const Input& in : inputs) say(con.out, txt::kIndented, {fill(txt::kFedNothing, {in.label, decimal(in.size)})});
    return 1;
  }
  print_candidates(con.out, ranked, inputs);
  // Candidates were printed, but the exit status is still 1 unless settled accepts the ranking.
  return settled(ranked) ? 0 : 1;
}

}  // namespace neo::rom

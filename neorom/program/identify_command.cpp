// SPDX-License-Identifier: MIT
#include <algorithm>

#include "base/exit_status.hpp"
#include "program/commands.hpp"
#include "console.hpp"
#include "identify/evidence.hpp"
#include "identify/identify.hpp"
#include "list/sets.hpp"
#include "report/candidates.hpp"
#include "base/texts.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace txt = neorom_text;

int identify(const IdentifyRequest& request, const Console& con) {
  // Every source option's path is checked as readable before the list is read.
  for (const SourceOption& s : request.sources) check_readable(s.path);
  // A list of one machine is taken only when it is a NEOGEO set.
  const std::vector<Game> sets = neogeo_sets_of_list(request.list, request.game);
  if (sets.empty()) throw ListError(fill(txt::kNoNeogeoSet, {list_label(request.list)}));
  // The read limit comes from the sets, and each source option is checked against it before any
  // port is gathered.
  const std::uint64_t limit = read_limit(sets);
  for (const SourceOption& s : request.sources) check_size(s, limit);
  const std::vector<Input> inputs = gather_inputs(request.ports);
  const std::vector<Candidate> ranked = identify(sets, inputs, request.sources);
  // When nothing is proven, every input is listed as idle by its index, 0 to n-1, followed by a
  // hint, and the status is kNotAllOk.
  if (ranked.empty()) {
    say(con.out, txt::kSummaryEnd, {fill(txt::kNothingProven, {list_label(request.list)})});
    std::vector<std::size_t> idle(inputs.size());
    for (std::size_t i = 0; i < idle.size(); ++i) idle[i] = i;
    std::vector<std::string> lines;
    idle_lines(inputs, idle, {}, request.verbose, lines);
    for (const std::string& line : lines) say(con.out, txt::kIndented, {line});
    say(con.out, txt::kNothingProvenTry);
    return kNotAllOk;
  }
  print_candidates(con.out, ranked, inputs, request.verbose);
  // Every set proven, and each one by name.
  const std::vector<ProvenSet> proven = every_proven(ranked);
  // kAllOk needs at least one proven set and no set with a non-empty alike list. An empty proven
  // list gives kNotAllOk.
  const bool named = !proven.empty() && std::none_of(proven.begin(), proven.end(),
                                                     [](const ProvenSet& p) { return !p.alike.empty(); });
  return named ? kAllOk : kNotAllOk;
}

}  // namespace neo::rom

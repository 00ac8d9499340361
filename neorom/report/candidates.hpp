// SPDX-License-Identifier: MIT
// What identify says of the sets the files rebuild, and the set a command
// without --game goes on with.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "containers/inputs.hpp"
#include "identify/identify.hpp"

namespace neo::rom {

// Which input fed which region, and the inputs that fed nothing.
std::vector<std::string> fed_lines(const Candidate& candidate, const std::vector<Input>& inputs);

// The candidates as identify lists them: the best with what fed it, a
// partial best with what each close set lacks.
void print_candidates(std::FILE* out, const std::vector<Candidate>& ranked, const std::vector<Input>& inputs);

// The set a command without --game goes on with, said on `out`; when the
// files settle none, the candidates are printed and a failure thrown.
Candidate the_one(const std::vector<Candidate>& ranked, const std::vector<Input>& inputs, const std::string& list,
                  std::FILE* out);

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
// What identify says of the sets the files rebuild, and the set a command
// without --game goes on with.
#pragma once
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "containers/inputs.hpp"
#include "identify/identify.hpp"

namespace neo::rom {

// Which input fed which region, and the inputs that fed nothing: each
// named when `every_file` or when they are few, else counted a package or
// folder at a time.
std::vector<std::string> fed_lines(const Candidate& candidate, const std::vector<Input>& inputs, bool every_file);

// Which input fed which region, alone.
std::vector<std::string> source_lines(const Candidate& candidate);

// The inputs not among `fed`, said as fed_lines says them.
void unfed_lines(const Candidate& candidate, const std::vector<Input>& inputs, const std::vector<std::size_t>& fed,
                 bool every_file, std::vector<std::string>& lines);

// The inputs that fed nothing, by index, said as fed_lines says them.
void idle_lines(const std::vector<Input>& inputs, const std::vector<std::size_t>& idle,
                const std::map<std::size_t, std::string>& why, bool every_file, std::vector<std::string>& lines);

// The candidates as identify lists them: the best with what fed it, a
// partial best with what each close set lacks.
void print_candidates(std::FILE* out, const std::vector<Candidate>& ranked, const std::vector<Input>& inputs,
                      bool every_file);

// The set a command without --game goes on with, said on `out`; when the
// files settle none, the candidates are printed and a failure thrown.
Candidate the_one(const std::vector<Candidate>& ranked, const std::vector<Input>& inputs, const std::string& list,
                  std::FILE* out, bool every_file);

}  // namespace neo::rom

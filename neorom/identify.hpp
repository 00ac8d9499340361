// SPDX-License-Identifier: MIT
// Which set of a list a port's files rebuild, and which file feeds which
// region: decided by what their bytes prove, never by their names alone.
// The cheap cuts (program, sound, samples, ROM files as they stand) narrow
// the sets first; sprites and fix tiles, which need converting and maybe
// locking, are made only for the sets left.
#pragma once
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assemble.hpp"
#include "inputs.hpp"
#include "rom_list.hpp"

namespace neo::rom {

struct Candidate {
  const Game* game = nullptr;
  std::vector<SourceOption> sources;  // the given ones, then the ones found
  std::vector<std::size_t> fed;       // the inputs among them
  Assembled made;                     // its ROMs made of them, nothing written
  std::size_t proven = 0;             // ROMs whose checksums the bytes match
  std::size_t total = 0;              // ROMs that bytes could match
  std::uint64_t limit = 0;            // no input larger was read
  std::map<std::size_t, std::string> unreadable;  // inputs that could not be read, and why
  bool split = false;  // a clone's shared ROMs left to its parent, as in a split set

  bool whole() const { return total > 0 && proven == total; }
};

// The sets whose ROMs the inputs and the given sources rebuild, best first;
// a set of which nothing is proven is left out. With `split`, a clone needs
// only its own ROMs (a split set to check). Throws SourceError.
std::vector<Candidate> identify(const std::vector<Game>& sets, const std::vector<Input>& inputs,
                                const std::vector<SourceOption>& given, bool split = false);

// The sources for one set chosen by the user: the same choice of roles,
// whatever they prove.
Candidate roles_for(const Game& game, const std::vector<Input>& inputs, const std::vector<SourceOption>& given);

// The ROMs that count for a set's proof, and how many of them are proven.
void count_proof(const Game& game, const std::vector<Verdict>& verdicts, bool split, std::size_t& proven,
                 std::size_t& total);

// Which input fed which region, and the inputs that fed nothing.
std::vector<std::string> fed_lines(const Candidate& candidate, const std::vector<Input>& inputs);

// The candidates as identify lists them: the best with what fed it, a
// partial best with what each close set lacks.
void print_candidates(std::FILE* out, const std::vector<Candidate>& ranked, const std::vector<Input>& inputs);

// The sets a command works on: the one named; else the list's NEOGEO sets,
// or, for a list of one set or none, that list's one machine as always.
std::vector<Game> sets_of_list(const std::string& list, const std::optional<std::string>& game);

// The set a command without --game goes on with, said on `out`; when the
// files settle none, the candidates are printed and a failure thrown.
Candidate the_one(const std::vector<Candidate>& ranked, const std::vector<Input>& inputs, const std::string& list,
                  std::FILE* out);

// The best set is the one a command may go on with: wholly proven, and no
// other set wholly proven by as many ROMs.
bool settled(const std::vector<Candidate>& ranked);

}  // namespace neo::rom

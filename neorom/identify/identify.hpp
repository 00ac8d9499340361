// SPDX-License-Identifier: MIT
// Which set of a list a port's files rebuild, and which file feeds which
// region: decided by what their bytes prove, never by their names alone.
// The cheap cuts (program, sound, samples, ROM files as they stand) narrow
// the sets first; sprites and fix tiles, which need converting and maybe
// locking, are made only for the sets left.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "set/assemble.hpp"
#include "containers/inputs.hpp"
#include "list/rom_list.hpp"

namespace neo::rom {

struct Candidate {
  const Game* game = nullptr;
  std::vector<SourceOption> sources;  // the given ones, then the ones found
  std::vector<std::size_t> fed;       // the inputs among them
  SetPlan made;                       // its ROMs planned from them, nothing written
  std::size_t proven = 0;             // ROMs whose checksums the bytes match
  std::size_t total = 0;              // ROMs that bytes could match
  std::uint64_t limit = 0;            // no input larger was read
  std::map<std::size_t, std::string> unreadable;  // inputs that could not be read, and why
  bool split = false;  // a clone's shared ROMs left to its parent, as in a split set

  bool whole() const { return total > 0 && proven == total; }
};

// The sets whose ROMs the inputs and the given sources rebuild, best first;
// a set of which nothing is proven is left out. With `split`, a clone needs
// only its own ROMs (a split set to check). `known` gets the checksums of
// the files read whole. Throws SourceError.
std::vector<Candidate> identify(const std::vector<Game>& sets, const std::vector<Input>& inputs,
                                const std::vector<SourceOption>& given, bool split = false,
                                KnownDigests* known = nullptr);

// The sources for one set chosen by the user: the same choice of roles,
// whatever they prove.
Candidate roles_for(const Game& game, const std::vector<Input>& inputs, const std::vector<SourceOption>& given);

// The ROMs whose bytes count for a set's proof: each name once, with
// checksums, the set's own to build, and not one that no port could match.
std::vector<std::size_t> counted(const Game& game, const std::vector<Verdict>& verdicts, bool split);

// The ROMs that count for a set's proof, and how many of them are proven.
void count_proof(const Game& game, const std::vector<Verdict>& verdicts, bool split, std::size_t& proven,
                 std::size_t& total);

// A set the files prove wholly, and the others they prove with no file of
// their own: as many ROMs alike (only a name tells them apart), or a hack
// or decrypted set beside a release.
struct ProvenSet {
  std::size_t best = 0;  // in ranked
  std::vector<std::size_t> alike;
  std::vector<std::size_t> variants;
};

// Every set that some of the files prove wholly, each with a file no set
// before it took, best first: what many ports at once give. A set whose
// ROMs are among a better one's is none.
std::vector<ProvenSet> every_proven(const std::vector<Candidate>& ranked);

// The best set is the one a command may go on with: wholly proven, and no
// other set wholly proven by as many ROMs.
bool settled(const std::vector<Candidate>& ranked);

}  // namespace neo::rom

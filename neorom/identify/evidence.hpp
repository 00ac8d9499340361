// SPDX-License-Identifier: MIT
// What the cheap cuts show: each input read once, matched as a ROM as it
// stands, cut as every set would cut a plain file, and searched for a
// DAT's ROMs; for each set, the ROMs proven and the inputs that proved them.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "containers/inputs.hpp"
#include "cuts/plan.hpp"
#include "list/rom_list.hpp"
#include "sources/sources.hpp"

namespace neo::rom {

inline constexpr std::size_t kNoInput = static_cast<std::size_t>(-1);

// How many ROMs each input proved, by input.
using ProofCounts = std::map<std::size_t, std::size_t>;

// What the cheap cuts showed of one set.
struct SetEvidence {
  std::vector<bool> proven;                        // for each ROM of the list
  std::map<std::string, ProofCounts> by_region;    // "" for a DAT's unplaced ROMs
  std::map<std::string, std::size_t> as_is;        // ROM name -> the input that is it
  std::vector<std::optional<Plan>> cuts;           // each ROM's cut of a plain file
};

// Past four times the largest region's power of two of the sets, no input
// is read: it could feed nothing. MAME's regions may pass their ROMs that
// far (vliner's sprites: 4 MiB for 1 MiB of C ROMs), and a port's files are
// its regions. 0 for sets without a ROM.
std::uint64_t read_limit(const std::vector<Game>& sets);

class Evidence {
 public:
  // `only` holds, for an input the user gave a region, that region.
  Evidence(const std::vector<Game>& sets, const std::vector<Input>& inputs, const std::vector<SourceOption>& given,
           std::vector<std::string> only = {});

  // read_limit of the sets.
  std::uint64_t limit() const { return limit_; }

  // Reads the input, if it can prove anything, and notes what it proves.
  void look_at(std::size_t i);

  std::size_t cheap_score(std::size_t s) const;
  // The inputs that proved any ROM of the set.
  std::set<std::size_t> provers(std::size_t s) const;
  // ROMs not proven but for which a file of their name and size is there:
  // worth making the set in full, as such a file may be a decrypted ROM.
  std::size_t named_score(std::size_t s) const;
  // The input that proved the most ROMs of the region, if any did; else
  // the one that did for other sets, or the one named as a program. A ROM
  // of a port that was patched is still made of it, and judged.
  std::size_t best_for(std::size_t s, const std::string& region) const;
  // The region of the set whose ROMs the input proved, if any: a DAT's
  // ROMs that a loading rule places.
  std::optional<std::string> region_proved(std::size_t s, std::size_t i) const;
  // Whether the input proved a ROM of the region for the set.
  bool proved(std::size_t s, const std::string& region, std::size_t i) const;

  const std::map<std::string, std::size_t>& as_is(std::size_t s) const { return of_[s].as_is; }
  const std::map<std::size_t, std::string>& unreadable() const { return unreadable_; }
  const KnownDigests& known() const { return known_; }

 private:
  struct Member {
    std::size_t set;
    std::string region;
    std::vector<std::size_t> roms;  // those with a cut
  };
  void index(std::size_t s);
  void plan_cuts(std::size_t s, const std::set<std::string>& regions);
  void plan_rule_cuts(std::size_t s);
  bool given_region(const std::string& region) const;
  void match_whole(std::size_t i, const std::vector<std::uint8_t>& bytes);
  void slide(std::size_t i, const std::vector<std::uint8_t>& bytes);
  void cut_plain(std::size_t i, std::vector<std::uint8_t> bytes);
  // The ROMs of the members that the view's cuts are: read only, so
  // that groups can be cut at once.
  using Hits = std::vector<std::pair<const Member*, std::size_t>>;
  Hits hits(const View& view, const std::vector<const Member*>& members) const;
  void record(std::size_t i, const Hits& hits);

  const std::vector<Game>& sets_;
  const std::vector<Input>& inputs_;
  const std::vector<SourceOption>& given_;
  std::vector<std::string> only_;
  std::vector<SetEvidence> of_;                            // one a set
  std::set<std::pair<std::string, std::uint64_t>> names_;  // of the inputs, lower-case
  std::unordered_multimap<std::uint32_t, std::pair<std::size_t, std::size_t>> by_crc_;
  std::set<std::uint64_t> sizes_;
  std::set<std::uint64_t> unplaced_sizes_;
  std::map<std::string, std::vector<Member>> groups_;  // by lock_key
  std::uint64_t shortest_cut_ = UINT64_MAX;            // the smallest file any cut fits
  std::uint64_t limit_ = 0;
  std::map<std::string, ProofCounts> any_set_;
  std::map<std::size_t, std::string> unreadable_;
  KnownDigests known_;
};

}  // namespace neo::rom

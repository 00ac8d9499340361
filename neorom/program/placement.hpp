// SPDX-License-Identifier: MIT
// Where build puts a set: the zip named, a folder of one set's ROM files
// named, or a ROM folder that holds each set as SET.zip (or SET/), as MAME
// and FinalBurn Neo look for it; and what stands there already.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "list/rom_list.hpp"

namespace neo::rom {

struct Placement {
  enum class Kind { zip, set_folder, rom_folder };
  Kind kind = Kind::zip;
  std::string out;        // as given
  bool unzipped = false;  // a ROM folder's sets as folders

  // The zip or folder the set goes to. Throws OutputError for a set name
  // that could leave the ROM folder or is no file name.
  std::string path_of(const Game& game) const;
};

// A name ending in a path separator, an existing folder that holds no ROM
// file of `sets`, or --unzipped: a ROM folder. A name ending in .zip: that
// zip. Else a folder of the set's ROM files, as scripts have it.
Placement place_output(const std::string& out, bool unzipped, const std::vector<Game>& sets);

// How many of the set's counted ROMs the zip or folder at `path` holds
// right; none when nothing is there. What cannot be read counts as none.
std::optional<std::size_t> ok_in_place(const Game& game, const std::string& path, bool split);

}  // namespace neo::rom

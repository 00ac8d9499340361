// SPDX-License-Identifier: MIT
// The check of a set's ROM files as they stand, in a folder or a zip.
#pragma once
#include <string>
#include <vector>

#include "containers/container.hpp"
#include "list/rom_list.hpp"
#include "planning/verdict.hpp"
#include "sources/sources.hpp"

namespace neo::rom {

// A verdict for every ROM of the list, in its order, each ROM looked up by
// its exact name in `files`; `path` names the folder or zip in the reasons.
// Each file is planned as a ROM file as it stands, as build plans one; a
// file whose checksums are `known` is read again only when it is not the
// ROM, to say why.
std::vector<Verdict> check_files(const Game& game, Container& files, const std::string& path,
                                 const KnownDigests* known = nullptr);

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
// A source made ready for its ROMs to be cut: loaded, or laid out from
// files of its ROMs, and locked for a set that MAME decrypts at load.
// Planning and writing prepare a source the same way.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "list/rom_list.hpp"
#include "protection/protection.hpp"
#include "sources/sources.hpp"

namespace neo::rom {

using SourceLoader = std::function<std::unique_ptr<Source>(const SourceOption&)>;

// Fetches the bytes of a file that holds the ROM, as read; false when there is none.
using RomFetcher = std::function<bool(const RomEntry&, std::vector<std::uint8_t>&)>;

// The region `option` names, as MAME holds it, laid out from files that
// hold its ROMs: each placed as MAME loads it. For a set MAME decrypts,
// files of decrypted ROMs so make what a port holds, to be locked again.
// Null when no file is found or one does not fit. Throws SourceError.
std::unique_ptr<Source> lay_out(const Game& game, const SourceOption& option, const RomFetcher& fetch);

struct Prepared {
  std::unique_ptr<Source> source;  // null when it could not be made
  std::string why;                 // then why, for its ROMs' verdicts
  // For a set whose fix layer is the sprites' end: that fix layer, to check
  // a fix file given all the same.
  std::vector<std::uint8_t> fix_of_sprites;
};

// The source of `option` for the set, its notes for the report added to
// `notes`. A ROM file as it stands is loaded as it is.
Prepared prepare_source(const Game& game, const Protection* protection, const SourceOption& option,
                        const SourceLoader& load, std::vector<std::string>& notes);

}  // namespace neo::rom

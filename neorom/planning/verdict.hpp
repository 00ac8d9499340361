// SPDX-License-Identifier: MIT
// What is said of each ROM of a set, by build and by verify alike.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "base/checksums.hpp"
#include "cuts/plan.hpp"
#include "list/rom_list.hpp"

namespace neo::rom {

enum class Word { ok, bad, missing, unbuilt, parent, nodump, bios };

struct Verdict {
  Word word = Word::unbuilt;
  std::optional<std::uint32_t> crc;  // of the bytes found, when any were
  std::string reason;
  // No port's bytes can match the checksums: MAME never loads the ROM as listed.
  bool unprovable = false;
};

const char* word_text(Word word);

// True when the ROM's bytes are the ones the list describes.
bool matches(const RomEntry& rom, const Digest& digest);

// The verdict of an entry that is not this set's to build or check, if so:
// a BIOS ROM, a ROM without a dump, or (with `split`) one of the parent's.
std::optional<Verdict> settled_by_list(const Game& game, const RomEntry& rom, bool split);

// The verdict of bytes made or found for the ROM; `mended` says how they
// were found where that was not as listed.
Verdict judged(const RomEntry& rom, const Digest& digest, std::string mended = {});

// The ROM as MAME keeps it: some of its bytes never reach memory, so no
// bytes a port holds can match its checksums.
Verdict partly_kept(const RomEntry& rom, const Plan& plan, const Digest& digest);

// 0 when every ROM is ok, in the parent or BIOS set or without a dump; else 1.
int verdicts_status(const std::vector<Verdict>& verdicts);

}  // namespace neo::rom

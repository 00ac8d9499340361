// SPDX-License-Identifier: MIT
// The report: one line a ROM of the game, in the list's order, then a summary.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "checksums.hpp"
#include "rom_list.hpp"

namespace neo::rom {

enum class Word { ok, bad, missing, unbuilt, parent, nodump };

struct Verdict {
  Word word = Word::unbuilt;
  std::optional<std::uint32_t> crc;  // of the bytes found, when any were
  std::string reason;
};

const char* word_text(Word word);

// True when the ROM's bytes are the ones the list describes.
bool matches(const RomEntry& rom, const Digest& digest);

// The verdict of an entry that is not this set's to build or check, if so.
std::optional<Verdict> settled_by_list(const Game& game, const RomEntry& rom);

// Prints the report's lines and its summary.
void print_report(std::FILE* out, const Game& game, const std::vector<Verdict>& verdicts);

// 0 when every ROM is ok, in the parent set or without a dump; else 1.
int report_status(const std::vector<Verdict>& verdicts);

}  // namespace neo::rom

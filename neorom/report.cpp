// SPDX-License-Identifier: MIT
#include "report.hpp"

#include "console.hpp"
#include "neorom_texts.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace txt = neorom_text;

// Any value outside the six listed words falls through the switch and is shown as "bad".
const char* word_text(Word word) {
  switch (word) {
    case Word::ok: return "ok";
    case Word::bad: return "bad";
    case Word::missing: return "missing";
    case Word::unbuilt: return "unbuilt";
    case Word::parent: return "parent";
    case Word::nodump: return "nodump";
  }
  return "bad";
}

// Size must always agree, while a CRC or SHA-1 is compared only when the list gives one: an entry
// with a CRC and no SHA-1 matches on size and CRC alone. An entry that is not checkable never
// matches.
bool matches(const RomEntry& rom, const Digest& digest) {
  return rom.checkable() && digest.size == rom.size && (!rom.crc || *rom.crc == digest.crc) &&
         (!rom.sha1 || *rom.sha1 == digest.sha1);
}

// An empty result means the ROM is the set's own to build or check. A ROM found elsewhere is
// settled as parent, naming the parent when there is one, and one without checksums is settled as
// nodump.
std::optional<Verdict> settled_by_list(const Game& game, const RomEntry& rom) {
  if (rom.elsewhere()) {
    const std::string parent = game.parent();
    return Verdict{Word::parent, std::nullopt,
                   parent.empty() ? txt::kWhyParentUnnamed : fill(txt::kWhyParent, {parent})};
  }
  if (!rom.checkable()) return Verdict{Word::nodump, std::nullopt, txt::kWhyNoChecksums};
  return std::nullopt;
}

// Verdicts are paired with game.roms by index, so there must be no more verdicts than listed ROMs.
void print_report(std::FILE* out, const Game& game, const std::vector<Verdict>& verdicts) {
  // One counter for each of the six words, indexed by the enum's value.
  std::size_t counts[6] = {};
  for (std::size_t i = 0; i < verdicts.size(); ++i) {
    const RomEntry& rom = game.roms[i];
    const Verdict& v = verdicts[i];
    ++counts[static_cast<int>(v.word)];
    const std::string crc = v.crc ? crc_text(*v.crc) : "-";
    if (v.reason.empty())
      say(out, txt::kLine, {rom.name, decimal(rom.size), crc, word_text(v.word)});
    else
      say(out, txt::kLineWithReason, {rom.name, decimal(rom.size), crc, word_text(v.word), v.reason});
  }
  // The head sets ok against every verdict: 10 verdicts with 8 ok and 2 missing give 8 of 10, then
  // a count for missing.
  std::string text = fill(txt::kSummaryHead, {game.name, decimal(counts[static_cast<int>(Word::ok)]),
                                        decimal(verdicts.size())});
  for (Word word : {Word::bad, Word::missing, Word::unbuilt, Word::nodump}) {
    const std::size_t n = counts[static_cast<int>(word)];
    if (n > 0) text += fill(txt::kSummaryCount, {decimal(n), word_text(word)});
  }
  if (const std::size_t n = counts[static_cast<int>(Word::parent)]; n > 0) {
    const std::string parent = game.parent();
    text += parent.empty() ? fill(txt::kSummaryParentUnnamed, {decimal(n)})
                           : fill(txt::kSummaryParent, {decimal(n), parent});
  }
  say(out, txt::kSummaryEnd, {text});
}

// Parent and nodump verdicts do not fail the run, and the first bad, missing or unbuilt one
// returns 1.
int report_status(const std::vector<Verdict>& verdicts) {
  for (const Verdict& v : verdicts)
    if (v.word == Word::bad || v.word == Word::missing || v.word == Word::unbuilt) return 1;
  return 0;
}

}  // namespace neo::rom

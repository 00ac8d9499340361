// SPDX-License-Identifier: MIT
#include "report/report.hpp"

#include <algorithm>

#include "console.hpp"
#include "base/texts.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace txt = neorom_text;

void print_report(std::FILE* out, const Game& game, const std::vector<Verdict>& verdicts,
                  const std::vector<std::string>& notes) {
  const auto count = [&verdicts](Word word) {
    return static_cast<std::size_t>(
        std::count_if(verdicts.begin(), verdicts.end(), [word](const Verdict& v) { return v.word == word; }));
  };
  for (std::size_t i = 0; i < verdicts.size(); ++i) {
    const RomEntry& rom = game.roms[i];
    const Verdict& v = verdicts[i];
    if (v.word == Word::bios) continue;  // one line for them all, below
    const std::string crc = v.crc ? crc_text(*v.crc) : "-";
    if (v.reason.empty())
      say(out, txt::kLine, {rom.name, decimal(rom.size), crc, word_text(v.word)});
    else
      say(out, txt::kLineWithReason, {rom.name, decimal(rom.size), crc, word_text(v.word), v.reason});
  }
  if (const std::size_t n = count(Word::bios); n > 0) {
    const std::string set = game.bios_set.empty() ? txt::kTheBiosSet : fill(txt::kNamedSet, {game.bios_set});
    say(out, n == 1 ? txt::kBiosLineOne : txt::kBiosLine, {decimal(n), set});
  }
  for (const std::string& note : notes) say(out, txt::kSummaryEnd, {note});
  const std::size_t own = verdicts.size() - count(Word::bios);
  std::string text = fill(txt::kSummaryHead, {game.name, decimal(count(Word::ok)), decimal(own)});
  for (Word word : {Word::bad, Word::missing, Word::unbuilt, Word::nodump}) {
    const std::size_t n = count(word);
    if (n > 0) text += fill(txt::kSummaryCount, {decimal(n), word_text(word)});
  }
  if (const std::size_t n = count(Word::parent); n > 0) {
    const std::string parent = game.cloneof.empty() ? game.parent() : game.cloneof;
    text += parent.empty() ? fill(txt::kSummaryParentUnnamed, {decimal(n)})
                           : fill(txt::kSummaryParent, {decimal(n), parent});
  }
  say(out, txt::kSummaryEnd, {text});
}

}  // namespace neo::rom

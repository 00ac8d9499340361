// SPDX-License-Identifier: MIT
#include "report/report.hpp"

#include <set>
#include <string_view>

#include "console.hpp"
#include "base/texts.hpp"
#include "containers/container.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace txt = neorom_text;

void print_report(std::FILE* out, const Game& game, const std::vector<Verdict>& verdicts,
                  const std::vector<std::string>& notes) {
  // A ROM the list gives twice is one file: counted once, by its first line.
  std::vector<bool> counted(verdicts.size());
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < verdicts.size(); ++i) counted[i] = names.insert(game.roms[i].name).second;
  const auto count = [&](Word word) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < verdicts.size(); ++i) n += counted[i] && verdicts[i].word == word;
    return n;
  };
  for (std::size_t i = 0; i < verdicts.size(); ++i) {
    const RomEntry& rom = game.roms[i];
    const Verdict& v = verdicts[i];
    if (v.word == Word::bios) continue;  // one line for them all, below
    const std::string crc = v.crc ? crc_text(*v.crc) : "-";
    if (v.reason.empty())
      say(out, txt::kLine, {rom.name, decimal(rom.size), crc, word_text(v.word)});
    else
      say(out, txt::kLineWithReason, {rom.name, decimal(rom.size), crc, word_text(v.word), printable(v.reason)});
  }
  if (const std::size_t n = count(Word::bios); n > 0) {
    const std::string set = game.bios_set.empty() ? txt::kTheBiosSet : fill(txt::kNamedSet, {game.bios_set});
    say(out, n == 1 ? txt::kBiosLineOne : txt::kBiosLine, {decimal(n), set});
  }
  // Reasons and notes name files as given, and a name may hold terminal escapes.
  for (const std::string& note : notes) say(out, txt::kSummaryEnd, {printable(note)});
  const std::size_t own = names.size() - count(Word::bios);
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

// SPDX-License-Identifier: MIT
#include "report/report.hpp"

#include <algorithm>
#include <set>
#include <string_view>

#include "console.hpp"
#include "base/texts.hpp"
#include "containers/container.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// A ROM the list gives twice is one file: counted once, by its first line.
std::vector<bool> first_of_name(const Game& game, const std::vector<Verdict>& verdicts) {
  // first[i] is true only at the first entry of its name. The set holds views into game.roms'
  // names, which outlive it.
  std::vector<bool> first(verdicts.size());
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < verdicts.size(); ++i) first[i] = names.insert(game.roms[i].name).second;
  return first;
}

std::size_t count_word(const std::vector<bool>& first, const std::vector<Verdict>& verdicts, Word word) {
  std::size_t n = 0;
  // A later entry of a name already seen adds nothing, whatever its word.
  for (std::size_t i = 0; i < verdicts.size(); ++i) n += first[i] && verdicts[i].word == word;
  return n;
}

}  // namespace

std::string summary_text(const Game& game, const std::vector<Verdict>& verdicts) {
  const std::vector<bool> first = first_of_name(game, verdicts);
  const auto count = [&](Word word) { return count_word(first, verdicts, word); };
  // The ROMs counted against are the distinct names less the BIOS ones. For example, five entries
  // with one name repeated and one BIOS ROM give 4 - 1 = 3.
  const std::size_t own = static_cast<std::size_t>(std::count(first.begin(), first.end(), true)) - count(Word::bios);
  std::string text = fill(txt::kSummaryHead, {game.name, decimal(count(Word::ok)), decimal(own)});
  for (Word word : {Word::bad, Word::missing, Word::unbuilt, Word::nodump}) {
    const std::size_t n = count(word);
    if (n > 0) text += fill(txt::kSummaryCount, {decimal(n), word_text(word)});
  }
  if (const std::size_t n = count(Word::parent); n > 0) {
    // cloneof names the parent when it is set, and game.parent() is the fallback. When both are
    // empty, the unnamed form is used.
    const std::string parent = game.cloneof.empty() ? game.parent() : game.cloneof;
    text += parent.empty() ? fill(txt::kSummaryParentUnnamed, {decimal(n)})
                           : fill(txt::kSummaryParent, {decimal(n), parent});
  }
  return text;
}

// The per-ROM lines, the BIOS line and the notes go to `lines`, and only the summary goes to
// `out`.
void print_report(std::FILE* lines, std::FILE* out, const Game& game, const std::vector<Verdict>& verdicts,
                  const std::vector<std::string>& notes) {
  for (std::size_t i = 0; i < verdicts.size(); ++i) {
    const RomEntry& rom = game.roms[i];
    const Verdict& v = verdicts[i];
    if (v.word == Word::bios) continue;  // one line for them all, below
    const std::string crc = v.crc ? crc_text(*v.crc) : "-";
    if (v.reason.empty())
      say(lines, txt::kLine, {rom.name, decimal(rom.size), crc, word_text(v.word)});
    else
      say(lines, txt::kLineWithReason, {rom.name, decimal(rom.size), crc, word_text(v.word), printable(v.reason)});
  }
  // The BIOS line counts distinct BIOS names and uses the singular text when there is exactly one.
  if (const std::size_t n = count_word(first_of_name(game, verdicts), verdicts, Word::bios); n > 0) {
    const std::string set = game.bios_set.empty() ? txt::kTheBiosSet : fill(txt::kNamedSet, {game.bios_set});
    say(lines, n == 1 ? txt::kBiosLineOne : txt::kBiosLine, {decimal(n), set});
  }
  // Reasons and notes name files as given, and a name may hold terminal escapes.
  for (const std::string& note : notes) say(lines, txt::kSummaryEnd, {printable(note)});
  say(out, txt::kSummaryEnd, {summary_text(game, verdicts)});
}

}  // namespace neo::rom

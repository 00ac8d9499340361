// SPDX-License-Identifier: MIT
#include "planning/verdict.hpp"

#include "base/exit_status.hpp"
#include "base/texts.hpp"
#include "console.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// "128 KiB", "2 MiB", or bytes where neither is whole.
std::string amount(std::uint64_t n) {
  // Whole MiB is checked first, so 2097152 prints as "2 MiB" rather than "2048 KiB". Zero falls
  // through to "0 bytes", and 1536 becomes "1536 bytes".
  if (n != 0 && n % (1u << 20) == 0) return decimal(n >> 20) + " MiB";
  if (n != 0 && n % (1u << 10) == 0) return decimal(n >> 10) + " KiB";
  return decimal(n) + " bytes";
}

}  // namespace

const char* word_text(Word word) {
  switch (word) {
    case Word::ok: return "ok";
    case Word::bad: return "bad";
    case Word::missing: return "missing";
    case Word::unbuilt: return "unbuilt";
    case Word::parent: return "parent";
    case Word::nodump: return "nodump";
    case Word::bios: return "bios";
  }
  // A value outside the enum prints as "bad".
  return "bad";
}

// An entry that is not checkable never matches. The size must be equal, and each of CRC32 and
// SHA-1 is compared only when the list gives it.
bool matches(const RomEntry& rom, const Digest& digest) {
  return rom.checkable() && digest.size == rom.size && (!rom.crc || *rom.crc == digest.crc) &&
         (!rom.sha1 || *rom.sha1 == digest.sha1);
}

// BIOS comes first, so a shared BIOS ROM is "bios", not "parent". Under split, a shared ROM names
// cloneof, else game.parent(). Only then is a ROM without checksums "nodump".
std::optional<Verdict> settled_by_list(const Game& game, const RomEntry& rom, bool split) {
  if (rom.board()) return Verdict{Word::bios, std::nullopt, ""};
  if (split && rom.shared()) {
    const std::string parent = game.cloneof.empty() ? game.parent() : game.cloneof;
    return Verdict{Word::parent, std::nullopt,
                   parent.empty() ? txt::kWhyParentUnnamed : fill(txt::kWhyParent, {parent})};
  }
  if (!rom.checkable()) return Verdict{Word::nodump, std::nullopt, txt::kWhyNoChecksums};
  return std::nullopt;
}

// On a mismatch the found CRC is kept and the listed CRC is quoted, or "-" when none is listed. A
// matching baddump gets its reason only when no mending reason was given.
Verdict judged(const RomEntry& rom, const Digest& digest, std::string mended) {
  if (!matches(rom, digest))
    return {Word::bad, digest.crc, fill(txt::kWhyDiffers, {rom.crc ? crc_text(*rom.crc) : "-"})};
  if (mended.empty() && rom.status == DumpStatus::baddump) mended = txt::kWhyBadDump;
  return {Word::ok, digest.crc, std::move(mended)};
}

// Counts unfilled bytes, and prefix stays true only while no filled piece precedes a kept one. For
// example, a kept 64 KiB then a filled piece says "first 64 KiB"; filled then kept gives the part
// reason.
Verdict partly_kept(const RomEntry& rom, const Plan& plan, const Digest& digest) {
  std::uint64_t kept = 0;
  bool prefix = true;
  bool gap = false;
  for (const Piece& p : plan.pieces) {
    if (p.filled) {
      gap = true;
      continue;
    }
    kept += p.length;
    prefix = prefix && !gap;
  }
  const std::string reason = kept == 0 ? std::string(txt::kWhyKeptNone)
                             : prefix  ? fill(txt::kWhyKeptFirst, {amount(kept)})
                                       : fill(txt::kWhyKeptPart, {amount(kept), amount(rom.size)});
  return {Word::bad, digest.crc, reason, true};
}

// Only bad, missing and unbuilt make the status kNotAllOk.
int verdicts_status(const std::vector<Verdict>& verdicts) {
  for (const Verdict& v : verdicts)
    if (v.word == Word::bad || v.word == Word::missing || v.word == Word::unbuilt) return kNotAllOk;
  return kAllOk;
}

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "set/verify.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "base/regions.hpp"
#include "base/texts.hpp"
#include "console.hpp"
#include "planning/planner.hpp"
#include "planning/slips.hpp"
#include "printed.hpp"
#include "protection/protection.hpp"
#include "set/prepare.hpp"
#include "streams.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// The file's bytes to `sink` in pieces, to its end.
void read_all(Container& files, const Entry& file, const std::function<void(const std::uint8_t*, std::size_t)>& sink) {
  const auto reader = files.open(file);
  std::vector<std::uint8_t> chunk(kStep);
  while (const std::size_t n = reader->read_some(chunk)) sink(chunk.data(), n);
}

class Verifier {
 public:
  Verifier(const Game& game, Container& files, const std::string& path)
      : game_(game), files_(files), path_(path) {}

  Verdict check(const RomEntry& rom) {
    if (auto settled = settled_by_list(game_, rom, false)) return *settled;
    const auto file = files_.find(rom.name);
    if (!file) {
      // A set split from its parent holds only its own ROMs.
      if (rom.shared()) return *settled_by_list(game_, rom, true);
      return {Word::missing, std::nullopt, fill(txt::kWhyMissing, {path_})};
    }
    if (file->kind != Entry::Kind::file) return {Word::bad, std::nullopt, fill(txt::kWhyUnreadable, {txt::kNotRegular})};
    // Only a file of a listed size can hold a listed ROM; anything else is
    // not read at all, however big it claims to be.
    const bool listed_size = std::any_of(game_.roms.begin(), game_.roms.end(),
                                         [&](const RomEntry& r) { return r.size == file->size; });
    if (!listed_size) return {Word::bad, std::nullopt, fill(txt::kWhyWrongSize, {decimal(file->size)})};
    Digest found;
    try {
      Hasher hasher;
      read_all(files_, *file, [&](const std::uint8_t* data, std::size_t n) { hasher.update(data, n); });
      found = hasher.finish();
    } catch (const ContainerError& e) {
      return {Word::bad, std::nullopt, fill(txt::kWhyUnreadable, {e.reason()})};
    }
    if (matches(rom, found)) return judged(rom, found);
    for (const RomEntry& other : game_.roms) {
      if (&other != &rom && other.name != rom.name && matches(other, found))
        return {Word::bad, found.crc, fill(txt::kWhyOtherRom, {other.name})};
    }
    if (found.size != rom.size)
      return {Word::bad, found.crc, fill(txt::kWhyWrongSize, {decimal(found.size)})};
    if (const char* slip = slip_of(rom, *file)) return {Word::bad, found.crc, slip};
    if (decrypted(rom)) return {Word::bad, found.crc, txt::kWhyDecrypted};
    return judged(rom, found);
  }

 private:
  // For a set MAME decrypts at load: whether the file holds the ROM as MAME
  // decrypts it. The files of its region are laid out as MAME loads them
  // and locked as a port's bytes would be; the ROM cut from that is the
  // listed one if the files were decrypted.
  bool decrypted(const RomEntry& rom) {
    const Protection* protection = find_protection(game_.name);
    if (!protection || !rom.placed()) return false;
    const std::string region = bare_region(source_region(protection, rom.region));
    auto [it, added] = locked_.try_emplace(region);
    if (added) it->second = lock_files(*protection, region);
    if (!it->second) return false;
    std::string note;
    const auto plan = Planner(game_, *it->second).loading_plan(rom, note);
    return plan && fits(*it->second, *plan) && matches(rom, digest_of(*it->second, *plan));
  }

  std::unique_ptr<Source> lock_files(const Protection& protection, const std::string& region) {
    const SourceKind kind = region == region::kSprites ? SourceKind::sprites : SourceKind::plain;
    const SourceOption option{region, path_, kind, kind == SourceKind::sprites};
    try {
      auto source = lay_out(game_, option, [&](const RomEntry& r, std::vector<std::uint8_t>& bytes) {
        const auto file = files_.find(r.name);
        if (!file || file->size != r.size) return false;
        bytes.clear();
        read_all(files_, *file, [&](const std::uint8_t* d, std::size_t n) { bytes.insert(bytes.end(), d, d + n); });
        return true;
      });
      if (!source) return nullptr;
      std::vector<std::string> notes;
      lock(protection, *source, notes);
      return source;
    } catch (const SourceError&) {
      return nullptr;  // a file that cannot be read too
    }
  }

  std::map<std::string, std::unique_ptr<Source>> locked_;
  // The file read again, to undo each slip that a ROM file can show.
  const char* slip_of(const RomEntry& rom, const Entry& file) {
    std::vector<std::uint8_t> bytes;
    try {
      read_all(files_, file, [&](const std::uint8_t* d, std::size_t n) { bytes.insert(bytes.end(), d, d + n); });
    } catch (const ContainerError&) {
      return nullptr;
    }
    const auto view = Source::of_view({"", path_, SourceKind::plain}, std::move(bytes));
    const Slip* slip = Planner(game_, *view).slip_shown(rom);
    return slip ? slip->found : nullptr;
  }

  const Game& game_;
  Container& files_;
  const std::string& path_;
};

}  // namespace

std::vector<Verdict> check_files(const Game& game, Container& files, const std::string& path) {
  Verifier verifier(game, files, path);
  std::vector<Verdict> verdicts;
  for (const RomEntry& rom : game.roms) verdicts.push_back(verifier.check(rom));
  return verdicts;
}

}  // namespace neo::rom

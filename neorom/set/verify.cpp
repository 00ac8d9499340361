// SPDX-License-Identifier: MIT
#include "set/verify.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "base/regions.hpp"
#include "base/texts.hpp"
#include "console.hpp"
#include "planning/planner.hpp"
#include "planning/slips.hpp"
#include "printed.hpp"
#include "protection/protection.hpp"
#include "set/assemble.hpp"
#include "set/prepare.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// The file's bytes, as many as it declares: one that holds more is not
// inflated past them, and one whose CRC32 is wrong is refused at its end.
std::vector<std::uint8_t> bytes_of(Container& files, const Entry& file) {
  const auto reader = files.open(file);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size));
  reader->read(bytes);
  reader->finish();
  return bytes;
}

class Verifier {
 public:
  Verifier(const Game& game, Container& files, const std::string& path)
      : game_(game), files_(files), path_(path) {}

  std::vector<Verdict> run(const KnownDigests* known) {
    const std::vector<SourceOption> sources = find_files();
    const SetPlan plan =
        plan_set(game_, sources, false, [this](const SourceOption& option) { return load(option); }, known);
    std::vector<Verdict> verdicts;
    for (std::size_t i = 0; i < game_.roms.size(); ++i) verdicts.push_back(check(i, plan));
    return verdicts;
  }

 private:
  struct Found {
    std::optional<Entry> entry;
    std::size_t first = 0;                  // the first ROM of its name
    std::optional<std::string> unreadable;  // why it could not be read
  };

  // Only a file of a listed size can hold a listed ROM; anything else is
  // not read at all, however big it claims to be.
  bool listed_size(std::uint64_t size) const {
    return std::any_of(game_.roms.begin(), game_.roms.end(), [&](const RomEntry& r) { return r.size == size; });
  }

  // Each name's file, a source as it stands when it is of a listed size;
  // keyed as gather_inputs keys it, so that a known digest is found.
  std::vector<SourceOption> find_files() {
    std::vector<SourceOption> sources;
    for (std::size_t i = 0; i < game_.roms.size(); ++i) {
      const RomEntry& rom = game_.roms[i];
      if (settled_by_list(game_, rom, false)) continue;
      const auto [it, added] = found_.try_emplace(rom.name, Found{files_.find(rom.name), i, std::nullopt});
      const auto& entry = it->second.entry;
      if (!added || !entry || entry->kind != Entry::Kind::file || !listed_size(entry->size)) continue;
      SourceOption option = source_of(input_of(files_, *it->second.entry), "", SourceKind::plain);
      option.rom = rom.name;
      sources.push_back(std::move(option));
    }
    return sources;
  }

  // The file as it holds its bytes; none when it cannot be read, and why kept.
  std::unique_ptr<Source> load(const SourceOption& option) {
    Found& file = found_.at(option.rom);
    try {
      return Source::of_view(option, bytes_of(files_, *file.entry));
    } catch (const ContainerError& e) {
      file.unreadable = e.reason();
      return nullptr;
    }
  }

  Verdict check(std::size_t i, const SetPlan& plan) {
    const RomEntry& rom = game_.roms[i];
    if (settled_by_list(game_, rom, false)) return plan.verdicts[i];
    const Found& file = found_.at(rom.name);
    if (!file.entry) {
      // A set split from its parent holds only its own ROMs.
      if (rom.shared()) return *settled_by_list(game_, rom, true);
      return {Word::missing, std::nullopt, fill(txt::kWhyMissing, {path_})};
    }
    if (file.entry->kind != Entry::Kind::file)
      return {Word::bad, std::nullopt, fill(txt::kWhyUnreadable, {txt::kNotRegular})};
    if (!listed_size(file.entry->size))
      return {Word::bad, std::nullopt, fill(txt::kWhyWrongSize, {decimal(file.entry->size)})};
    if (file.unreadable) return {Word::bad, std::nullopt, fill(txt::kWhyUnreadable, {*file.unreadable})};
    const std::optional<Digest>& found = plan.roms[file.first].digest;
    if (!found) return plan.verdicts[i];
    // A later entry of the name is judged by its own checksums.
    Verdict judged_here = i == file.first ? plan.verdicts[i] : judged(rom, *found);
    if (judged_here.word == Word::ok) return judged_here;
    return why_not(rom, *file.entry, *found);
  }

  // Why the file is not the ROM, as far as its bytes tell.
  Verdict why_not(const RomEntry& rom, const Entry& file, const Digest& found) {
    for (const RomEntry& other : game_.roms) {
      if (&other != &rom && other.name != rom.name && matches(other, found))
        return {Word::bad, found.crc, fill(txt::kWhyOtherRom, {other.name})};
    }
    if (found.size != rom.size) return {Word::bad, found.crc, fill(txt::kWhyWrongSize, {decimal(found.size)})};
    if (const char* slip = slip_of(rom, file)) return {Word::bad, found.crc, slip};
    if (decrypted(rom)) return {Word::bad, found.crc, txt::kWhyDecrypted};
    return judged(rom, found);
  }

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
    const auto plan = loading_plan(game_, rom, it->second->option().region, it->second->kind(), note);
    return plan && fits(*it->second, *plan) && matches(rom, digest_of(*it->second, *plan));
  }

  std::unique_ptr<Source> lock_files(const Protection& protection, const std::string& region) {
    const SourceKind kind = region == region::kSprites ? SourceKind::sprites : SourceKind::plain;
    const SourceOption option{region, path_, kind, kind == SourceKind::sprites};
    try {
      auto source = lay_out(game_, option, [&](const RomEntry& r, std::vector<std::uint8_t>& bytes) {
        const auto file = files_.find(r.name);
        if (!file || file->size != r.size) return false;
        bytes = bytes_of(files_, *file);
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

  // The file read again, to undo each slip that a ROM file can show.
  const char* slip_of(const RomEntry& rom, const Entry& file) {
    std::vector<std::uint8_t> bytes;
    try {
      bytes = bytes_of(files_, file);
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
  std::map<std::string, Found> found_;  // by ROM name
  std::map<std::string, std::unique_ptr<Source>> locked_;
};

}  // namespace

std::vector<Verdict> check_files(const Game& game, Container& files, const std::string& path,
                                 const KnownDigests* known) {
  return Verifier(game, files, path).run(known);
}

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "set/verify.hpp"

#include <algorithm>
#include <map>
#include <memory>

#include "base/texts.hpp"
#include "console.hpp"
#include "planning/planner.hpp"
#include "planning/slips.hpp"
#include "printed.hpp"
#include "protection/protection.hpp"
#include "set/assemble.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

class Verifier {
 public:
  Verifier(const Game& game, RomStore& store, const std::string& path)
      : game_(game), store_(store), path_(path) {}

  Verdict check(const RomEntry& rom) {
    if (auto settled = settled_by_list(game_, rom, false)) return *settled;
    const auto size = store_.size_of(rom.name);
    if (!size) {
      // A set split from its parent holds only its own ROMs.
      if (rom.shared()) return *settled_by_list(game_, rom, true);
      return {Word::missing, std::nullopt, fill(txt::kWhyMissing, {path_})};
    }
    // Only a file of a listed size can hold a listed ROM; anything else is
    // not read at all, however big it claims to be.
    const bool listed_size = std::any_of(game_.roms.begin(), game_.roms.end(),
                                         [&](const RomEntry& r) { return r.size == *size; });
    if (!listed_size) return {Word::bad, std::nullopt, fill(txt::kWhyWrongSize, {decimal(*size)})};
    Digest found;
    try {
      Hasher hasher;
      store_.read(rom.name, [&](const std::uint8_t* data, std::size_t n) { hasher.update(data, n); });
      found = hasher.finish();
    } catch (const StoreError& e) {
      return {Word::bad, std::nullopt, fill(txt::kWhyUnreadable, {e.what()})};
    }
    if (matches(rom, found)) return judged(rom, found);
    for (const RomEntry& other : game_.roms) {
      if (&other != &rom && other.name != rom.name && matches(other, found))
        return {Word::bad, found.crc, fill(txt::kWhyOtherRom, {other.name})};
    }
    if (found.size != rom.size)
      return {Word::bad, found.crc, fill(txt::kWhyWrongSize, {decimal(found.size)})};
    if (const char* slip = slip_of(rom)) return {Word::bad, found.crc, slip};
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
    const auto plan = loading_plan(game_, rom, it->second->option().region, it->second->kind(), note);
    return plan && fits(*it->second, *plan) && matches(rom, digest_of(*it->second, *plan));
  }

  std::unique_ptr<Source> lock_files(const Protection& protection, const std::string& region) {
    const SourceKind kind = region == "sprites" ? SourceKind::sprites : SourceKind::plain;
    const SourceOption option{region, path_, kind, kind == SourceKind::sprites};
    try {
      auto source = lay_out(game_, option, [&](const RomEntry& r, std::vector<std::uint8_t>& bytes) {
        if (store_.size_of(r.name) != r.size) return false;
        bytes.clear();
        store_.read(r.name, [&](const std::uint8_t* d, std::size_t n) { bytes.insert(bytes.end(), d, d + n); });
        return true;
      });
      if (!source) return nullptr;
      std::vector<std::string> notes;
      lock(protection, *source, notes);
      return source;
    } catch (const StoreError&) {
      return nullptr;
    } catch (const SourceError&) {
      return nullptr;
    }
  }

  std::map<std::string, std::unique_ptr<Source>> locked_;
  // One more pass over a file that does not match, undoing each slip that
  // a ROM file can show.
  const char* slip_of(const RomEntry& rom) {
    std::vector<const Slip*> shown;
    for (const Slip& slip : slips())
      if (slip.found != nullptr) shown.push_back(&slip);
    std::vector<std::unique_ptr<Hasher>> hashers;
    for (std::size_t k = 0; k < shown.size(); ++k) hashers.push_back(std::make_unique<Hasher>());
    std::vector<std::uint8_t> copy;
    try {
      store_.read(rom.name, [&](const std::uint8_t* data, std::size_t n) {
        for (std::size_t k = 0; k < shown.size(); ++k) {
          copy.assign(data, data + n);
          apply(shown[k]->transforms, std::span<std::uint8_t>(copy));
          hashers[k]->update(copy.data(), n);
        }
      });
    } catch (const StoreError&) {
      return nullptr;
    }
    for (std::size_t k = 0; k < shown.size(); ++k)
      if (matches(rom, hashers[k]->finish())) return shown[k]->found;
    return nullptr;
  }

  const Game& game_;
  RomStore& store_;
  const std::string& path_;
};

}  // namespace

std::vector<Verdict> check_files(const Game& game, RomStore& store, const std::string& path) {
  Verifier verifier(game, store, path);
  std::vector<Verdict> verdicts;
  for (const RomEntry& rom : game.roms) verdicts.push_back(verifier.check(rom));
  return verdicts;
}

}  // namespace neo::rom

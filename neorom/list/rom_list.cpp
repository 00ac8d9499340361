// SPDX-License-Identifier: MIT
// The choice of machines as the list streams by (list_reader.cpp reads
// it), and the games made of them.
#include "list/rom_list.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "base/regions.hpp"
#include "list/bios_roms.hpp"
#include "base/texts.hpp"
#include "characters.hpp"
#include "console.hpp"
#include "list/reader_state.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// Machine names kept for the message when several could be meant.
constexpr std::size_t kNamesShown = 12;
// Far more machines than any list holds; past it, parents are no longer kept.
constexpr std::size_t kMaxMachinesKept = 1u << 20;
// Past these a list is no emulator's: MAME knows a few hundred NEOGEO sets
// of a few dozen entries each.
constexpr std::size_t kMaxSetsKept = 1u << 12;
constexpr std::size_t kMaxRomsKept = 1u << 18;
constexpr std::size_t kMaxBiosesKept = 64;
// The largest NEOGEO set is under 100 MiB; a list asking for more asks
// for work no set needs.
constexpr std::uint64_t kMaxSetBytes = std::uint64_t{1} << 30;

bool has_own_roms(const Game& machine) {
  return std::any_of(machine.roms.begin(), machine.roms.end(), [](const RomEntry& r) { return r.merge.empty(); });
}

// A NEOGEO cartridge's ROMs: a sprites region, or a cartridge slot's
// region (a test cartridge has no sprites).
bool has_cartridge(const Game& machine) {
  return std::any_of(machine.roms.begin(), machine.roms.end(), [](const RomEntry& r) {
    const std::size_t colon = r.region.rfind(':');
    return (colon == std::string::npos ? r.region : r.region.substr(colon + 1)) == region::kSprites ||
           r.region.rfind(region::kCartridgeSlot, 0) == 0;
  });
}

}  // namespace

bool RomEntry::board() const {
  if (!bios.empty()) return true;
  // A DAT gives no regions: its BIOS set's entry, or the checksums, tell.
  if (region.empty() && bios_named) return true;
  if (merge.empty()) return false;
  // A slot's regions are the cartridge's; the BIOS regions are the board's.
  if (region.find(region::kSlot) != std::string::npos) return false;
  return region == region::kZoomy || region == region::kSpritegenZoomy || region.ends_with(region::kBiosEnding);
}

std::string ListReader::State::romof_root(const Game& game, const std::function<bool(const std::string&)>& stop_at) const {
  std::string at = game.romof;
  for (int steps = 0; steps < 8 && !stop_at(at); ++steps) {
    const auto it = romof_of.find(at);
    if (it == romof_of.end()) break;
    at = it->second;
  }
  return at;
}

std::string ListReader::State::bios_set_of(const Game& game) const {
  if (game.isbios || game.romof.empty()) return "";
  const std::string at = romof_root(game, [](const std::string&) { return false; });
  return at == game.cloneof ? "" : at;
}

void ListReader::State::finish_machine() {
  if (!machine.romof.empty() && romof_of.size() < kMaxMachinesKept) romof_of.emplace(machine.name, machine.romof);
  if (machine.isbios) {
    if (bios_sets.size() < kMaxSetsKept) bios_sets.insert(machine.name);
    for (const RomEntry& r : machine.roms)
      if (bios_roms.size() < kMaxRoms) bios_roms.insert(r.name);
  }
  if (every_set) return keep_set();
  if (wanted) {
    if (is_wanted(machine.name))
      chosen = std::move(machine);
    else
      note_near(machine.name);
    // Nothing after it matters, but in a DAT the BIOS set that names the
    // board's ROMs may come later: read on to it, ROMs of no other machine.
    if (chosen && (*kind != ListKind::dat || bios_known(*chosen))) {
      chosen_complete = true;
      XML_StopParser(parser, XML_FALSE);  // a clean stop, not an error
    }
    return;
  }
  if (machine_isdevice || !has_own_roms(machine)) return;
  if (names.size() < kNamesShown) names.push_back(machine.name);
  if (machine.isbios) {
    ++bioses;
    if (!chosen) chosen = std::move(machine);
  } else {
    ++games;
    // A game is preferred to a BIOS that came with it; a second game
    // makes the choice the user's.
    if (games == 1) chosen = std::move(machine);
  }
}

void ListReader::State::keep_set() {
  if (machine.isbios && !machine_isdevice && bioses_kept.size() < kMaxBiosesKept) {
    machine.kind = *kind;
    bioses_kept.push_back(std::move(machine));
    return;
  }
  // A clone may share every ROM with its parent (kizuna4p): it is a set all the same.
  if (machine_isdevice || machine.isbios || machine.roms.empty()) return;
  ++machines_seen;
  if (*kind == ListKind::dat && machine.romof != "neogeo" && kept_names.count(machine.romof) == 0) {
    // A DAT may list a clone before its parent: held until the parent is known.
    if (!machine.romof.empty() && waiting.size() < kMaxSetsKept && roms_waiting + machine.roms.size() <= kMaxRomsKept) {
      roms_waiting += machine.roms.size();
      waiting.emplace_back(machines_seen, std::move(machine));
    }
    return;
  }
  if (*kind != ListKind::dat && !has_cartridge(machine)) return;
  keep(machines_seen, std::move(machine));
}

void ListReader::State::keep(std::size_t order, Game&& game) {
  if (kept.size() >= kMaxSetsKept || roms_kept + game.roms.size() > kMaxRomsKept)
    return stop(fill(txt::kListTooManySets, {label, line(), decimal(kMaxSetsKept)}));
  roms_kept += game.roms.size();
  kept_names.insert(game.name);
  kept.emplace_back(order, std::move(game));
}

void ListReader::State::keep_waiting() {
  for (bool more = true; more;) {
    more = false;
    for (auto it = waiting.begin(); it != waiting.end();) {
      if (kept_names.count(it->second.romof) == 0) {
        ++it;
        continue;
      }
      keep(it->first, std::move(it->second));
      it = waiting.erase(it);
      more = true;
    }
  }
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

bool ListReader::State::is_wanted(std::string_view name) const {
  return name.size() == wanted->size() &&
         std::equal(name.begin(), name.end(), wanted->begin(), [](char a, char b) { return ascii_lower(a) == ascii_lower(b); });
}

namespace {

// Edits (a letter added, dropped or changed) from one name to the other,
// without regard to case.
std::size_t edits(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      row[j] = std::min({up + 1, row[j - 1] + 1, diagonal + (ascii_lower(a[i - 1]) == ascii_lower(b[j - 1]) ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

}  // namespace

void ListReader::State::note_near(const std::string& name) {
  // Set names are short; a long one is no spelling of the wanted name.
  constexpr std::size_t kLongest = 64, kKept = 3;
  if (name.size() > kLongest || wanted->size() > kLongest || machine_isdevice) return;
  const std::size_t d = edits(name, *wanted);
  if (d > std::max<std::size_t>(2, wanted->size() / 3)) return;
  near.emplace_back(d, name);
  std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (near.size() > kKept) near.resize(kKept);
}

bool ListReader::State::bios_known(const Game& game) const {
  if (game.isbios || game.romof.empty()) return true;
  auto is_bios = [&](const std::string& name) { return bios_sets.count(name) > 0; };
  return is_bios(romof_root(game, is_bios));
}

namespace {

// A set's own BIOS (irrmaze's) is named *bios*.sp1 where a list gives no
// region to tell it by; a cartridge's program may be named sp1.sp1.
bool own_bios_name(std::string_view name) {
  std::string low(name);
  for (char& c : low) c = ascii_lower(c);
  return low.ends_with(".sp1") && low.find("bios") != std::string::npos;
}

bool known_bios_rom(const RomEntry& rom) {
  if (own_bios_name(rom.name)) return true;
  return rom.crc && std::any_of(std::begin(kNeogeoBiosRoms), std::end(kNeogeoBiosRoms), [&](const BiosRom& b) {
           return b.crc == *rom.crc && b.size == rom.size;
         });
}

}  // namespace

Game ListReader::State::game_of(Game& m) const {
  Game game = std::move(m);
  game.kind = *kind;
  for (RomEntry& rom : game.roms)
    rom.bios_named = (!rom.merge.empty() && bios_roms.count(rom.name) > 0) || known_bios_rom(rom);
  game.bios_set = bios_set_of(game);
  // Names that would leave the output folder are refused before any use.
  for (const RomEntry& rom : game.roms) {
    if (!rom.board() && !safe_file_name(rom.name))
      throw ListError(fill(txt::kListUnsafeName, {label, rom.name, game.name}));
  }
  // One name, one ROM: the same entry listed twice is fine, two different ones are not.
  std::map<std::string_view, const RomEntry*> by_name;
  std::uint64_t bytes = 0;
  for (const RomEntry& rom : game.roms) {
    if (rom.board()) continue;
    const auto [it, added] = by_name.emplace(rom.name, &rom);
    const RomEntry& a = *it->second;
    if (!added && (a.size != rom.size || a.crc != rom.crc || a.sha1 != rom.sha1))
      throw ListError(fill(txt::kListClash, {label, game.name, rom.name}));
    if (added) bytes += rom.size;
  }
  if (bytes > kMaxSetBytes) throw ListError(fill(txt::kListTooLarge, {label, game.name, decimal(bytes)}));
  return game;
}

Game ListReader::result() {
  State& s = *state_;
  if (!s.kind) throw ListError(fill(txt::kListKind, {s.label}));
  if (s.wanted && !s.chosen) {
    std::string near;
    for (const auto& [distance, name] : s.near) near += (near.empty() ? "" : " or ") + name;
    throw ListError(fill(txt::kNoSuchGame, {*s.wanted, s.label}) + (near.empty() ? "" : fill(txt::kDidYouMean, {near})));
  }
  if (!s.wanted) {
    const std::size_t found = s.games + s.bioses;
    if (found == 0) throw ListError(fill(txt::kNoGame, {s.label}));
    if (s.games > 1 || (s.games == 0 && s.bioses > 1)) {
      std::string shown;
      for (const auto& name : s.names) shown += (shown.empty() ? "" : ", ") + name;
      if (found > s.names.size()) shown += ", ...";
      throw ListError(fill(txt::kManyGames, {s.label, decimal(found), shown}));
    }
  }
  return s.game_of(*s.chosen);
}

std::vector<Game> ListReader::sets() {
  State& s = *state_;
  if (!s.kind) throw ListError(fill(txt::kListKind, {s.label}));
  s.keep_waiting();
  if (!s.error.empty()) throw ListError(s.error);
  std::vector<Game> games;
  for (auto& [order, m] : s.kept) {
    try {
      games.push_back(s.game_of(m));
      s.bioses_used.insert(games.back().bios_set);
    } catch (const ListError&) {
      // A set that could not be written is no candidate; the rest still are.
    }
  }
  return games;
}

std::vector<Game> ListReader::bioses() {
  State& s = *state_;
  std::vector<Game> games;
  for (Game& g : s.bioses_kept)
    if (s.bioses_used.count(g.name) > 0) games.push_back(std::move(g));
  return games;
}

bool safe_file_name(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
    if (std::strchr("/\\:*?\"<>|", c) != nullptr) return false;
  }
  // Windows drops a trailing dot or blank and keeps device names for itself.
  if (name.back() == '.' || name.back() == ' ') return false;
  std::string stem(name.substr(0, name.find('.')));
  for (char& c : stem) c = ascii_upper(c);
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* device : kDevices)
    if (stem == device) return false;
  if (stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
      stem[3] >= '1' && stem[3] <= '9')
    return false;
  return true;
}

}  // namespace neo::rom

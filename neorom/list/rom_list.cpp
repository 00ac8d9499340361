// SPDX-License-Identifier: MIT
#include "list/rom_list.hpp"

#include <expat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "characters.hpp"
#include "console.hpp"
#include "base/texts.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// Far more than any real machine; a list past it is not a ROM list.
constexpr std::size_t kMaxRoms = 1u << 16;
// Sizes and offsets past 1 TiB are no ROM's.
constexpr std::uint64_t kMaxNumber = std::uint64_t{1} << 40;
// Machine names kept for the message when several could be meant.
constexpr std::size_t kNamesShown = 12;
// Far more machines than any list holds; past it, parents are no longer kept.
constexpr std::size_t kMaxMachinesKept = 1u << 20;
// Past these a list is no emulator's: MAME knows a few hundred NEOGEO sets
// of a few dozen entries each.
constexpr std::size_t kMaxSetsKept = 1u << 12;
constexpr std::size_t kMaxRomsKept = 1u << 18;
constexpr std::size_t kMaxDescription = 256;

std::optional<std::uint64_t> parse_number(std::string_view text, int base) {
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    const int digit = hex_digit_value(c);
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
  }
  if (value > kMaxNumber) return std::nullopt;
  return value;
}

struct Machine {
  std::string name;
  std::string description;
  std::string romof;
  std::string cloneof;
  bool isbios = false;
  bool isdevice = false;
  std::vector<RomEntry> roms;
  std::vector<std::string> protections;

  bool has_own_roms() const {
    return std::any_of(roms.begin(), roms.end(), [](const RomEntry& r) { return r.merge.empty(); });
  }
  // A NEOGEO cartridge's ROMs: a sprites region, or a cartridge slot's
  // region (a test cartridge has no sprites).
  bool has_cartridge() const {
    return std::any_of(roms.begin(), roms.end(), [](const RomEntry& r) {
      const std::size_t colon = r.region.rfind(':');
      return (colon == std::string::npos ? r.region : r.region.substr(colon + 1)) == "sprites" ||
             r.region.rfind("cslot", 0) == 0;
    });
  }
};

}  // namespace

bool RomEntry::board() const {
  if (!bios.empty()) return true;
  if (merge.empty()) return false;
  // A slot's regions are the cartridge's; the BIOS regions are the board's.
  if (region.find("slot") != std::string::npos) return false;
  return region == "zoomy" || region == "spritegen:zoomy" ||
         (region.size() >= 4 && region.compare(region.size() - 4, 4, "bios") == 0) ||
         (region.empty() && bios_named);
}

struct ListReader::State {
  std::string label;
  std::optional<std::string> wanted;
  bool every_set = false;
  std::vector<Machine> kept;  // every NEOGEO set, with every_set
  std::set<std::string, std::less<>> kept_names;
  std::size_t roms_kept = 0;
  bool in_description = false;
  XML_Parser parser = nullptr;
  std::optional<ListKind> kind;
  int depth = 0;
  bool in_machine = false;
  Machine machine;
  // What the list offered so far.
  std::optional<Machine> chosen;  // the wanted machine, or the best candidate
  bool chosen_complete = false;
  std::size_t games = 0;  // machines with ROMs of their own, not BIOS
  std::size_t bioses = 0;
  std::vector<std::string> names;
  // For naming the BIOS set: each machine's romof, and the ROMs of BIOS machines.
  std::map<std::string, std::string, std::less<>> romof_of;
  std::set<std::string, std::less<>> bios_roms;
  std::string error;  // set by a handler that stopped the parser

  std::string line() const { return decimal(XML_GetCurrentLineNumber(parser)); }

  // The root of the game's romof chain, unless the chain stops at a parent
  // the list did not hold (a list of one clone): that would name the parent.
  std::string bios_set_of(const Machine& game) const {
    if (game.isbios || game.romof.empty()) return "";
    std::string at = game.romof;
    for (int steps = 0; steps < 8; ++steps) {
      const auto it = romof_of.find(at);
      if (it == romof_of.end()) break;
      at = it->second;
    }
    return at == game.cloneof ? "" : at;
  }

  void stop(std::string text) {
    if (error.empty()) error = std::move(text);
    XML_StopParser(parser, XML_FALSE);
  }

  static const char* attribute(const XML_Char** atts, const char* name) {
    for (; atts[0] != nullptr; atts += 2)
      if (std::strcmp(atts[0], name) == 0) return atts[1];
    return nullptr;
  }

  void start(const char* element, const XML_Char** atts) {
    ++depth;
    if (depth == 1) {
      if (std::strcmp(element, "mame") == 0)
        kind = ListKind::listxml;
      else if (std::strcmp(element, "datafile") == 0)
        kind = ListKind::dat;
      else
        stop(fill(txt::kListKind, {label}));
      return;
    }
    if (depth == 2 && (std::strcmp(element, "machine") == 0 ||
                       (kind == ListKind::dat && std::strcmp(element, "game") == 0))) {
      const char* name = attribute(atts, "name");
      if (name == nullptr) return stop(fill(txt::kListNoName, {label, line(), element}));
      in_machine = true;
      machine = Machine{};
      machine.name = name;
      const char* romof = attribute(atts, "romof");
      const char* cloneof = attribute(atts, "cloneof");
      const char* isbios = attribute(atts, "isbios");
      const char* isdevice = attribute(atts, "isdevice");
      if (romof != nullptr) machine.romof = romof;
      if (cloneof != nullptr) machine.cloneof = cloneof;
      machine.isbios = isbios != nullptr && std::strcmp(isbios, "yes") == 0;
      machine.isdevice = isdevice != nullptr && std::strcmp(isdevice, "yes") == 0;
      return;
    }
    if (depth == 3 && in_machine && std::strcmp(element, "description") == 0) {
      in_description = true;
      return;
    }
    if (depth == 3 && in_machine && std::strcmp(element, "device_ref") == 0 && (!wanted || machine.name == *wanted)) {
      const char* name = attribute(atts, "name");
      const std::string_view device = name == nullptr ? "" : name;
      if (device.size() > 5 && device.substr(device.size() - 5) == "_prot" && machine.protections.size() < 16)
        machine.protections.emplace_back(device);
      return;
    }
    if (depth == 3 && in_machine && std::strcmp(element, "rom") == 0) {
      // Only the machine asked for, and a BIOS, are worth the work of reading
      // their ROMs; of every set, only those of a machine with a parent or BIOS.
      if (wanted && machine.name != *wanted && !machine.isbios) return;
      if (every_set && machine.romof.empty() && !machine.isbios) return;
      if (machine.roms.size() >= kMaxRoms)
        return stop(fill(txt::kListTooMany, {label, line(), machine.name, decimal(kMaxRoms)}));
      add_rom(atts);
    }
  }

  void add_rom(const XML_Char** atts) {
    RomEntry rom;
    const char* name = attribute(atts, "name");
    if (name == nullptr) return stop(fill(txt::kListNoName, {label, line(), "rom"}));
    rom.name = name;
    auto bad = [&](const char* what, const char* value) {
      stop(fill(txt::kListBadNumber, {label, line(), rom.name, what, value}));
    };
    const char* size = attribute(atts, "size");
    if (size == nullptr) return bad("size", "");
    const auto size_value = parse_number(size, 10);
    if (!size_value) return bad("size", size);
    rom.size = *size_value;
    if (const char* status = attribute(atts, "status")) {
      if (std::strcmp(status, "nodump") == 0) rom.status = DumpStatus::nodump;
      if (std::strcmp(status, "baddump") == 0) rom.status = DumpStatus::baddump;
    }
    if (const char* crc = attribute(atts, "crc"); crc != nullptr && rom.status != DumpStatus::nodump) {
      rom.crc = parse_crc(crc);
      if (!rom.crc) return bad("crc", crc);
    }
    if (const char* sha1 = attribute(atts, "sha1"); sha1 != nullptr && rom.status != DumpStatus::nodump) {
      rom.sha1 = parse_sha1(sha1);
      if (!rom.sha1) return bad("sha1", sha1);
    }
    if (const char* region = attribute(atts, "region")) rom.region = region;
    if (const char* offset = attribute(atts, "offset")) {
      rom.offset = parse_number(offset, 16);
      if (!rom.offset) return bad("offset", offset);
    }
    if (const char* merge = attribute(atts, "merge")) rom.merge = merge;
    if (const char* bios = attribute(atts, "bios")) rom.bios = bios;
    machine.roms.push_back(std::move(rom));
  }

  void text(const char* data, int n) {
    if (in_description && machine.description.size() < kMaxDescription)
      machine.description.append(data, std::min<std::size_t>(static_cast<std::size_t>(n),
                                                              kMaxDescription - machine.description.size()));
  }

  void end() {
    if (depth == 3) in_description = false;
    if (depth == 2 && in_machine) {
      in_machine = false;
      finish_machine();
    }
    --depth;
  }

  void finish_machine() {
    if (!machine.romof.empty() && romof_of.size() < kMaxMachinesKept) romof_of.emplace(machine.name, machine.romof);
    if (machine.isbios)
      for (const RomEntry& r : machine.roms)
        if (bios_roms.size() < kMaxRoms) bios_roms.insert(r.name);
    if (every_set) return keep_set();
    if (wanted) {
      if (machine.name == *wanted) {
        chosen = std::move(machine);
        chosen_complete = true;
        // Nothing after it matters; a clean stop, not an error.
        XML_StopParser(parser, XML_FALSE);
      }
      return;
    }
    if (machine.isdevice || !machine.has_own_roms()) return;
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

  void keep_set() {
    // A clone may share every ROM with its parent (kizuna4p): it is a set all the same.
    if (machine.isdevice || machine.isbios || machine.roms.empty()) return;
    const bool neogeo = *kind == ListKind::dat ? machine.romof == "neogeo" || kept_names.count(machine.romof) > 0
                                               : machine.has_cartridge();
    if (!neogeo) return;
    if (kept.size() >= kMaxSetsKept || roms_kept + machine.roms.size() > kMaxRomsKept)
      return stop(fill(txt::kListTooManySets, {label, line(), decimal(kMaxSetsKept)}));
    roms_kept += machine.roms.size();
    kept_names.insert(machine.name);
    kept.push_back(std::move(machine));
  }

  // The game as the commands take it. Throws ListError.
  Game game_of(Machine& m) const;
};

Game ListReader::State::game_of(Machine& m) const {
  Game game;
  game.kind = *kind;
  game.name = m.name;
  game.description = m.description;
  game.romof = m.romof;
  game.cloneof = m.cloneof;
  game.isbios = m.isbios;
  game.roms = std::move(m.roms);
  game.protections = std::move(m.protections);
  for (RomEntry& rom : game.roms) rom.bios_named = bios_roms.count(rom.name) > 0;
  game.bios_set = bios_set_of(m);
  // Names that would leave the output folder are refused before any use.
  for (const RomEntry& rom : game.roms) {
    if (!rom.board() && !safe_file_name(rom.name))
      throw ListError(fill(txt::kListUnsafeName, {label, rom.name, game.name}));
  }
  // One name, one ROM: the same entry listed twice is fine, two different ones are not.
  std::map<std::string_view, const RomEntry*> by_name;
  for (const RomEntry& rom : game.roms) {
    if (rom.board()) continue;
    const auto [it, added] = by_name.emplace(rom.name, &rom);
    const RomEntry& a = *it->second;
    if (!added && (a.size != rom.size || a.crc != rom.crc || a.sha1 != rom.sha1))
      throw ListError(fill(txt::kListClash, {label, game.name, rom.name}));
  }
  return game;
}

namespace {

void on_start(void* data, const XML_Char* element, const XML_Char** atts) {
  static_cast<ListReader::State*>(data)->start(element, atts);
}

void on_end(void* data, const XML_Char*) { static_cast<ListReader::State*>(data)->end(); }

void on_text(void* data, const XML_Char* text, int n) { static_cast<ListReader::State*>(data)->text(text, n); }

// A list needs no entities of its own; refusing every declaration shuts out
// the exponential ones before they expand.
void on_entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
               const XML_Char*, const XML_Char*, const XML_Char*) {
  auto* state = static_cast<ListReader::State*>(data);
  state->stop(fill(txt::kListEntity, {state->label, state->line()}));
}

}  // namespace

ListReader::ListReader(std::string label, std::optional<std::string> game, bool every_set)
    : state_(std::make_unique<State>()) {
  state_->label = std::move(label);
  state_->wanted = std::move(game);
  state_->every_set = every_set && !state_->wanted;
  state_->parser = XML_ParserCreate(nullptr);
  if (state_->parser == nullptr) throw std::bad_alloc();
  XML_SetUserData(state_->parser, state_.get());
  XML_SetElementHandler(state_->parser, on_start, on_end);
  XML_SetCharacterDataHandler(state_->parser, on_text);
  XML_SetEntityDeclHandler(state_->parser, on_entity);
}

ListReader::~ListReader() {
  if (state_->parser != nullptr) XML_ParserFree(state_->parser);
}

bool ListReader::feed(const char* data, std::size_t size, bool last) {
  State& s = *state_;
  if (s.chosen_complete) return false;
  // expat takes an int length.
  constexpr std::size_t kParsedAtOnce = std::size_t{1} << 24;
  do {
    const std::size_t n = std::min(size, kParsedAtOnce);
    const bool final_piece = last && n == size;
    if (XML_Parse(s.parser, data, static_cast<int>(n), final_piece) == XML_STATUS_ERROR) {
      if (s.chosen_complete) return false;
      if (!s.error.empty()) throw ListError(s.error);
      throw ListError(fill(txt::kListMalformed,
                                {s.label, s.line(), XML_ErrorString(XML_GetErrorCode(s.parser))}));
    }
    data += n;
    size -= n;
  } while (size > 0);
  return true;
}

Game ListReader::result() {
  State& s = *state_;
  if (!s.kind) throw ListError(fill(txt::kListKind, {s.label}));
  if (s.wanted && !s.chosen) throw ListError(fill(txt::kNoSuchGame, {*s.wanted, s.label}));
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
  std::vector<Game> games;
  for (Machine& m : s.kept) {
    try {
      games.push_back(s.game_of(m));
    } catch (const ListError&) {
      // A set that could not be written is no candidate; the rest still are.
    }
  }
  return games;
}

namespace {

void read_list(const std::string& path, ListReader& reader) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) throw ListError(fill(txt::kListUnreadable, {path, std::strerror(errno)}));
  std::vector<char> piece(std::size_t{1} << 16);
  for (;;) {
    const std::size_t got = std::fread(piece.data(), 1, piece.size(), file.get());
    if (std::ferror(file.get()))
      throw ListError(fill(txt::kListUnreadable, {path, std::strerror(errno)}));
    const bool last = got < piece.size();
    if (!reader.feed(piece.data(), got, last) || last) break;
  }
}

}  // namespace

Game read_rom_list(const std::string& path, const std::optional<std::string>& game) {
  ListReader reader(path, game);
  read_list(path, reader);
  return reader.result();
}

std::vector<Game> read_neogeo_sets(const std::string& path) {
  ListReader reader(path, std::nullopt, true);
  read_list(path, reader);
  return reader.sets();
}

std::vector<Game> parse_neogeo_sets(std::string_view xml) {
  ListReader reader("list", std::nullopt, true);
  reader.feed(xml.data(), xml.size(), true);
  return reader.sets();
}

Game parse_rom_list(std::string_view xml, const std::optional<std::string>& game) {
  ListReader reader("list", game);
  reader.feed(xml.data(), xml.size(), true);
  return reader.result();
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

// SPDX-License-Identifier: MIT
// What a ListReader holds while the list streams by: the XML reader
// (list_reader.cpp) fills in each machine, the choice (rom_list.cpp) says
// which are kept. For this stage alone.
#pragma once
#include <expat.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "list/rom_list.hpp"
#include "list/text_dat.hpp"
#include "printed.hpp"

namespace neo::rom {

// Far more than any real machine; a list past it is not a ROM list.
inline constexpr std::size_t kMaxRoms = 1u << 16;

struct ListReader::State {
  std::string label;
  std::optional<std::string> wanted;
  // Names close to the wanted one, for a name the list does not hold.
  std::vector<std::pair<std::size_t, std::string>> near;
  bool every_set = false;
  // Every NEOGEO set, with every_set, by its place among the list's sets;
  // a DAT's clones listed before their parents wait for them.
  std::vector<std::pair<std::size_t, Game>> kept, waiting;
  std::vector<Game> bioses_kept;  // with every_set, the list's BIOS sets
  std::set<std::string, std::less<>> bioses_used;  // those the sets lead to
  std::set<std::string, std::less<>> kept_names;
  std::size_t roms_kept = 0, roms_waiting = 0, machines_seen = 0;
  bool in_description = false, in_manufacturer = false;
  XML_Parser parser = nullptr;
  bool format_known = false;
  std::string head;  // the first bytes, until they tell the format
  std::unique_ptr<TextDat> text_dat;  // a ClrMamePro text DAT, as XML
  std::optional<ListKind> kind;
  int depth = 0;
  std::size_t open_run = 0;  // raw bytes since the last '>'
  bool in_machine = false;
  Game machine;
  bool machine_isdevice = false;  // a device is no set, whatever its ROMs
  // What the list offered so far.
  std::optional<Game> chosen;  // the wanted machine, or the best candidate
  bool chosen_complete = false;
  std::size_t games = 0;  // machines with ROMs of their own, not BIOS
  std::size_t bioses = 0;
  std::vector<std::string> names;
  // For naming the BIOS set: each machine's romof, and the ROMs of BIOS machines.
  std::map<std::string, std::string, std::less<>> romof_of;
  std::set<std::string, std::less<>> bios_roms;
  std::set<std::string, std::less<>> bios_sets;
  std::string error;  // set by a handler that stopped the parser

  std::string line() const { return decimal(XML_GetCurrentLineNumber(parser)); }

  void stop(std::string text) {
    if (error.empty()) error = std::move(text);
    XML_StopParser(parser, XML_FALSE);
  }

  // The XML side.
  void start(const char* element, const XML_Char** atts);
  void add_rom(const XML_Char** atts);
  void text(const char* data, int n);
  void end();

  // Set names are told apart without regard to case, as MAME does.
  bool is_wanted(std::string_view name) const;
  void note_near(const std::string& name);

  // The choice, as each machine ends.
  void finish_machine();
  void keep_set();
  void keep(std::size_t order, Game&& game);
  void keep_waiting();
  // The root of the game's romof chain, unless the chain stops at a parent
  // the list did not hold (a list of one clone): that would name the parent.
  std::string bios_set_of(const Game& game) const;
  // The game's romof chain walked to its root, or to the first name
  // `stop_at` accepts; at most 8 steps, so a loop in the list ends.
  std::string romof_root(const Game& game, const std::function<bool(const std::string&)>& stop_at) const;
  // Whether the game's romof chain has reached a BIOS machine of the list.
  bool bios_known(const Game& game) const;
  // The game as the commands take it, out of `m`. Throws ListError.
  Game game_of(Game& m) const;
};

}  // namespace neo::rom

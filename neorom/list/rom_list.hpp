// SPDX-License-Identifier: MIT
// The emulator's ROM list, read as a stream: MAME's -listxml output, a
// Logiqx XML DAT or a ClrMamePro text DAT. Only the chosen machine is
// kept, so a list of every machine stays within a few megabytes.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/checksums.hpp"
#include "base/errors.hpp"

namespace neo::rom {

enum class ListKind { listxml, dat };
enum class DumpStatus { good, baddump, nodump };

struct RomEntry {
  std::string name;
  std::uint64_t size = 0;
  std::optional<std::uint32_t> crc;
  std::optional<Sha1> sha1;
  std::string region;                   // empty in a DAT
  std::optional<std::uint64_t> offset;  // none in a DAT
  std::string merge;
  std::string bios;
  DumpStatus status = DumpStatus::good;
  bool bios_named = false;  // a BIOS machine of the list has a ROM of this name

  // A ROM of the board, not of the cartridge: the BIOS set holds it.
  bool board() const;
  // A cartridge ROM the set shares with its parent.
  bool shared() const { return !merge.empty() && !board(); }
  bool checkable() const { return status != DumpStatus::nodump && (crc || sha1); }
  // The list gives where the ROM lies in its region.
  bool placed() const { return !region.empty() && offset.has_value(); }
};

struct Game {
  ListKind kind = ListKind::listxml;
  std::string name;
  std::string description;
  std::string manufacturer;  // a DAT's "hack", "bootleg", ... too
  std::string romof;
  std::string cloneof;
  bool isbios = false;
  std::string bios_set;  // the set that holds the board's ROMs, when the list tells
  std::vector<std::string> protections;  // the list's *_prot devices of the set
  std::vector<RomEntry> roms;

  // The set that holds the entries that are not this one's.
  std::string parent() const { return romof.empty() ? cloneof : romof; }
};

// Picks `game` from the list; without it, the one machine with ROMs of its
// own (a BIOS only when it is the only one). `label` names the list in errors.
// With `every_set`, keeps every NEOGEO cartridge set instead (sets()).
class ListReader {
 public:
  ListReader(std::string label, std::optional<std::string> game, bool every_set = false);
  ListReader(const ListReader&) = delete;
  ListReader& operator=(const ListReader&) = delete;
  ~ListReader();

  // Feeds the next piece of the list; false once the chosen machine is
  // complete and the rest need not be read. Throws ListError.
  bool feed(const char* data, std::size_t size, bool last);
  // The chosen machine, after the last piece. Throws ListError.
  Game result();
  // Every NEOGEO cartridge set of the list, in its order, after the last
  // piece; a set whose ROM names could not be written is left out.
  std::vector<Game> sets();
  // After sets(), the BIOS sets they lead to.
  std::vector<Game> bioses();

  struct State;

 private:
  bool feed_format(const char* data, std::size_t size, bool last);
  bool feed_xml(const char* data, std::size_t size, bool last);
  bool parse(const char* data, std::size_t size, bool last);
  std::unique_ptr<State> state_;
};

// Reads the list file `path` in pieces; with no path, the list built in.
Game read_rom_list(const std::string& path, const std::optional<std::string>& game);
// The list's name in messages: its path, or what the built-in list is.
std::string list_label(const std::string& path);
// Whether the file is a ROM list by its first bytes: XML whose first
// element is MAME's list or a DAT, or a ClrMamePro text DAT. Only a
// regular file is opened.
bool holds_list(const std::string& path);

// The same over a list held in memory.
Game parse_rom_list(std::string_view xml, const std::optional<std::string>& game);

// Every NEOGEO cartridge set of the list file `path`: the sets with a
// sprites or cartridge slot region, or in a DAT the sets whose parents lead
// to neogeo.
std::vector<Game> read_neogeo_sets(const std::string& path);
// The same, with the BIOS sets they lead to put in `bioses`.
std::vector<Game> read_neogeo_sets(const std::string& path, std::vector<Game>& bioses);
std::vector<Game> parse_neogeo_sets(std::string_view xml);

// True when `name` can be used as a file name inside the output folder on
// every host: no separator, no parent or drive part, no device name.
bool safe_file_name(std::string_view name);

}  // namespace neo::rom

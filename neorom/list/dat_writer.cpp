// SPDX-License-Identifier: MIT
#include "list/dat_writer.hpp"

#include "characters.hpp"
#include "list/xml_out.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace {

// An empty value writes no attribute at all, so a set with no cloneof, romof, merge or BIOS choice
// carries none of those keys.
void attribute(std::string& out, const char* key, std::string_view value) {
  if (!value.empty()) append_attribute(out, key, value);
}

// Each element is written two tabs deep, as a child of header or game, with its text escaped and
// on one line.
void element(std::string& out, const char* key, std::string_view text) {
  out += "\t\t<";
  out += key;
  out += '>';
  append_escaped(out, text);
  out += "</";
  out += key;
  out += ">\n";
}

void game(std::string& out, const Game& g) {
  out += "\t<game";
  attribute(out, "name", g.name);
  if (g.isbios) attribute(out, "isbios", "yes");
  attribute(out, "cloneof", g.cloneof);
  attribute(out, "romof", g.romof);
  out += ">\n";
  // The DTD asks for a description.
  element(out, "description", g.description.empty() ? g.name : g.description);
  if (!g.manufacturer.empty()) element(out, "manufacturer", g.manufacturer);
  for (const RomEntry& r : g.roms) {
    out += "\t\t<rom";
    attribute(out, "name", r.name);
    attribute(out, "merge", r.merge);
    // Not Logiqx's, but it marks a set's own BIOS ROM, which no port holds.
    attribute(out, "bios", r.bios);
    attribute(out, "size", decimal(r.size));
    // The checksums are optional: the list reader stores none for a nodump, so such an entry
    // writes neither crc nor sha1.
    if (r.crc) {
      std::string crc = hex8(*r.crc);
      for (char& c : crc) c = ascii_lower(c);  // as DATs write it
      attribute(out, "crc", crc);
    }
    if (r.sha1) attribute(out, "sha1", sha1_text(*r.sha1));
    // A good dump writes no status attribute; only the two flawed kinds are named.
    if (r.status == DumpStatus::baddump) attribute(out, "status", "baddump");
    if (r.status == DumpStatus::nodump) attribute(out, "status", "nodump");
    out += "/>\n";
  }
  out += "\t</game>\n";
}

}  // namespace

// The DOCTYPE names the Logiqx DTD, the header's name and author are fixed, and only the
// description comes from the caller.
std::string logiqx_dat(const std::vector<Game>& bioses, const std::vector<Game>& sets, std::string_view description) {
  std::string out =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
      "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"
      "<datafile>\n\t<header>\n";
  element(out, "name", "neogeo");
  element(out, "description", description);
  element(out, "author", "neorom");
  out += "\t</header>\n";
  for (const Game& g : bioses) game(out, g);
  for (const Game& g : sets) game(out, g);
  out += "</datafile>\n";
  return out;
}

}  // namespace neo::rom

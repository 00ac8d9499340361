// SPDX-License-Identifier: MIT
#include "program/placement.hpp"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "base/errors.hpp"
#include "base/texts.hpp"
#include "console.hpp"
#include "containers/container.hpp"
#include "containers/output.hpp"
#include "file_path.hpp"
#include "identify/identify.hpp"
#include "set/verify.hpp"

namespace neo::rom {

namespace fs = std::filesystem;
namespace txt = neorom_text;

namespace {

// A ROM folder may be large: past this many names it is taken as one.
constexpr std::size_t kFolderLooked = 100000;

bool ends_in_separator(const std::string& out) {
#ifdef _WIN32
  if (!out.empty() && out.back() == '\\') return true;
#endif
  return !out.empty() && out.back() == '/';
}

// A set name from the list becomes a file name in the ROM folder: nothing
// that could climb out of it or mean something else to the host.
bool safe_set_name(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

// An earlier run's folder of one set's ROM files, or a ROM folder.
bool holds_rom_files(const fs::path& folder, const std::vector<Game>& sets) {
  std::set<std::string> names;
  for (const Game& game : sets)
    for (const RomEntry& rom : game.roms)
      if (!rom.board()) names.insert(rom.name);
  std::error_code ec;
  std::size_t looked = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end && looked < kFolderLooked; it.increment(ec)) {
    ++looked;
    if (names.count(path_text(it->path().filename())) > 0 && it->is_regular_file(ec)) return true;
  }
  return false;
}

}  // namespace

std::string Placement::path_of(const Game& game) const {
  if (kind != Kind::rom_folder) return out;
  if (!safe_set_name(game.name)) throw OutputError(fill(txt::kSetNameUnsafe, {game.name}));
  const std::string name = unzipped ? game.name : game.name + ".zip";
  return ends_in_separator(out) ? out + name : path_text(file_path(out) / file_path(name));
}

Placement place_output(const std::string& out, bool unzipped, const std::vector<Game>& sets) {
  Placement p;
  p.out = out;
  p.unzipped = unzipped;
  std::error_code ec;
  if (ends_in_separator(out) || unzipped)
    p.kind = Placement::Kind::rom_folder;
  else if (is_zip_name(out))
    p.kind = Placement::Kind::zip;
  else if (fs::is_directory(file_path(out), ec) && !holds_rom_files(file_path(out), sets))
    p.kind = Placement::Kind::rom_folder;
  else
    p.kind = Placement::Kind::set_folder;
  return p;
}

std::optional<std::size_t> ok_in_place(const Game& game, const std::string& path, bool split) {
  std::error_code ec;
  if (!fs::exists(file_path(path), ec)) return std::nullopt;
  std::vector<Verdict> verdicts;
  try {
    const auto files = open_container(path);
    verdicts = check_files(game, *files, path);
  } catch (const Error&) {
    return 0;
  }
  const std::vector<std::size_t> own = counted(game, verdicts, split);
  return static_cast<std::size_t>(
      std::count_if(own.begin(), own.end(), [&](std::size_t i) { return verdicts[i].word == Word::ok; }));
}

}  // namespace neo::rom

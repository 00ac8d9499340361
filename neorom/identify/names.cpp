// SPDX-License-Identifier: MIT
#include "identify/names.hpp"

#include "characters.hpp"
#include "swaps.hpp"
#include "tile_planes.hpp"

namespace neo::rom {

// Lowers each character through `ascii_lower` and leaves other bytes as they are.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

std::string base_name(const Input& input) {
  // A package member is named by its entry, a loose file by its path. For example,
  // `port/Tiny_Game_M68K` becomes `tiny_game_m68k`.
  const std::string& name = input.entry.empty() ? input.path : input.entry;
  const std::size_t slash = name.find_last_of("/\\");
  return lower(slash == std::string::npos ? name : name.substr(slash + 1));
}

bool named_tiles(const Input& input) { return base_name(input).ends_with("game_tiles"); }
bool named_fix(const Input& input) { return base_name(input).ends_with("game_sfix"); }
bool named_program(const Input& input) { return base_name(input).ends_with("game_m68k"); }
// The `size > 0` check is needed because 0 is a multiple of any tile size.
bool tile_sized(const Input& input) { return input.size > 0 && input.size % sprites::kTileBytes == 0; }
bool fix_sized(const Input& input) { return input.size > 0 && input.size % swaps::kFixTileBytes == 0; }

}  // namespace neo::rom

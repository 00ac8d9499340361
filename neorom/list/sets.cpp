// SPDX-License-Identifier: MIT
#include "list/sets.hpp"

namespace neo::rom {

std::vector<Game> sets_of_list(const std::string& list, const std::optional<std::string>& game) {
  if (game) return {read_rom_list(list, game)};
  std::vector<Game> sets = read_neogeo_sets(list);
  if (sets.size() <= 1) return {read_rom_list(list, std::nullopt)};
  return sets;
}

}  // namespace neo::rom

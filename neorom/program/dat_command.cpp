// SPDX-License-Identifier: MIT
#include <cstdio>

#include "base/exit_status.hpp"
#include "list/dat_writer.hpp"
#include "list/rom_list.hpp"
#include "program/commands.hpp"

namespace neo::rom {

int dat(const DatRequest& request, const Console& con) {
  std::vector<Game> bioses;
  std::vector<Game> sets = read_neogeo_sets(request.list, bioses);
  // A list of one game that leads to no BIOS set is still that game's.
  if (sets.empty()) sets.push_back(read_rom_list(request.list, std::nullopt));
  const std::string text = logiqx_dat(bioses, sets, list_label(request.list));
  // A short write shows in the stream's error flag, which the caller checks.
  std::fwrite(text.data(), 1, text.size(), con.out);
  return kAllOk;
}

}  // namespace neo::rom

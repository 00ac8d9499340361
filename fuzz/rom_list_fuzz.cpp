// SPDX-License-Identifier: MIT
// The ROM list reader on hostile bytes: it must end in a game or a
// ListError, never a crash, a hang or an unbounded allocation, and a game
// it accepts must hold only names that stay inside an output folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "list/rom_list.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  for (const auto& game : {std::optional<std::string>{}, std::optional<std::string>{"sample"}}) {
    try {
      const neo::rom::Game g = neo::rom::parse_rom_list(xml, game);
      for (const auto& rom : g.roms)
        if (!rom.board() && !neo::rom::safe_file_name(rom.name)) std::abort();
    } catch (const neo::rom::ListError&) {
    }
  }
  return 0;
}

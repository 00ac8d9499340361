// SPDX-License-Identifier: MIT
// The sets MAME decrypts when it loads them. A port holds their bytes as
// the running game sees them; locking a source turns them back into the
// bytes the ROM files hold, before the ROMs are cut.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "list/rom_list.hpp"
#include "sources/sources.hpp"

namespace neo::rom {

struct Protection {
  enum class Sprites { none, cmc42, cmc50 };
  enum class Program { none, sma, block_order, pvc, kof98, sbp };

  std::string_view set;
  Sprites sprites = Sprites::none;
  std::uint8_t key = 0;
  std::uint32_t fix_size = 0;  // the fix layer at the sprites' end
  bool m1 = false;             // the CMC50 M1, MAME's region audiocrypt
  std::uint32_t pcm2_halves = 0;  // a block whose halves are swapped; 0 for none
  int pcm2_scramble = -1;         // a scramble of the samples; -1 for none
  Program program = Program::none;
  int program_variant = 0;
};

const Protection* find_protection(std::string_view set);

// The region whose source feeds a ROM of `region`: the CMC50 M1 (region
// audiocrypt) comes from the sound program the port holds.
std::string source_region(const Protection* protection, const std::string& region);

// Locks a source's view in place or anew. Notes for the report are added
// to `notes`. Throws SourceError when the source's size is not one the
// scheme takes.
void lock(const Protection& protection, Source& source, std::vector<std::string>& notes);

// A locked copy of `plain`, the bytes of the source `option` names: what
// lock() makes of a copy, in one pass from the plain bytes where the
// scheme allows (PCM2's scramble). Throws as lock() does.
std::unique_ptr<Source> locked_copy(const Protection& protection, const SourceOption& option,
                                    std::span<const std::uint8_t> plain, std::vector<std::string>& notes);

// Whether locking changes the source of this region (a bare region name).
bool locks_region(const Protection* protection, const std::string& region);

// How the region's source is locked, in the report's words: "CMC50 key 0x9d".
std::string describe_lock(const Protection& protection, const std::string& region);

// The fix layer MAME takes from the end of the port's sprites, for a check
// of a fix file given all the same; before the sprites are locked.
std::vector<std::uint8_t> fix_of_sprites(const Protection& protection, Source& sprites);

// What the report says of a ROM that cannot match, if this protection says
// why; and the ROM made whole again where the lost bytes can be found by
// checksum (sbp's patched program).
std::optional<std::string> why_unmatched(const Protection& protection, const RomEntry& rom);
// `plan`: how the ROM is made of `view`; its bytes are read only for a ROM
// that can be restored.
std::optional<std::vector<std::uint8_t>> restore(const Protection& protection, const RomEntry& rom,
                                                 const View& view, const Plan& plan, std::string& how);

}  // namespace neo::rom

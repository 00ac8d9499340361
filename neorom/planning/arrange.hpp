// SPDX-License-Identifier: MIT
// The arrangements a cartridge board gives a ROM, found by checksum where
// no rule says how the emulator loads it: its two halves from any two
// places of the source, in either order, on a bus of one, two or four
// lanes. The CRC32 of every aligned half-sized piece is taken once (the
// planner's CRC index); any two are joined with crc32_combine, so every
// pairing costs a look-up.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "cuts/crc_index.hpp"
#include "cuts/plan.hpp"
#include "list/rom_list.hpp"
#include "sources/sources.hpp"

namespace neo::rom {

struct Arranged {
  Plan plan;
  std::string how;  // the reason a report gives
};

class Arranger {
 public:
  Arranger(const Source& source, CrcIndex& index) : source_(source), index_(index) {}

  // The ROM's bytes in some arrangement of the source, proven by both
  // checksums; nothing when the list gives no CRC32 to look for.
  std::optional<Arranged> find(const RomEntry& rom);

 private:
  std::string describe(const Bus& bus, std::uint64_t half, std::size_t a, std::size_t b) const;

  const Source& source_;
  CrcIndex& index_;
};

}  // namespace neo::rom

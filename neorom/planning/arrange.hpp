// SPDX-License-Identifier: MIT
// The arrangements a cartridge board gives a ROM, found by checksum where
// no rule says how the emulator loads it: its two halves from any two
// places of the source, in either order, on a bus of one, two or four
// lanes. The CRC32 of every aligned half-sized piece is taken once; any
// two are joined with crc32_combine, so every pairing costs a look-up.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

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
  explicit Arranger(const Source& source) : source_(source) {}

  // The ROM's bytes in some arrangement of the source, proven by both
  // checksums; nothing when the list gives no CRC32 to look for.
  std::optional<Arranged> find(const RomEntry& rom);

 private:
  struct Bus {
    std::uint32_t stride;
    std::uint32_t width;
  };
  const std::vector<std::uint32_t>& crcs(const Bus& bus, std::uint64_t half);
  Piece piece(const Bus& bus, std::uint64_t half, std::size_t index) const;
  std::string describe(const Bus& bus, std::uint64_t half, std::size_t a, std::size_t b) const;

  const Source& source_;
  std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint64_t>, std::vector<std::uint32_t>> cache_;
};

}  // namespace neo::rom

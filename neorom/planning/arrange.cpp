// SPDX-License-Identifier: MIT
#include "planning/arrange.hpp"

#include <zlib.h>

#include <algorithm>
#include <unordered_map>

#include "console.hpp"
#include "base/texts.hpp"
#include "printed.hpp"
#include "planning/verdict.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// Halves below this are too many to pair and no board splits so small.
constexpr std::uint64_t kSmallestHalf = 1024;

struct BusShape {
  std::uint32_t stride;
  std::uint32_t width;
};

// The buses of a NEOGEO cartridge: C ROMs on a 16-bit bus of bytes (32-bit
// on prototypes); P ROMs plain, or on byte or word lanes.
constexpr BusShape kSpriteBuses[] = {{2, 1}, {4, 1}};
constexpr BusShape kPlainBuses[] = {{1, 1}, {2, 1}, {4, 1}, {4, 2}};
constexpr BusShape kFixBuses[] = {{1, 1}};

std::uint32_t shifted(std::uint32_t crc, std::uint64_t length) {
  // crc(A B) = shift(crc(A), |B|) ^ crc(B): combining with a zero CRC
  // gives the shift alone.
  return static_cast<std::uint32_t>(crc32_combine(crc, 0, static_cast<z_off_t>(length)));
}

}  // namespace

Piece Arranger::piece(const Bus& bus, std::uint64_t half, std::size_t index) const {
  const std::uint32_t lanes = bus.stride / bus.width;
  const std::uint64_t span = half / bus.width * bus.stride;
  return Piece{index / lanes * span + index % lanes * bus.width, half, bus.stride, bus.width, false};
}

const std::vector<std::uint32_t>& Arranger::crcs(const Bus& bus, std::uint64_t half) {
  const auto key = std::make_tuple(bus.stride, bus.width, half);
  if (const auto it = cache_.find(key); it != cache_.end()) return it->second;
  const std::uint32_t lanes = bus.stride / bus.width;
  const std::uint64_t span = half / bus.width * bus.stride;
  const std::uint64_t blocks = source_.size() / span;
  std::vector<std::uint32_t> found;
  found.reserve(static_cast<std::size_t>(blocks * lanes));
  for (std::size_t i = 0; i < blocks * lanes; ++i) found.push_back(crc_of(source_, Plan{{piece(bus, half, i)}}));
  return cache_.emplace(key, std::move(found)).first->second;
}

std::string Arranger::describe(const Bus& bus, std::uint64_t half, std::size_t a, std::size_t b) const {
  const std::uint32_t lanes = bus.stride / bus.width;
  const bool usual = source_.kind() == SourceKind::sprites ? bus.stride == 2 : bus.stride == 1;
  std::string lane;
  if (!usual)
    lane = fill(bus.width == 1 ? txt::kByteLane : txt::kWordLane, {decimal(a % lanes), decimal(lanes)});
  const Piece first = piece(bus, half, a);
  const Piece second = piece(bus, half, b);
  const std::string& path = source_.option().path;
  if (a % lanes == b % lanes && b == a + lanes) return fill(txt::kMendedLanes, {hex(first.offset), path, lane});
  if (a % lanes == b % lanes && a == b + lanes)
    return fill(txt::kMendedHalvesSwapped, {hex(second.offset), path, lane});
  return fill(txt::kMendedHalves, {hex(first.offset), path, hex(second.offset), lane});
}

std::optional<Arranged> Arranger::find(const RomEntry& rom) {
  if (!rom.crc || rom.size % 2 != 0 || rom.size / 2 < kSmallestHalf) return std::nullopt;
  const std::uint64_t half = rom.size / 2;
  std::span<const BusShape> buses = kPlainBuses;
  if (source_.kind() == SourceKind::sprites) buses = kSpriteBuses;
  if (source_.kind() == SourceKind::fix) buses = kFixBuses;
  for (const BusShape& shape : buses) {
    const Bus bus{shape.stride, shape.width};
    if (half % bus.width != 0) continue;
    const std::vector<std::uint32_t>& pieces = crcs(bus, half);
    std::unordered_multimap<std::uint32_t, std::size_t> by_crc;
    for (std::size_t i = 0; i < pieces.size(); ++i) by_crc.emplace(pieces[i], i);
    for (std::size_t a = 0; a < pieces.size(); ++a) {
      const std::uint32_t want = *rom.crc ^ shifted(pieces[a], half);
      auto [from, to] = by_crc.equal_range(want);
      // Smallest index first, so that the same bytes give the same choice
      // on every run.
      std::vector<std::size_t> seconds;
      for (auto it = from; it != to; ++it) seconds.push_back(it->second);
      std::sort(seconds.begin(), seconds.end());
      for (std::size_t b : seconds) {
        Plan plan{{piece(bus, half, a), piece(bus, half, b)}};
        if (matches(rom, digest_of(source_, plan))) return Arranged{std::move(plan), describe(bus, half, a, b)};
      }
    }
  }
  return std::nullopt;
}

}  // namespace neo::rom

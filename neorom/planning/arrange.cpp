// SPDX-License-Identifier: MIT
#include "planning/arrange.hpp"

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

// The buses of a NEOGEO cartridge: C ROMs on a 16-bit bus of bytes (32-bit
// on prototypes); P ROMs plain, or on byte or word lanes.
constexpr Bus kSpriteBuses[] = {kByteBus16, kByteBus32};
constexpr Bus kPlainBuses[] = {kPlainBus, kByteBus16, kByteBus32, kWordBus32};
constexpr Bus kFixBuses[] = {kPlainBus};

}  // namespace

std::string Arranger::describe(const Bus& bus, std::uint64_t half, std::size_t a, std::size_t b) const {
  const std::uint32_t lanes = bus.lanes();
  const bool usual = source_.kind() == SourceKind::sprites ? bus.stride == 2 : bus.stride == 1;
  std::string lane;
  if (!usual)
    lane = fill(bus.width == 1 ? txt::kByteLane : txt::kWordLane, {decimal(a % lanes), decimal(lanes)});
  const Piece first = CrcIndex::piece(bus, half, a);
  const Piece second = CrcIndex::piece(bus, half, b);
  const std::string& path = source_.option().path;
  if (a % lanes == b % lanes && b == a + lanes) return fill(txt::kMendedLanes, {hex(first.offset), path, lane});
  if (a % lanes == b % lanes && a == b + lanes)
    return fill(txt::kMendedHalvesSwapped, {hex(second.offset), path, lane});
  return fill(txt::kMendedHalves, {hex(first.offset), path, hex(second.offset), lane});
}

std::optional<Arranged> Arranger::find(const RomEntry& rom) {
  if (!rom.crc || rom.size % 2 != 0 || rom.size / 2 < kSmallestHalf) return std::nullopt;
  const std::uint64_t half = rom.size / 2;
  std::span<const Bus> buses = kPlainBuses;
  if (source_.kind() == SourceKind::sprites) buses = kSpriteBuses;
  if (source_.kind() == SourceKind::fix) buses = kFixBuses;
  for (const Bus& bus : buses) {
    if (half % bus.width != 0) continue;
    const std::vector<std::uint32_t>& pieces = index_.pieces(bus, half);
    std::unordered_multimap<std::uint32_t, std::size_t> by_crc;
    for (std::size_t i = 0; i < pieces.size(); ++i) by_crc.emplace(pieces[i], i);
    for (std::size_t a = 0; a < pieces.size(); ++a) {
      if (!index_.spend(kLookupCost)) return std::nullopt;
      const std::uint32_t want = *rom.crc ^ crc_shift(pieces[a], half);
      auto [from, to] = by_crc.equal_range(want);
      // Smallest index first, so that the same bytes give the same choice
      // on every run.
      std::vector<std::size_t> seconds;
      for (auto it = from; it != to; ++it) seconds.push_back(it->second);
      std::sort(seconds.begin(), seconds.end());
      for (std::size_t b : seconds) {
        Plan plan{{CrcIndex::piece(bus, half, a), CrcIndex::piece(bus, half, b)}};
        if (!index_.spend(kSha1Cost * rom.size)) return std::nullopt;
        if (matches(rom, digest_of(source_, plan))) return Arranged{std::move(plan), describe(bus, half, a, b)};
      }
    }
  }
  return std::nullopt;
}

}  // namespace neo::rom

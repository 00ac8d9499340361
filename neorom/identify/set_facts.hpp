// SPDX-License-Identifier: MIT
// What identify needs to know of a set's regions, from its list alone.
#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "cuts/plan.hpp"
#include "list/rom_list.hpp"
#include "protection/protection.hpp"
#include "sources/sources.hpp"

namespace neo::rom {

SourceKind kind_of(const std::string& region);

// The region of the source that feeds a ROM, without its slot.
std::string feeding_region(const Game& game, const RomEntry& rom);

// The regions of the set's own ROMs that the list places.
std::set<std::string> placed_regions(const Game& game);

// The bytes of the region's ROMs, each name once.
std::uint64_t region_total(const Game& game, const std::string& region);

// How far into the region MAME loads the set's ROMs: past their total where
// a ROM is continued further on.
std::uint64_t region_extent(const Game& game, const std::string& region);

// Sets whose keys are alike lock a region alike; "" for a region left as it is.
std::string lock_key(const Protection* p, const std::string& region);

// A hack, a bootleg, homebrew, or a set decrypted after the fact, by its
// manufacturer or description: never preferred to a release wholly proven.
bool variant_set(const Game& game);

// Plans alike cut alike: one CRC32 serves both.
std::string plan_key(const Plan& plan);

}  // namespace neo::rom

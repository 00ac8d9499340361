// SPDX-License-Identifier: MIT
// The NEOGEO memory regions as MAME's ROM list names them, and the facts
// of their layout that more than one stage leans on.
#pragma once
#include <cstddef>
#include <string_view>

namespace neo::rom::region {

inline constexpr std::string_view kMainCpu = "maincpu";          // the 68k program (P ROMs)
inline constexpr std::string_view kSprites = "sprites";          // the C ROMs
inline constexpr std::string_view kFixed = "fixed";              // the fix layer (S ROM)
inline constexpr std::string_view kAudioCpu = "audiocpu";        // the Z80 program (M1)
inline constexpr std::string_view kAudioCrypt = "audiocrypt";    // a CMC50 M1 as the ROM holds it
inline constexpr std::string_view kAdpcmA = "ymsnd:adpcma";      // the V ROMs
inline constexpr std::string_view kZoomy = "zoomy";              // the board's zoom table
inline constexpr std::string_view kSpritegenZoomy = "spritegen:zoomy";

// A region of the board's BIOS ends so: mainbios, audiobios, fixedbios.
inline constexpr std::string_view kBiosEnding = "bios";
// A cartridge slot's prefix: cslot1:sprites.
inline constexpr std::string_view kCartridgeSlot = "cslot";
// What marks any slot's prefix, with its number after it.
inline constexpr std::string_view kSlot = "slot";

// MAME's audiocpu region starts with a window onto the M1's first 64 KiB,
// then holds the M1 itself.
inline constexpr std::size_t kSoundWindow = 0x10000;

}  // namespace neo::rom::region

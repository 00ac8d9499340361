// SPDX-License-Identifier: MIT
// The texts of pellimar; the frame's own are in common/frame_texts.hpp.
// Every placeholder is %s (see printed.hpp).
#pragma once
#include "frame_texts.hpp"

namespace neo::msg {

// Printed with the example line when pellimar runs without arguments.
inline constexpr const char* kPellimarUsage = "usage: pellimar [Tiles File]\n";
inline constexpr const char* kPellimarExample = " (pellimar mslugx_game_tiles.swp)\n";
inline constexpr const char* kSuccess = "Success.\n- 2nd Stage : ROM Split mode -\n";
// Filled with the length in hex, then in signed decimal.
inline constexpr const char* kLengthLine = "Length = %s (%s bytes)\n";
inline constexpr const char* kNotMeasurable =
    "File %s cannot be measured: it is not a seekable file.\n";
// Any length above the largest signed 32-bit number is refused.
inline constexpr const char* kTooLarge = "File %s is too large: 2 GiB or more.\n";
inline constexpr const char* kNoMemory = "File %s does not fit in memory.\n";
// An answer starting with '-', or the end of input here, ends the dialogue with status 0; any
// other answer is read as hex.
inline constexpr const char* kStartPrompt = "Start Address (-1=Quit) : ";
// Read as hex and added to twice the start to give the first image index.
inline constexpr const char* kParityPrompt = "Odd Line or Even Line(0=Odd 1=Even) : ";
inline constexpr const char* kSizePrompt = "Split Size : ";
inline constexpr const char* kNamePrompt = "Out FileName : ";
// Filled with the file name, then the image length in signed decimal.
inline constexpr const char* kOutsideImage =
    "File %s not written: the request reads outside the image of %s bytes.\n";
// Printed when the input ends after the start answer but before a name; the run then exits with
// status 1.
inline constexpr const char* kAnswersEnded =
    "\nInput ended in the middle of a request; nothing written for it.\n";
inline constexpr const char* kAnswersUnreadable =
    "\nThe answers cannot be read: standard input read error.\n";
inline constexpr const char* kAnswerTooLong = "\nAn answer does not fit in memory.\n";
inline constexpr const char* kIsTileFile = "File %s is the tile file.\n";
inline constexpr const char* kBadName = "File name with a NUL byte refused.\n";

}  // namespace neo::msg

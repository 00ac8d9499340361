// SPDX-License-Identifier: MIT
// Every text the tools print, in one place. Formats take their numbers
// already turned into text (see printed.hpp), so every placeholder is %s.
#pragma once

namespace neo::msg {

// Shared by the four tools.
inline constexpr const char* kInputLine = "Input  file : %s\n";
// Printed by open_block_files right after the input line.
inline constexpr const char* kOutputLine = "Output file : %s\n";
// open_input prints this for Opened::missing.
inline constexpr const char* kNotFound = "File %s not found.\n";
// create_output prints this for Created::failed.
inline constexpr const char* kCreateError = "File %s create error.\n";
// OutputFile::finish prints this where its DoneLine puts it, and only after a successful write.
inline constexpr const char* kDone = "Done.\n";
// open_input prints this for Opened::unreadable.
inline constexpr const char* kReadError = "File %s read error.\n";
// OutputFile::finish prints this with the output's name when a byte did not get through.
inline constexpr const char* kWriteError = "File %s write error.\n";
// open_block_files passes this to create_output as its refusal for an output that is the input.
inline constexpr const char* kIsInputFile = "File %s is the input file.\n";
// open_block_files prints this with argv[2], the output it has not created yet.
inline constexpr const char* kNoBuffer = "File %s not written: out of memory.\n";

// pellimar
inline constexpr const char* kPellimarUsage = "usage: pellimar [Tiles File]\n";
// Starts with a space, like the other example lines.
inline constexpr const char* kPellimarExample = " (pellimar mslugx_game_tiles.swp)\n";
// Has no newline of its own, unlike most texts here.
inline constexpr const char* kStartupFailed = "Fatal Error: MFC initialization failed";
inline constexpr const char* kLineEnd = "\n";
// Two lines in one text.
inline constexpr const char* kSuccess = "Success.\n- 2nd Stage : ROM Split mode -\n";
// Takes two texts: the length, then the byte count.
inline constexpr const char* kLengthLine = "Length = %s (%s bytes)\n";
// One placeholder: the file's name.
inline constexpr const char* kNotMeasurable =
    "File %s cannot be measured: it is not a seekable file.\n";
inline constexpr const char* kTooLarge = "File %s is too large: 2 GiB or more.\n";
inline constexpr const char* kNoMemory = "File %s does not fit in memory.\n";
// The prompts end without a newline, so the answer is typed on the same line.
inline constexpr const char* kStartPrompt = "Start Address (-1=Quit) : ";
inline constexpr const char* kParityPrompt = "Odd Line or Even Line(0=Odd 1=Even) : ";
inline constexpr const char* kSizePrompt = "Split Size : ";
inline constexpr const char* kNamePrompt = "Out FileName : ";
inline constexpr const char* kOutsideImage =
    "File %s not written: the request reads outside the image of %s bytes.\n";
// Starts with a newline, since the prompt line before it may still be open.
inline constexpr const char* kAnswersEnded =
    "\nInput ended in the middle of a request; nothing written for it.\n";
// Starts with a newline like the line above.
inline constexpr const char* kAnswersUnreadable =
    "\nThe answers cannot be read: standard input read error.\n";
inline constexpr const char* kAnswerTooLong = "\nAn answer does not fit in memory.\n";
// Same form as kIsInputFile, one name.
inline constexpr const char* kIsTileFile = "File %s is the tile file.\n";
// No placeholder: the refused name is not printed.
inline constexpr const char* kBadName = "File name with a NUL byte refused.\n";

// galdrun
inline constexpr const char* kGaldrunBanner = "Android NEOGEO game_tiles Byte Swapper v0.00\n";
inline constexpr const char* kGaldrunUsage = "usage: galdrun [Input File] [Output File]\n";
inline constexpr const char* kGaldrunExample = " (galdrun mslugx_tiles 250-c.bin)\n";

// ostrim
inline constexpr const char* kOstrimBanner = "Android NEOGEO game_sfix Byte Swapper v0.00\n";
inline constexpr const char* kOstrimUsage = "usage: ostrim [Input File] [Output File]\n";
inline constexpr const char* kOstrimExample = " (ostrim blazstar_game_sfix 239-s1.bin)\n";

// vendrel
inline constexpr const char* kVendrelUsage =
    "usage: vendrel [Target file] [Out file] [Start addr(HEX)] [Cut size(HEX)]\n";
inline constexpr const char* kVendrelExample =
    " (vendrel mslugx_game_m68k 250-p2.bin 100000 400000)\n";
// Two texts each, the first before the parentheses and the second inside them.
inline constexpr const char* kStartLine = "Start  addr : %s(%s) bytes.\n";
inline constexpr const char* kCutSizeLine = "Cuttingsize : %s(%s) bytes.\n";

}  // namespace neo::msg

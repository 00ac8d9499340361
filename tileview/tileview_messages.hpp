// SPDX-License-Identifier: MIT
// The texts of tileview, libpng's failures included. It is not one of the
// four tools, so its texts live here and follow the usual conventions of a
// modern command-line program. They are printed through say() like the
// tools' texts: every placeholder is %s, numbers come as text.
#pragma once

namespace neo::tileview::msg {

// The only text here that mixes number bases. --first and --count are read as hexadecimal, while
// --columns and --scale are decimal. "1000, that is 4096" is kDefaultCount written both ways, and
// the limits 1024 and 16 match kMaxColumns and kMaxScale, so a change to any of those constants
// needs this text changed too.
inline constexpr const char* kUsage =
    "usage: tileview INPUT -o SHEET.png [--first N] [--count N] [--columns N] [--scale N]\n"
    "Draws tiles as a PNG contact sheet.\n"
    "\n"
    "INPUT is one of:\n"
    "  SET.zip           a ROM set's zip, as neorom builds it: its C ROM pairs in\n"
    "                    order to SHEET.png, its S ROM to SHEET-fix.png\n"
    "  --sprites C1 C2   the sprite tiles of a C ROM pair, as pellimar cuts it\n"
    "                    (C1 holds the image's even bytes, C2 its odd bytes)\n"
    "  --packed FILE     packed-pixel sprite tiles, as pellimar reads them\n"
    "  --fix S1          the 8 x 8 fix tiles of an S ROM, as ostrim writes it\n"
    "  --fix-rows FILE   fix tiles in row order, as ostrim reads them\n"
    "\n"
    "  -o, --output FILE the PNG file to write\n"
    "  --first N         the first tile drawn, hexadecimal (default 0)\n"
    "  --count N         how many tiles, hexadecimal (default: the rest, at most\n"
    "                    1000, that is 4096)\n"
    "  --columns N       tiles in a row of the sheet, 1 to 1024 (default 16)\n"
    "  --scale N         sheet pixels a tile pixel, 1 to 16 (default 2)\n"
    "  -h, --help        this text\n"
    "  --version         the version\n"
    "\n"
    "Colour index 0, the transparent one, shows as a dark checker; 1 to 15 as a\n"
    "grey ramp up to white. A grid line separates the tiles.\n"
    "\n"
    "example: tileview --sprites 250-c1.bin 250-c2.bin --first 100 --count 40 -o sheet.png\n";

// Its one placeholder takes the version string. The tests expect it, like kUsage, on standard
// output with status 0.
inline constexpr const char* kVersion = "tileview %s\n";
// Every error below is printed through this, then the pointer at --help
// after an error in the options.
inline constexpr const char* kError = "tileview: %s\n";
// Follows the kError line of an option error, as in "tileview: option -o needs a value" and then
// this. The file errors in the tests get no such pointer.
inline constexpr const char* kTryHelp = "Try 'tileview --help'.\n";

// Options.
inline constexpr const char* kUnknownOption = "unknown option %s";
// Given for a second bare argument once a set's zip is already named: "a.zip -o x b.zip" names
// b.zip.
inline constexpr const char* kUnexpected = "unexpected argument %s";
inline constexpr const char* kNeedsValue = "option %s needs a value";
inline constexpr const char* kNeedsPair = "--sprites needs two files: C1 and C2";
// In the tests the input option is named first and the clashing option or bare name second,
// whichever was typed first: "a.zip --fix s1" reads "--fix and a.zip".
inline constexpr const char* kTwoInputs = "only one input at a time: %s and %s both give one";
inline constexpr const char* kTwoOutputs = "only one output at a time";
inline constexpr const char* kNoInput = "no input: give a set's zip, --sprites, --packed, --fix or --fix-rows";
inline constexpr const char* kNoOutput = "no output: give -o FILE";
// At most 8 digits because --first and --count are 32-bit. Leading zeros and a 0x prefix are not
// counted, so "0x000000001000" passes while "100000000", "0x" and "-1" fail.
inline constexpr const char* kNotHex = "%s %s is not a hexadecimal number of at most 8 digits";
// The limits come as text like every number, e.g. "--columns 0 is not a number from 1 to 1024".
inline constexpr const char* kOutOfRange = "%s %s is not a number from %s to %s";
// Separate from kNotHex because 0 is a well-formed hexadecimal number that would still draw no
// tile.
inline constexpr const char* kCountZero = "--count 0 draws nothing";

// Files.
inline constexpr const char* kCannotOpen = "%s: cannot open the file";
inline constexpr const char* kIsFolder = "%s: is a folder";
inline constexpr const char* kNotMeasurable = "%s: cannot be measured: not a seekable file";
// The placeholders are the file, its length and one tile's size, both in decimal bytes: a 127-byte
// --packed file against 128.
inline constexpr const char* kNoWholeTile = "%s: holds no whole tile (%s bytes; a tile takes %s)";
inline constexpr const char* kPairLengths =
    "%s and %s differ in length (%s and %s bytes); the halves of a C ROM pair are "
    "equally long";
// Both numbers are hexadecimal. A 256-byte --fix file holds 8 tiles of 32 bytes, so "--first 8"
// gives "the input holds 8 tiles".
inline constexpr const char* kFirstPast =
    "--first %s is past the last tile: the input holds %s tiles (hexadecimal)";
inline constexpr const char* kTooTall =
    "the sheet would be %s pixels tall, more than a PNG holds: draw fewer tiles "
    "(--count) or more a row (--columns)";
// Given when -o names an input file, including either half of a --sprites pair; the tests check
// that the input keeps its size.
inline constexpr const char* kIsInput = "%s: is an input file";
inline constexpr const char* kCannotCreate = "%s: cannot create the file";
inline constexpr const char* kReadError = "%s: read error";
// The second %s is why: one of the two below or libpng's own text.
inline constexpr const char* kWriteError = "%s: %s";
// Used when the writing itself fails, as with /dev/full on Linux, which opens but refuses every
// write.
inline constexpr const char* kNotWritten = "the file could not be written";
inline constexpr const char* kPngNoStart = "libpng could not start";

// A set's zip.
inline constexpr const char* kNoSets = "%s: this tileview was built without zip support (libzip)";
// The zip reader's own message passes through whole, with only kError's prefix added.
inline constexpr const char* kSetUnreadable = "%s";
inline constexpr const char* kNoCRoms = "%s: holds no C ROM pair (NAME.c1 and NAME.c2, ...)";
// Three placeholders: the zip, the C ROM found in it, and the partner name that has no file of the
// same size.
inline constexpr const char* kPairless = "%s: %s has no partner %s of its size";
inline constexpr const char* kRomTooLarge = "%s: %s is larger than any NEOGEO ROM (%s bytes)";
// Unlike the errors, this text ends in its own newline, as kWrote and kCapped do; it names only
// the fix layer as not drawn.
inline constexpr const char* kNoSRom = "%s holds no S ROM: no fix layer drawn\n";
inline constexpr const char* kEncrypted =
    "%s: its C ROMs are encrypted (%s), as on the cartridge, so they look like noise by design: "
    "MAME and FinalBurn Neo decrypt them at load; its fix layer is in them too\n";

// Success.
inline constexpr const char* kWrote =
    "%s: tiles %s to %s of %s (hexadecimal), %s a row, %s x %s pixels\n";
// Printed after the kWrote line when the default count cut the range short; its number is
// kDefaultCount in hexadecimal, "1000".
inline constexpr const char* kCapped =
    "Only the first %s tiles (hexadecimal) are drawn; choose others with --first "
    "and --count.\n";

}  // namespace neo::tileview::msg

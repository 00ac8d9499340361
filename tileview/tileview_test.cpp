// SPDX-License-Identifier: MIT
#include "tileview.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "png_reader.hpp"
#include "program_error.hpp"
#include "sheet.hpp"
#include "split.hpp"
#include "swaps.hpp"
#include "test_support.hpp"
#include "tile_planes.hpp"

namespace neo::tileview {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::random_bytes;

// One command line's outcome in a form the tests can compare: the options and the help flag on
// success, and only the message after a usage error.
struct Parsed {
  Options options;
  std::string error;  // the usage error's message; empty when there was none
  bool help = false;
};

// Puts the program name in front as argv[0], so callers list only the real arguments. A
// ProgramError of any kind but usage fails the test, yet its message is still returned.
Parsed parse(std::vector<std::string> args) {
  args.insert(args.begin(), "tileview");
  test::Argv argv(std::move(args));
  try {
    const Request r = read_command_line(argv.argc(), argv.argv());
    return {r.options, "", r.what == Request::What::help};
  } catch (const ProgramError& e) {
    EXPECT_EQ(e.kind(), ProgramError::Kind::usage);
    return {{}, e.what()};
  }
}

// Covers hexadecimal --first and --count with and without 0x, decimal --columns and --scale, the
// "--name=value" form, and the defaults left when an option is missing.
TEST(Options, ReadsEveryOption) {
  const Parsed p = parse({"--sprites", "a.c1", "a.c2", "-o", "s.png", "--first", "1F0", "--count=0x40",
                          "--columns", "8", "--scale=3"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.kind, Kind::sprites);
  EXPECT_EQ(p.options.inputs, (std::vector<std::string>{"a.c1", "a.c2"}));
  EXPECT_EQ(p.options.output, "s.png");
  EXPECT_EQ(p.options.first, 0x1F0u);
  EXPECT_EQ(p.options.count, 0x40u);
  EXPECT_EQ(p.options.columns, 8u);
  EXPECT_EQ(p.options.scale, 3);

  const Parsed d = parse({"--fix-rows=rows.bin", "--output=f.png"});
  ASSERT_EQ(d.error, "");
  EXPECT_EQ(d.options.kind, Kind::fix_rows);
  EXPECT_EQ(d.options.inputs, std::vector<std::string>{"rows.bin"});
  EXPECT_EQ(d.options.first, 0u);
  // With no --count the optional stays empty; the default cap is applied later by choose_range,
  // not while reading.
  EXPECT_FALSE(d.options.count);
  EXPECT_EQ(d.options.columns, 16u);
  EXPECT_EQ(d.options.scale, 2);
  EXPECT_EQ(parse({"--fix", "s1", "-o", "x"}).options.kind, Kind::fix);
  EXPECT_EQ(parse({"--packed", "t", "-o", "x"}).options.kind, Kind::packed);
  // The pair's second file may follow --sprites=C1.
  const Parsed s = parse({"--sprites=a.c1", "a.c2", "-o", "x"});
  ASSERT_EQ(s.error, "");
  EXPECT_EQ(s.options.inputs, (std::vector<std::string>{"a.c1", "a.c2"}));
  // Arguments are read left to right. An unknown option before -h ends the read as an error, while
  // --help before --bogus returns help without reading further, even with no -o given.
  EXPECT_TRUE(parse({"--bogus", "-h"}).error != "");  // read in order
  EXPECT_TRUE(parse({"--packed", "t", "--help", "--bogus"}).help);
  EXPECT_TRUE(parse({"-h"}).help);
}

// Each case gives only the expected message. parse also checks that the error was a usage one, and
// the loop checks that help stays false.
TEST(Options, RefusesWrongArguments) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--packed", "t"}, "no output: give -o FILE"},
      {{"-o", "x.png"}, "no input: give a set's zip, --sprites, --packed, --fix or --fix-rows"},
      {{"--packed", "t", "-o", "x", "--wide"}, "unknown option --wide"},
      {{"--packed", "t", "-o", "x", "extra"}, "only one input at a time: --packed and extra both give one"},
      {{"a.zip", "-o", "x", "b.zip"}, "unexpected argument b.zip"},
      {{"a.zip", "--fix", "s1", "-o", "x"}, "only one input at a time: --fix and a.zip both give one"},
      {{"--packed"}, "option --packed needs a value"},
      {{"--packed=", "-o", "x"}, "option --packed needs a value"},
      {{"--sprites", "c1"}, "--sprites needs two files: C1 and C2"},
      {{"--sprites", "c1", "-o", "x"}, "--sprites needs two files: C1 and C2"},
      {{"--packed", "t", "--fix", "s", "-o", "x"},
       "only one input at a time: --packed and --fix both give one"},
      {{"--packed", "t", "-o", "x", "-o", "y"}, "only one output at a time"},
      {{"--packed", "t", "-o", "x", "--first", "12g"},
       "--first 12g is not a hexadecimal number of at most 8 digits"},
      {{"--packed", "t", "-o", "x", "--first", "-1"},
       "--first -1 is not a hexadecimal number of at most 8 digits"},
      {{"--packed", "t", "-o", "x", "--count", "100000000"},
       "--count 100000000 is not a hexadecimal number of at most 8 digits"},
      {{"--packed", "t", "-o", "x", "--count", "0x"},
       "--count 0x is not a hexadecimal number of at most 8 digits"},
      {{"--packed", "t", "-o", "x", "--count", "0"}, "--count 0 draws nothing"},
      {{"--packed", "t", "-o", "x", "--columns", "0"}, "--columns 0 is not a number from 1 to 1024"},
      {{"--packed", "t", "-o", "x", "--columns", "1025"},
       "--columns 1025 is not a number from 1 to 1024"},
      {{"--packed", "t", "-o", "x", "--scale", "17"}, "--scale 17 is not a number from 1 to 16"},
      {{"--packed", "t", "-o", "x", "--scale", "2x"}, "--scale 2x is not a number from 1 to 16"},
  };
  // The first and last argument are streamed with a failure so that the failing case can be found.
  for (const auto& c : cases) {
    const Parsed p = parse(c.args);
    EXPECT_EQ(p.error, c.error) << c.args[0] << ' ' << c.args.back();
    EXPECT_FALSE(p.help);
  }
  // Leading zeros do not count as digits.
  EXPECT_EQ(parse({"--packed", "t", "-o", "x", "--count", "0x000000001000"}).options.count, 0x1000u);
}

TEST(Range, DefaultCountIsCappedAndExplicitCountClamped) {
  // 256 tiles fit under the default of 4096, so all of them are drawn and the range is not marked
  // capped.
  const auto small = choose_range(256, 0, std::nullopt);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->count, 256u);
  EXPECT_FALSE(small->capped);
  // From tile 0x10 of 524288 far more than 4096 remain, so the default count is taken and capped
  // is set.
  const auto pair64 = choose_range(524288, 0x10, std::nullopt);  // a 64 MiB C ROM pair
  ASSERT_TRUE(pair64);
  EXPECT_EQ(pair64->first, 0x10u);
  EXPECT_EQ(pair64->count, kDefaultCount);
  EXPECT_EQ(kDefaultCount, 4096u);
  EXPECT_TRUE(pair64->capped);
  // From tile 5 of 4101 exactly 4096 remain. The count equals the default, but nothing is cut off,
  // so capped stays false.
  const auto exact = choose_range(4096 + 5, 5, std::nullopt);
  EXPECT_EQ(exact->count, 4096u);
  EXPECT_FALSE(exact->capped);
  EXPECT_EQ(choose_range(524288, 0, 0x10000)->count, 0x10000u);
  // 0x40 tiles asked from tile 90 of 100 are clamped to the 10 that remain.
  EXPECT_EQ(choose_range(100, 90, 0x40)->count, 10u);
  EXPECT_FALSE(choose_range(100, 100, std::nullopt));
  // A first tile at or past the available ones gives no range, whatever the count.
  EXPECT_FALSE(choose_range(100, 0xFFFFFFFF, 1));
}

// Runs of the whole program over files in a scratch folder.
class TileviewRun : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return scratch_.path(name); }

  void write(const std::string& name, const Bytes& data) const {
    ASSERT_TRUE(test::write_file(path(name), data));
  }

  // Runs the whole program with both streams captured. out_ and err_ keep the last run's text for
  // the checks that follow.
  int run_tileview(std::vector<std::string> args) {
    args.insert(args.begin(), "tileview");
    test::Argv argv(std::move(args));
    test::ConsoleFiles files;
    const int status = run(argv.argc(), argv.argv(), files.console());
    out_ = files.out();
    err_ = files.err();
    return status;
  }

  // A PNG that cannot be read fails the test and yields an empty image, so the later size and
  // pixel checks fail rather than read past its end.
  RgbImage picture(const std::string& name) const {
    const auto image = read_png_rgb(path(name));
    EXPECT_TRUE(image) << name;
    return image.value_or(RgbImage{});
  }

  test::ScratchFolder scratch_{"tileview"};
  std::string out_, err_;
};

// The C ROM pair as galdrun's output goes through pellimar: the planar image
// cut at parity 0 and parity 1 from start 0.
std::pair<Bytes, Bytes> c_rom_pair(const Bytes& packed) {
  // Each half of the pair takes half the packed bytes; to_planar_split fills both halves at once.
  Bytes c1(packed.size() / 2), c2(packed.size() / 2);
  sprites::to_planar_split(packed.data(), packed.size(), c1.data(), c2.data());
  return {c1, c2};
}

// Counts distinct RGB triples by linear search, which is enough for test-sized sheets. The i + 2
// bound stops before a partial triple.
std::size_t distinct_colours(const RgbImage& image) {
  std::vector<std::uint32_t> seen;
  for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
    const std::uint32_t c = image.rgb[i] << 16 | image.rgb[i + 1] << 8 | image.rgb[i + 2];
    if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
  }
  return seen.size();
}

// 37 tiles in 5 columns need 8 rows. At scale 2 a tile is 32 pixels plus one grid line, so the
// sheet is 5 × 33 + 1 wide and 8 × 33 + 1 tall.
TEST_F(TileviewRun, PackedTilesAndTheirCRomPairGiveTheSamePicture) {
  const Bytes packed = random_bytes(37 * 128, 1);
  const auto [c1, c2] = c_rom_pair(packed);
  write("tiles.swp", packed);
  write("c1.bin", c1);
  write("c2.bin", c2);
  ASSERT_EQ(run_tileview({"--packed", path("tiles.swp"), "-o", path("packed.png"), "--columns", "5"}), 0)
      << err_;
  ASSERT_EQ(run_tileview({"--sprites", path("c1.bin"), path("c2.bin"), "-o", path("pair.png"), "--columns",
                      "5"}),
            0)
      << err_;
  const RgbImage a = picture("packed.png"), b = picture("pair.png");
  EXPECT_EQ(a.width, 5u * 33 + 1);
  EXPECT_EQ(a.height, 8u * 33 + 1);
  EXPECT_EQ(b.width, a.width);
  EXPECT_EQ(b.height, a.height);
  EXPECT_TRUE(a.rgb == b.rgb);
  // Seed 1's bytes give the count of 18: index 0 shows as the two checker colours, indices 1 to 15
  // as greys, and the grid adds one more colour.
  EXPECT_EQ(distinct_colours(a), 18u);  // 15 greys, the checker, the grid

  // A pair given the wrong way round is a different picture.
  ASSERT_EQ(run_tileview({"--sprites", path("c2.bin"), path("c1.bin"), "-o", path("swapped.png"),
                      "--columns", "5"}),
            0);
  // Swapping C1 and C2 must change the picture, so a reader that ignored which half is which would
  // fail here.
  EXPECT_FALSE(picture("swapped.png").rgb == a.rgb);
}

TEST_F(TileviewRun, FirstAndCountPickTheSameTilesFromEitherInput) {
  // 300 tiles is 0x12C. --first 101 with --count 1A covers tiles 0x101 to 0x11A, that is 26 tiles.
  // In 16 columns they need 2 rows of 17 pixels at scale 1, so the sheet is 273 × 35. The width
  // counts all 16 columns although the second row is short.
  const Bytes packed = random_bytes(300 * 128, 2);
  const auto [c1, c2] = c_rom_pair(packed);
  write("tiles.swp", packed);
  write("c1.bin", c1);
  write("c2.bin", c2);
  ASSERT_EQ(run_tileview({"--packed", path("tiles.swp"), "-o", path("a.png"), "--first", "101", "--count",
                      "1A", "--scale", "1"}),
            0);
  EXPECT_EQ(out_, path("a.png") + ": tiles 101 to 11A of 12C (hexadecimal), 16 a row, 273 x 35 pixels\n");
  ASSERT_EQ(run_tileview({"--sprites", path("c1.bin"), path("c2.bin"), "-o", path("b.png"), "--first",
                      "101", "--count", "1A", "--scale", "1"}),
            0);
  EXPECT_TRUE(picture("a.png").rgb == picture("b.png").rgb);

  // Tile 0x101 alone is the first tile of the sheet above.
  write("one.swp", Bytes(packed.begin() + 0x101 * 128, packed.begin() + 0x102 * 128));
  ASSERT_EQ(run_tileview({"--packed", path("one.swp"), "-o", path("one.png"), "--scale", "1"}), 0);
  const RgbImage one = picture("one.png"), a = picture("a.png");
  ASSERT_EQ(one.width, 18u);
  for (std::uint32_t y = 0; y < 18; ++y)
    for (std::uint32_t x = 0; x < 18; ++x)
      ASSERT_EQ(std::vector<std::uint8_t>(one.at(x, y), one.at(x, y) + 3),
                std::vector<std::uint8_t>(a.at(x, y), a.at(x, y) + 3))
          << x << ' ' << y;
}

TEST_F(TileviewRun, FixRowsAndTheirSRomGiveTheSamePicture) {
  // Fix tiles take 32 bytes each, so this is 45 tiles, which is 3 rows in the default 16 columns.
  // At scale 2 each tile takes 8 × 2 + 1 = 17 pixels. fix_tile_order turns the row-order bytes
  // into the S ROM layout.
  const Bytes rows = random_bytes(45 * 32, 3);
  Bytes s(rows.size());
  swaps::fix_tile_order(rows.data(), s.data(), 45);
  write("sfix", rows);
  write("s1.bin", s);
  ASSERT_EQ(run_tileview({"--fix-rows", path("sfix"), "-o", path("rows.png")}), 0) << err_;
  ASSERT_EQ(run_tileview({"--fix", path("s1.bin"), "-o", path("s1.png")}), 0) << err_;
  const RgbImage a = picture("rows.png"), b = picture("s1.png");
  EXPECT_EQ(a.width, 16u * 17 + 1);
  EXPECT_EQ(a.height, 3u * 17 + 1);
  EXPECT_TRUE(a.rgb == b.rgb);
  EXPECT_EQ(distinct_colours(a), 18u);
  // The rows file read as an S ROM is not the same picture.
  ASSERT_EQ(run_tileview({"--fix", path("sfix"), "-o", path("wrong.png")}), 0);
  EXPECT_FALSE(picture("wrong.png").rgb == a.rgb);
}

using Colour = std::vector<std::uint8_t>;

// Copies the three bytes at (x, y) so that whole colours compare in one check.
Colour colour_at(const RgbImage& image, std::uint32_t x, std::uint32_t y) {
  return Colour(image.at(x, y), image.at(x, y) + 3);
}

// A palette entry as a Colour, for comparing with sheet pixels.
Colour entry(int e) {
  const Rgb c = palette_colour(e);
  return {c.r, c.g, c.b};
}

TEST_F(TileviewRun, HandMadeSpriteTilePixelsLandInPlace) {
  // Two packed tiles: the first with marks in its corners and one inside,
  // the second filled with index 7.
  Bytes tiles(2 * 128, 0);
  // Packed tiles take 8 bytes for each 16-pixel row and 128 bytes for each tile. Even x goes in
  // the low nibble and odd x in the high nibble, and the other nibble is kept. For example, (15,
  // 0) of tile 0 is the high nibble of byte 7.
  auto set = [&](int tile, int x, int y, int v) {
    std::uint8_t& b = tiles[128 * tile + 8 * y + x / 2];
    b = static_cast<std::uint8_t>(x % 2 == 0 ? (b & 0xF0) | v : (b & 0x0F) | v << 4);
  };
  set(0, 0, 0, 1);
  set(0, 15, 0, 2);
  set(0, 0, 15, 3);
  set(0, 15, 15, 15);
  set(0, 5, 3, 10);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) set(1, x, y, 7);
  write("hand.swp", tiles);
  const auto [c1, c2] = c_rom_pair(tiles);
  write("hand-c1.bin", c1);
  write("hand-c2.bin", c2);

  // The same checks run on the packed file and on its C ROM pair, so both readers must place each
  // pixel alike.
  for (const char* kind : {"packed", "sprites"}) {
    std::vector<std::string> args = {"-o", path(std::string(kind) + ".png"), "--scale", "3"};
    if (std::string(kind) == "packed") args.insert(args.begin(), {"--packed", path("hand.swp")});
    else args.insert(args.begin(), {"--sprites", path("hand-c1.bin"), path("hand-c2.bin")});
    ASSERT_EQ(run_tileview(args), 0) << err_;
    const RgbImage image = picture(std::string(kind) + ".png");
    // At scale 3 a tile is 48 pixels plus a grid line, 49 in all. Two tiles are 2 × 49 + 1 wide
    // and one row is 49 + 1 tall.
    ASSERT_EQ(image.width, 2u * 49 + 1) << kind;
    ASSERT_EQ(image.height, 49u + 1) << kind;
    // Tile pixel (x, y) of tile t covers sheet pixels 1 + 49t + 3x .. + 2, 1 + 3y .. + 2.
    auto at = [&](int t, int x, int y, int dx, int dy) {
      return colour_at(image, static_cast<std::uint32_t>(1 + 49 * t + 3 * x + dx),
                       static_cast<std::uint32_t>(1 + 3 * y + dy));
    };
    // d walks a diagonal of each 3 × 3 block. Any offset in the scaling would put a neighbour's
    // colour on at least one of the three pixels.
    for (int d = 0; d < 3; ++d) {
      EXPECT_EQ(at(0, 0, 0, d, 2 - d), entry(1)) << kind;
      EXPECT_EQ(at(0, 15, 0, d, d), entry(2)) << kind;
      EXPECT_EQ(at(0, 0, 15, d, d), entry(3)) << kind;
      EXPECT_EQ(at(0, 15, 15, 2 - d, d), entry(15)) << kind;
      EXPECT_EQ(at(0, 5, 3, d, d), entry(10)) << kind;
      EXPECT_EQ(at(1, 8, 8, d, d), entry(7)) << kind;
    }
    // Pixels left at index 0 show the checker. (1, 0) and (4, 3) are light and (1, 1) is dark, so
    // neighbouring tile pixels differ.
    EXPECT_EQ(at(0, 1, 0, 0, 0), entry(kCheckerLight)) << kind;
    EXPECT_EQ(at(0, 1, 1, 0, 0), entry(kCheckerDark)) << kind;
    EXPECT_EQ(at(0, 4, 3, 0, 0), entry(kCheckerLight)) << kind;
    // Grid lines at x = 0, 49 and 98 and at y = 0 and 49 must run the full height and width of the
    // sheet.
    for (std::uint32_t y = 0; y < image.height; ++y) {
      EXPECT_EQ(colour_at(image, 0, y), entry(kGrid)) << kind;
      EXPECT_EQ(colour_at(image, 49, y), entry(kGrid)) << kind;
      EXPECT_EQ(colour_at(image, 98, y), entry(kGrid)) << kind;
    }
    for (std::uint32_t x = 0; x < image.width; ++x) {
      EXPECT_EQ(colour_at(image, x, 0), entry(kGrid)) << kind;
      EXPECT_EQ(colour_at(image, x, 49), entry(kGrid)) << kind;
    }
  }
}

TEST_F(TileviewRun, HandMadeFixTilePixelsLandInPlace) {
  // A fix tile written straight in the S ROM's layout: group k, byte y is
  // row y's byte (k + 2) % 4; and the same tile in row order.
  Bytes rows(32, 0), s(32, 0);
  rows[0] = 0x01;          // pixel (0, 0) = 1
  rows[4 * 7 + 3] = 0xF0;  // pixel (7, 7) = F
  rows[4 * 2 + 1] = 0x90;  // pixel (3, 2) = 9
  s[8 * 2 + 0] = 0x01;
  s[8 * 1 + 7] = 0xF0;
  s[8 * 3 + 2] = 0x90;
  write("rows", rows);
  write("s1", s);
  for (const char* option : {"--fix-rows", "--fix"}) {
    const std::string file = std::string(option) == "--fix" ? "s1" : "rows";
    ASSERT_EQ(run_tileview({option, path(file), "-o", path(file + ".png"), "--scale", "1"}), 0) << err_;
    const RgbImage image = picture(file + ".png");
    // One fix tile at scale 1 is 8 pixels plus a grid line on each side, 10 in all.
    ASSERT_EQ(image.width, 10u);
    ASSERT_EQ(image.height, 10u);
    EXPECT_EQ(colour_at(image, 1, 1), entry(1)) << option;
    EXPECT_EQ(colour_at(image, 8, 8), entry(15)) << option;
    EXPECT_EQ(colour_at(image, 4, 3), entry(9)) << option;
    // Sheet pixel (2, 1) is tile pixel (1, 0), left at index 0, so it shows the light checker, as
    // in the sprite test.
    EXPECT_EQ(colour_at(image, 2, 1), entry(kCheckerLight)) << option;
    EXPECT_EQ(colour_at(image, 9, 9), entry(kGrid)) << option;
  }
}

TEST_F(TileviewRun, DefaultCountDrawsAtMost4096Tiles) {
  // The file holds 4100 whole tiles, 0x1004, and 5 bytes short of another tile, which are not
  // drawn. The default stops at 0x1000 tiles: 256 rows of 16 at 17 pixels each, plus the grid
  // line, give 4353.
  write("big.swp", Bytes(4100 * 128 + 5, 0x11));
  ASSERT_EQ(run_tileview({"--packed", path("big.swp"), "-o", path("big.png"), "--scale", "1"}), 0);
  const RgbImage image = picture("big.png");
  EXPECT_EQ(image.width, 16u * 17 + 1);
  EXPECT_EQ(image.height, 256u * 17 + 1);
  EXPECT_EQ(out_, path("big.png") +
                      ": tiles 0 to FFF of 1004 (hexadecimal), 16 a row, 273 x 4353 pixels\n"
                      "Only the first 1000 tiles (hexadecimal) are drawn; choose others with "
                      "--first and --count.\n");
  // --count 2000 is hexadecimal, 8192, more than the 4100 tiles, so it is clamped to all of them.
  // 4100 tiles in 16 columns need 257 rows of 33 pixels at the default scale 2.
  ASSERT_EQ(run_tileview({"--packed", path("big.swp"), "-o", path("all.png"), "--count", "2000"}), 0);
  EXPECT_EQ(picture("all.png").height, 257u * 33 + 1);
}

// Every failing case must give status 1, only its message on standard error, nothing on standard
// output and no out.png. The last case shows that --count FFFFFFFF is clamped to the file's two
// tiles, so even one column stays within a PNG's height.
TEST_F(TileviewRun, BadFilesEndWithStatusOneAndNoSheet) {
  write("c1.bin", Bytes(128, 0));
  write("c2.bin", Bytes(64, 0));
  write("short", Bytes(127, 0));
  write("tiles", Bytes(256, 0));
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--packed", path("missing")}, path("missing") + ": cannot open the file\n"},
#ifdef _WIN32
      // Windows opens no folder: there it cannot be opened at all (as in the frame).
      {{"--packed", scratch_.dir().string()}, scratch_.dir().string() + ": cannot open the file\n"},
#else
      {{"--packed", scratch_.dir().string()}, scratch_.dir().string() + ": is a folder\n"},
#endif
      {{"--packed", path("short")}, path("short") + ": holds no whole tile (127 bytes; a tile takes 128)\n"},
      {{"--fix", path("tiles"), "--first", "8"},
       "--first 8 is past the last tile: the input holds 8 tiles (hexadecimal)\n"},
      {{"--sprites", path("c1.bin"), path("c2.bin")},
       path("c1.bin") + " and " + path("c2.bin") +
           " differ in length (128 and 64 bytes); the halves of a C ROM pair are equally long\n"},
      {{"--packed", path("tiles"), "--count", "FFFFFFFF", "--columns", "1"},
       ""},  // fits: two tiles
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // -o is added to every case so that the file errors are the only thing wrong.
    args.insert(args.end(), {"-o", path("out.png")});
    const int status = run_tileview(args);
    if (c.error.empty()) {
      EXPECT_EQ(status, 0) << err_;
      // Removed so that the next case's check that no out.png exists tests only that case.
      fs::remove(path("out.png"));
      continue;
    }
    EXPECT_EQ(status, 1) << c.args[1];
    EXPECT_EQ(err_, "tileview: " + c.error);
    EXPECT_EQ(out_, "");
    EXPECT_FALSE(fs::exists(path("out.png"))) << c.args[1];
  }
}

// An output path that names an input is refused with status 1 and the file keeps its 256 bytes.
// The second run names the second half of a --sprites pair.
TEST_F(TileviewRun, AnInputIsNeverOverwritten) {
  const Bytes tiles = random_bytes(256, 4);
  write("tiles", tiles);
  EXPECT_EQ(run_tileview({"--packed", path("tiles"), "-o", path("tiles")}), 1);
  EXPECT_EQ(err_, "tileview: " + path("tiles") + ": is an input file\n");
  EXPECT_EQ(fs::file_size(path("tiles")), 256u);
  write("c2", tiles);
  EXPECT_EQ(run_tileview({"--sprites", path("tiles"), path("c2"), "-o", path("c2")}), 1);
  EXPECT_EQ(fs::file_size(path("c2")), 256u);
}

// --help and --version print to standard output with status 0 and nothing on standard error. A run
// with no arguments, or with -o given no value, is a usage error followed by the --help pointer.
TEST_F(TileviewRun, HelpAndUsage) {
  EXPECT_EQ(run_tileview({"--help"}), 0);
  EXPECT_NE(out_.find("usage: tileview"), std::string::npos);
  EXPECT_NE(out_.find("--fix-rows FILE"), std::string::npos);
  EXPECT_EQ(err_, "");
  EXPECT_EQ(run_tileview({"--version"}), 0);
  EXPECT_EQ(out_.rfind("tileview ", 0), 0u);
  EXPECT_EQ(err_, "");
  EXPECT_EQ(run_tileview({}), 1);
  EXPECT_EQ(err_, "tileview: no input: give a set's zip, --sprites, --packed, --fix or --fix-rows\nTry 'tileview --help'.\n");
  EXPECT_EQ(out_, "");
  EXPECT_EQ(run_tileview({"--packed", "x", "-o"}), 1);
  EXPECT_EQ(err_, "tileview: option -o needs a value\nTry 'tileview --help'.\n");
  EXPECT_EQ(out_, "");
}

#ifdef __linux__
TEST_F(TileviewRun, WriteFailureIsReported) {
  write("tiles", Bytes(128 * 64, 0x5A));
  // Writes to /dev/full fail with no space left, so this run reaches the write-error path although
  // the file opens.
  EXPECT_EQ(run_tileview({"--packed", path("tiles"), "-o", "/dev/full"}), 1);
  EXPECT_EQ(err_, "tileview: /dev/full: the file could not be written\n");
}
#endif

}  // namespace
}  // namespace neo::tileview

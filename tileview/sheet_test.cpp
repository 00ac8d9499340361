// SPDX-License-Identifier: MIT
#include "sheet.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace neo::tileview {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The ramp must rise, end at white, and stay apart from both the checker and the grid, so a sheet
// can be read by colour alone.
TEST(Sheet, PaletteIsAGreyRampOverADarkChecker) {
  int previous = -1;
  for (int i = 1; i <= 15; ++i) {
    const Rgb c = palette_colour(i);
    EXPECT_EQ(c.r, c.g) << i;
    EXPECT_EQ(c.g, c.b) << i;
    EXPECT_GT(c.r, previous) << i;
    previous = c.r;
  }
  // Full white at 15 depends on the rounding in palette_colour.
  EXPECT_EQ(palette_colour(15), (Rgb{255, 255, 255}));
  const Rgb dark = palette_colour(kCheckerDark), light = palette_colour(kCheckerLight);
  EXPECT_NE(dark, light);
  // Both checker entries sit below entry 1, so a transparent pixel cannot look like colour 1.
  EXPECT_LT(light.r, palette_colour(1).r);
  EXPECT_LT(dark.r, palette_colour(1).r);
  const Rgb grid = palette_colour(kGrid);
  EXPECT_FALSE(grid.r == grid.g && grid.g == grid.b);  // no grey: never a pixel colour
  EXPECT_EQ(pixel_entry(0, 0, 0), kCheckerDark);
  EXPECT_EQ(pixel_entry(0, 1, 0), kCheckerLight);
  EXPECT_EQ(pixel_entry(0, 1, 1), kCheckerDark);
  EXPECT_EQ(pixel_entry(9, 1, 0), 9);
}

TEST(Sheet, LayoutSizes) {
  // 16 tiles of side 16 at scale 2: cell 33, width 16 * 33 + 1 = 529; 256 tiles give 16 rows, so
  // the height is also 529.
  const SheetLayout full = make_layout(16, 2, 16, 256);
  EXPECT_EQ(full.cell(), 33u);
  EXPECT_EQ(full.width(), 529u);
  EXPECT_EQ(full.height(), 529u);
  // Three tiles narrow the sheet to 3 columns: 3 * 33 + 1 = 100 wide, one row of 34 lines.
  const SheetLayout few = make_layout(16, 2, 16, 3);
  EXPECT_EQ(few.columns, 3u);
  EXPECT_EQ(few.width(), 100u);
  EXPECT_EQ(few.height(), 34u);
  // Nine fix tiles in 4 columns need 3 rows: cell 9, width 4 * 9 + 1 = 37, height 3 * 9 + 1 = 28.
  const SheetLayout fix = make_layout(8, 1, 4, 9);
  EXPECT_EQ(fix.tile_rows(), 3u);
  EXPECT_EQ(fix.width(), 37u);
  EXPECT_EQ(fix.height(), 28u);
}

TEST(Sheet, LinesPlaceScaledPixelsBetweenGridLines) {
  // The cell is 8 * 3 + 1 = 25: tile 0 fills entries 1-24, entry 25 is grid, tile 1 starts at 26,
  // and cells 2 and 3 stay grid.
  const SheetLayout layout = make_layout(8, 3, 4, 6);  // a second row of 2 tiles
  Bytes pixels(2 * 64, 0);
  pixels[0] = 5;                // tile 0, pixel (0, 0)
  pixels[8 * 2 + 7] = 15;       // tile 0, pixel (7, 2)
  pixels[64 + 8 * 2 + 1] = 1;   // tile 1, pixel (1, 2)
  Bytes line(layout.width(), 0xEE);

  draw_line(layout, pixels.data(), 2, 0, line.data());
  EXPECT_EQ(line, Bytes(layout.width(), kGrid));

  draw_line(layout, pixels.data(), 2, 1, line.data());  // pixel row 0
  EXPECT_EQ(line[0], kGrid);
  EXPECT_EQ(line[1], 5);
  EXPECT_EQ(line[3], 5);
  // Pixel (1, 0) starts at entry 1 + 3 = 4, and 1 + 0 is odd, so the light checker.
  EXPECT_EQ(line[4], kCheckerLight);  // pixel (1, 0) is transparent
  EXPECT_EQ(line[25], kGrid);         // between tile 0 and tile 1
  // Tile 1's pixel (0, 0) has an even sum, so the dark checker.
  EXPECT_EQ(line[26], kCheckerDark);

  for (std::uint64_t l : {7u, 8u, 9u}) {  // pixel row 2, three lines
    draw_line(layout, pixels.data(), 2, l, line.data());
    EXPECT_EQ(line[1 + 3 * 7], 15) << l;
    EXPECT_EQ(line[1 + 3 * 7 + 2], 15) << l;
    // Tile 1's pixel (1, 2) covers entries 26 + 3 to 26 + 5.
    EXPECT_EQ(line[26 + 3], 1) << l;
    EXPECT_EQ(line[26 + 5], 1) << l;
    EXPECT_EQ(line[26 + 6], kCheckerDark) << l;  // pixel (2, 2)
    // Entry 50 is the grid after tile 1; with only two tiles drawn, everything up to width 101
    // stays grid.
    for (std::size_t x = 2 * 25; x < layout.width(); ++x) EXPECT_EQ(line[x], kGrid) << x;
  }
}

TEST(Sheet, RenderFetchesEachRowOnceAndEmitsEveryLine) {
  // 7 tiles in 3 columns, side 16 at scale 1, so cell 17.
  const SheetLayout layout = make_layout(16, 1, 3, 7);
  std::vector<std::pair<std::uint64_t, std::size_t>> fetched;
  std::uint64_t lines = 0;
  Bytes last;
  const bool ok = render_sheet(
      layout,
      [&](std::uint64_t first, std::size_t n, std::uint8_t* pixels) {
        fetched.emplace_back(first, n);
        std::fill(pixels, pixels + n * 256, static_cast<std::uint8_t>(1 + first));
        return true;
      },
      [&](const std::uint8_t* line) {
        ++lines;
        last.assign(line, line + layout.width());
        return true;
      });
  EXPECT_TRUE(ok);
  EXPECT_EQ(fetched, (std::vector<std::pair<std::uint64_t, std::size_t>>{{0, 3}, {3, 3}, {6, 1}}));
  // 3 rows of 17 lines plus the closing grid line: 52.
  EXPECT_EQ(lines, layout.height());
  EXPECT_EQ(last, Bytes(layout.width(), kGrid));
}

TEST(Sheet, RenderStopsAtAFailure) {
  // Cell 9 and three rows of 2 tiles; the second fetch returns false.
  const SheetLayout layout = make_layout(8, 1, 2, 6);
  int fetches = 0, lines = 0;
  EXPECT_FALSE(render_sheet(
      layout, [&](std::uint64_t, std::size_t, std::uint8_t*) { return ++fetches < 2; },
      [&](const std::uint8_t*) { return ++lines, true; }));
  EXPECT_EQ(fetches, 2);
  // The first row emits its cell() = 9 lines before the second fetch fails.
  EXPECT_EQ(lines, 9);  // the first row of tiles only
  lines = 0;
  EXPECT_FALSE(render_sheet(
      layout, [&](std::uint64_t, std::size_t, std::uint8_t*) { return true; },
      [&](const std::uint8_t*) { return ++lines < 4; }));
  // The fourth emit fails, and nothing is emitted after it.
  EXPECT_EQ(lines, 4);
}

}  // namespace
}  // namespace neo::tileview

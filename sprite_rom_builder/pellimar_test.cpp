// SPDX-License-Identifier: MIT
#include "pellimar.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "test_support.hpp"

namespace neo::pellimar {
namespace {

// A run without arguments prints the usage on standard output alone.
TEST(Pellimar, WithoutArgumentsPrintsTheUsage) {
  test::ConsoleFiles files;
  test::Argv argv({"pellimar"});
  EXPECT_EQ(run(argv.argc(), argv.argv(), files.console()), 1);
  EXPECT_EQ(files.out(), "usage: pellimar [Tiles File]\n (pellimar mslugx_game_tiles.swp)\n");
  EXPECT_EQ(files.err(), "");
}

// Real C ROMs are 2 to 16 MiB and are written a chunk at a time: every
// split file, its bytes past the first MiB included, against the reference.
TEST(Pellimar, SplitsOfSeveralMiBMatchTheReference) {
  test::ScratchFolder scratch("pellimar");
  const test::Bytes tiles = test::random_bytes((std::size_t{5} << 20) + 300, 5);
  const test::Bytes image = test::reference_planar(tiles);
  ASSERT_TRUE(test::write_file(scratch.path("t.swp"), tiles));
  struct Split {
    std::uint32_t start, parity, size;
    const char* name;
  };
  const Split splits[] = {{0, 0, 0x280000, "c1.bin"},
                          {0, 1, 0x280000, "c2.bin"},
                          {0x12345, 1, 0x200000, "c3.bin"},
                          {0x100000, 0, 0x180096, "c4.bin"}};
  std::string answers;
  for (const Split& s : splits) {
    char line[128];
    std::snprintf(line, sizeof line, "%X %X %X %s\n", s.start, s.parity, s.size,
                  scratch.path(s.name).c_str());
    answers += line;
  }
  answers += "-1\n";
  test::ConsoleFiles files;
  std::fputs(answers.c_str(), files.console().in);
  std::rewind(files.console().in);
  test::Argv argv({"pellimar", scratch.path("t.swp")});
  ASSERT_EQ(run(argv.argc(), argv.argv(), files.console()), 0) << files.out();
  // One done line after each split file.
  const std::string out = files.out();
  std::size_t done_lines = 0;
  for (std::size_t at = 0; (at = out.find("Done.\n", at)) != std::string::npos; at += 6) ++done_lines;
  EXPECT_EQ(done_lines, std::size(splits));
  for (const Split& s : splits) {
    test::Bytes want(s.size);
    for (std::size_t m = 0; m < s.size; ++m) want[m] = image[s.parity + 2 * (s.start + m)];
    EXPECT_TRUE(test::read_file(scratch.path(s.name)) == want) << s.name;
  }
}

}  // namespace
}  // namespace neo::pellimar

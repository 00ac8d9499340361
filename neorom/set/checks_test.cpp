// SPDX-License-Identifier: MIT
#include "set/checks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace neo::rom {
namespace {

// Only name, region, offset and size are set. The offset makes the ROM placed, and the other
// fields keep their defaults.
RomEntry placed(const std::string& name, const std::string& region, std::uint64_t offset, std::uint64_t size) {
  RomEntry rom;
  rom.name = name;
  rom.region = region;
  rom.offset = offset;
  rom.size = size;
  return rom;
}

// P1 meets p2, the duplicate p1 and p0; the duplicate is excluded by name, and p2 has the lowest
// index, so p1 gets "p2". P0 meets both p1 entries and takes index 0. C2 has odd parity and meets
// nothing, while c3 starts even inside c1's range ending at 0x1FFFFF. P3 starts past p2's end at
// 0x180000.
TEST(Checks, OverlapsAreNamedByTheFirstRomListedOverThem) {
  Game game;
  game.roms = {
      placed("p1", "cslot1:maincpu", 0, 0x100000),
      placed("p2", "cslot1:maincpu", 0x80000, 0x100000),    // over p1's second half
      placed("p3", "cslot1:maincpu", 0x200000, 0x100000),   // alone
      placed("c1", "cslot1:sprites", 0, 0x100000),          // odd bytes...
      placed("c2", "cslot1:sprites", 1, 0x100000),          // ...and even: no overlap
      placed("c3", "cslot1:sprites", 0x100000, 0x100000),   // c1 ends at 0x1FFFFF
      placed("p1", "cslot1:maincpu", 0, 0x100000),          // the same ROM again
      placed("p0", "cslot1:maincpu", 0x40000, 0x10),        // inside p1, listed last
  };
  // Every verdict starts unbuilt, so every ROM is eligible for a reason.
  std::vector<Verdict> verdicts(game.roms.size(), Verdict{Word::unbuilt, std::nullopt, ""});
  name_overlaps(game, verdicts);
  const char* expected[] = {"; the list puts p2 over the same bytes", "; the list puts p1 over the same bytes", "",
                            "; the list puts c3 over the same bytes", "", "; the list puts c1 over the same bytes",
                            "; the list puts p2 over the same bytes", "; the list puts p1 over the same bytes"};
  for (std::size_t i = 0; i < game.roms.size(); ++i) EXPECT_EQ(verdicts[i].reason, expected[i]) << i;
}

TEST(Checks, ManyRomsSideBySideAreCheckedInOneSweep) {
  // Listed in reverse, apart, and one over the middle: only that one and
  // those it meets are named.
  Game game;
  // 50000 spans are far more than the 129-span window, so this checks that only nearby spans are
  // looked at.
  constexpr std::size_t kRoms = 50000;
  for (std::size_t i = 0; i < kRoms; ++i) {
    std::string name = std::to_string(i);
    name.insert(name.begin(), 'r');
    // ROM i lands at sorted position 49999 - i, so the list order is the reverse of offset order.
    game.roms.push_back(placed(name, "maincpu", (kRoms - 1 - i) * 0x400, 0x400));
  }
  // X covers [0x19200, 0x19600), meeting positions 100 at [0x19000, 0x19400) and 101 at [0x19400,
  // 0x19800). Its start sorts it between them.
  game.roms.push_back(placed("x", "maincpu", 0x400 * 100 + 0x200, 0x400));
  std::vector<Verdict> verdicts(game.roms.size(), Verdict{Word::bad, std::nullopt, ""});
  name_overlaps(game, verdicts);
  for (std::size_t i = 0; i < kRoms; ++i) {
    const std::size_t at = kRoms - 1 - i;  // in offset order
    const bool meets = at == 100 || at == 101;
    EXPECT_EQ(verdicts[i].reason, meets ? "; the list puts x over the same bytes" : "") << i;
  }
  // Positions 100 and 101 are r49899 and r49898. The lower list index is 49898, so x names r49898.
  EXPECT_EQ(verdicts[kRoms].reason, "; the list puts r49898 over the same bytes");
}

TEST(Checks, AListWithoutSha1IsSaidOnce) {
  // All four are copied before any CRC is set, so nodump has neither CRC nor SHA-1. With has both,
  // and without has a CRC only.
  RomEntry with = placed("a", "maincpu", 0, 4), without = with, bios = with, nodump = with;
  with.crc = without.crc = bios.crc = 1;
  with.sha1 = Sha1{};
  bios.bios = "euro";
  nodump.status = DumpStatus::nodump;
  struct Case {
    std::vector<RomEntry> roms;
    std::vector<std::string> notes;
  };
  const std::string every = "note: the list gives no SHA-1: every ROM is proven by CRC32 and size alone";
  const Case cases[] = {
      {{with, with, bios}, {}},
      {{without, without, bios}, {every}},
      {{with, without, nodump}, {"note: the list gives no SHA-1: 1 ROM is proven by CRC32 and size alone"}},
      {{without, without, with}, {"note: the list gives no SHA-1: 2 ROMs are proven by CRC32 and size alone"}},
  };
  for (const Case& c : cases) {
    Game game;
    game.roms = c.roms;
    std::vector<std::string> notes;
    note_no_sha1(game, notes);
    EXPECT_EQ(notes, c.notes) << c.roms.size();
  }
}

}  // namespace
}  // namespace neo::rom

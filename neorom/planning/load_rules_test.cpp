// SPDX-License-Identifier: MIT
// The loading rules: every row one a planner can follow, and the plans of a
// few well-known ROMs built from them as MAME loads those ROMs.
#include "planning/load_rules.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "set/assemble.hpp"
#include "planning/planner.hpp"
#include "test_support.hpp"

namespace neo::rom {
namespace {

using test::Bytes;
using test::random_bytes;

TEST(LoadRules, EveryRowCanBeFollowed) {
  ASSERT_FALSE(load_rules().empty());
  std::set<std::tuple<std::string_view, std::string_view, std::uint32_t>> seen;
  const std::set<std::string_view> regions{"maincpu", "sprites", "fixed",       "audiocpu",
                                           "ymsnd:adpcma", "ymsnd:adpcmb", "pld"};
  for (const LoadRule& r : load_rules()) {
    const std::string row = std::string(r.set) + " " + std::string(r.rom);
    EXPECT_TRUE(seen.insert({r.set, r.rom, r.crc}).second) << row << " twice";
    EXPECT_TRUE(regions.count(r.region)) << row << ": " << r.region;
    std::uint64_t total = 0;
    for (const RuleLoad& load : r.loads) {
      if (load.length == 0) break;
      total += load.length;
      EXPECT_TRUE(load.lanes == 1 || load.lanes == 2 || load.lanes == 4) << row;
      EXPECT_TRUE(load.width == 1 || (load.width == 2 && load.lanes == 2)) << row;
      EXPECT_EQ(load.length % load.width, 0u) << row;
    }
    EXPECT_EQ(total, r.size) << row;
  }
}

// A ROM of a real set, made of a random region by the rule: the planner
// must find it there and call it ok without a word of mending.
struct Known {
  const char* set;
  const char* rom;
  const char* region;
  std::uint64_t listed;  // the list's offset
  std::uint64_t region_size;
};

TEST(LoadRules, KnownRomsAreBuiltAsMameLoadsThem) {
  const Known known[] = {
      {"kof94", "055-p1.p1", "maincpu", 0x100000, 0x200000},      // halves swapped
      {"fatfury2", "047-c1.c1", "sprites", 0, 0x800000},          // continued at 0x400000
      {"fatfury2", "047-c4.c4", "sprites", 0x200001, 0x800000},
  };
  unsigned seed = 40;
  for (const Known& k : known) {
    const LoadRule* rule = find_load_rule(k.set, k.rom, std::nullopt);
    ASSERT_NE(rule, nullptr) << k.set << " " << k.rom;
    const SourceKind kind = std::string_view(k.region) == "sprites" ? SourceKind::sprites : SourceKind::plain;
    const Source source({k.region, "port", kind}, random_bytes(k.region_size, seed++));
    // The ROM as MAME would have read it: the rule's pieces of the region.
    Game game;
    game.name = k.set;
    RomEntry rom;
    rom.name = k.rom;
    rom.size = rule->size;
    rom.region = std::string("cslot1:") + k.region;
    rom.offset = k.listed;
    Planner planner(game, source);
    std::string note;
    const auto planned = planner.loading_plan(rom, note);
    ASSERT_TRUE(planned) << k.rom;
    EXPECT_EQ(note, "");
    const Digest truth = digest_of(source, *planned);
    rom.crc = truth.crc;
    rom.sha1 = truth.sha1;
    // Where the list puts it, the region holds other bytes.
    ASSERT_NE(planned->pieces.size(), 1u) << k.rom;
    Bytes kept;
    const Verdict v = planner.make_placed(rom, [&](const Plan& p) {
      kept.clear();
      return digest_of(source, p, [&](const std::uint8_t* d, std::size_t n) { kept.insert(kept.end(), d, d + n); });
    });
    EXPECT_EQ(v.word, Word::ok) << k.rom << ": " << v.reason;
    EXPECT_EQ(v.reason, "") << k.rom;
    EXPECT_EQ(kept.size(), rule->size);
  }
}

TEST(LoadRules, ARomMameKeepsOnlyPartOfIsWrittenWholeAndSaidSo) {
  // sbp's S ROM: MAME keeps its first 128 KiB.
  const LoadRule* rule = find_load_rule("sbp", "001-003-02b.u2", std::nullopt);
  ASSERT_NE(rule, nullptr);
  const Source source({"fixed", "fix", SourceKind::fix}, random_bytes(0x20000, 50));
  Game game;
  game.name = "sbp";
  RomEntry rom;
  rom.name = "001-003-02b.u2";
  rom.size = 0x80000;
  rom.crc = 0x12345678;
  rom.region = "cslot1:fixed";
  rom.offset = 0;
  Bytes kept;
  const Verdict v = Planner(game, source).make_placed(rom, [&](const Plan& p) {
    kept.clear();
    return digest_of(source, p, [&](const std::uint8_t* d, std::size_t n) { kept.insert(kept.end(), d, d + n); });
  });
  EXPECT_EQ(v.word, Word::bad);
  EXPECT_EQ(v.reason,
            "MAME keeps only its first 128 KiB of it: the rest cannot come from a port and is written as 0xff");
  ASSERT_EQ(kept.size(), 0x80000u);
  EXPECT_EQ(Bytes(kept.begin() + 0x20000, kept.end()), Bytes(0x60000, 0xFF));
  // A list whose entry is of another size than the rule's: the list is followed.
  rom.size = 0x20000;
  const Verdict other = Planner(game, source).make_placed(rom, [&](const Plan& p) { return digest_of(source, p); });
  EXPECT_NE(other.reason.find("the loading rule for 001-003-02b.u2 (fixed, 524288 bytes) does not fit the list's entry"),
            std::string::npos)
      << other.reason;
}

TEST(LoadRules, ARomMameKeepsNoneOfIsWrittenWithoutASource) {
  // burningfpb's bad V ROM is loaded, then wholly overwritten by the good one.
  Game game;
  game.name = "burningfpb";
  RomEntry rom;
  rom.name = "v24-bad.bin";
  rom.size = 0x80000;
  rom.crc = 0x12345678;
  rom.region = "cslot1:ymsnd:adpcma";
  rom.offset = 0x180000;
  game.roms.push_back(rom);
  std::map<std::string, Bytes> written;
  const auto verdicts = assemble(
      game, {}, false,
      [](const SourceOption&) -> std::unique_ptr<Source> { throw SourceError("no source wanted"); },
      [&](const RomEntry& r, const View& source, const Plan& plan) {
        Bytes& kept = written[r.name];
        return digest_of(source, plan, [&](const std::uint8_t* d, std::size_t n) { kept.insert(kept.end(), d, d + n); });
      }).verdicts;
  ASSERT_EQ(verdicts.size(), 1u);
  EXPECT_EQ(verdicts[0].word, Word::bad);
  EXPECT_EQ(verdicts[0].reason, "MAME keeps none of it: it cannot come from a port and is written as 0xff");
  EXPECT_EQ(written["v24-bad.bin"], Bytes(0x80000, 0xFF));
}

}  // namespace
}  // namespace neo::rom

// SPDX-License-Identifier: MIT
// The loading rules: every row one a planner can follow, and the plans of a
// few well-known ROMs built from them as MAME loads those ROMs.
#include "planning/load_rules.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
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
      EXPECT_TRUE(load.bus == kPlainBus || load.bus == kByteBus16 || load.bus == kByteBus32 || load.bus == kWordBus32)
          << row;
      EXPECT_EQ(load.length % load.bus.width, 0u) << row;
    }
    EXPECT_EQ(total, r.size) << row;
  }
}

// A row as text: set, ROM, region, CRC32 and size, then each load as
// at+length/stride:width in hexadecimal.
std::string row_text(const LoadRule& r) {
  std::string text = std::string(r.set) + " " + std::string(r.rom) + " " + std::string(r.region);
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, " %x %llx", r.crc, static_cast<unsigned long long>(r.size));
  text += buffer;
  for (const RuleLoad& load : r.loads) {
    if (load.length == 0) break;
    std::snprintf(buffer, sizeof buffer, " %llx+%llx/%u:%u", static_cast<unsigned long long>(load.at),
                  static_cast<unsigned long long>(load.length), load.bus.stride, load.bus.width);
    text += buffer;
  }
  return r.swap_words ? text + " swapped" : text;
}

TEST(LoadRules, ThePatternsMakeTheRowsOfMame) {
  // A few rows of each pattern, as MAME 0.251 loads them.
  const std::string rows[] = {
      "mslug 201-p1.p1 maincpu 0 200000 100000+100000/1:1 0+100000/1:1",
      "whp 090-p1.p1 maincpu 0 200000 100000+100000/1:1 0+100000/1:1",
      "3countb 043-c4.c4 sprites 0 200000 200001+100000/2:1 600001+100000/2:1",
      "kotm2 039-c2.c2 sprites 0 200000 1+100000/2:1 400001+100000/2:1",
      "dragonsh ep2.bin maincpu 0 80000 1+80000/2:1",
      "mvstemp mvs-pl maincpu 0 10000 0+10000/2:1",
      "alpham2p 007_c2_29ae.c12 sprites 0 80000 2+80000/4:1",
      "alpham2p 007_c7_c983.c17 sprites 0 80000 200001+80000/4:1",
      "kotm2p proto_039-c4.c4 sprites 0 100000 3+100000/4:1",
      "kotm2p proto_039-c5.c5 sprites 0 80000 400000+80000/4:1",
      "stakwindev c12.c12 sprites 0 80000 400003+80000/4:1",
      "svc 269-p2.p2 maincpu 0 400000 2+400000/4:2",
      "rbff1ka 095-p1k.p1 maincpu 0 100000 ffffffffffffffff+80000/1:1 80000+80000/1:1",
      "samsho2k 063-p1-kan.p1 maincpu 0 200000 100000+100000/1:1 ffffffffffffffff+100000/1:1",
      "sbp 001-003-02b.u2 fixed 0 80000 0+20000/1:1 ffffffffffffffff+60000/1:1",
  };
  for (const std::string& row : rows) {
    const auto space = row.find(' ');
    const std::string set = row.substr(0, space), rom = row.substr(space + 1, row.find(' ', space + 1) - space - 1);
    const LoadRule* rule = find_load_rule(set, rom, std::nullopt);
    ASSERT_NE(rule, nullptr) << row;
    EXPECT_EQ(row_text(*rule), row);
  }
  // Every row, in order, as the table had them written out one by one.
  std::string all;
  for (const LoadRule& r : load_rules()) all += row_text(r) + "\n";
  EXPECT_EQ(load_rules().size(), 187u);
  EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(all.data()), static_cast<uInt>(all.size())), 0x74a4fe8cu);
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

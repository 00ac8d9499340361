// SPDX-License-Identifier: MIT
// A set planned first and written after must give the bytes that planning
// and writing in one pass give, and must not write what it did not prove.
#include "set/assemble.hpp"

#include <gtest/gtest.h>

#include <map>

#include "list/test_roms.hpp"
#include "test_support.hpp"

namespace neo::rom {
namespace {

using test::Bytes;
using test::random_bytes;
using test_roms::entry;

using Files = std::map<std::string, Bytes>;

// The loader keeps `files` by reference, so the map must outlive it. `loads`, when given, counts
// each load, and an unknown path throws from at().
SourceLoader loader(const Files& files, int* loads = nullptr) {
  return [&files, loads](const SourceOption& o) {
    if (loads) ++*loads;
    return std::make_unique<Source>(o, files.at(o.path));
  };
}

RomOut keep(std::map<std::string, Bytes>& written) {
  // begin and write share the current ROM's name. begin clears that ROM's bytes, so a ROM begun
  // again keeps only its last writing, and the CRC handed to end is ignored.
  auto name = std::make_shared<std::string>();
  return {[&written, name](const std::string& rom) { written[*name = rom].clear(); },
          [&written, name](const std::uint8_t* d, std::size_t n) { written[*name].insert(written[*name].end(), d, d + n); },
          [](std::uint32_t) {}};
}

// A program whose P1 lies elsewhere than listed, a P2 that is nowhere, a
// ROM file as it stands, a ROM of a region no source feeds, a name listed twice.
struct Sample {
  Files files{{"prog", random_bytes(0x40000, 11)}, {"m1file", random_bytes(0x8000, 12)}};
  Game game;
  std::vector<SourceOption> sources{{"maincpu", "prog", SourceKind::plain}, {"", "m1file", SourceKind::plain}};

  Sample() {
    game.name = "sample";
    const Bytes& prog = files["prog"];
    // p1 is prog's bytes from 0x20000 to 0x30000 but is listed at offset 0, so the planner must
    // find it elsewhere. p2 is random bytes of its own.
    game.roms.push_back(entry("p1", Bytes(prog.begin() + 0x20000, prog.begin() + 0x30000), "cslot1:maincpu", 0));
    game.roms.push_back(entry("p2", random_bytes(0x10000, 13), "cslot1:maincpu", 0x10000));
    game.roms.push_back(entry("m1", files["m1file"], "cslot1:audiocpu", 0));
    game.roms.push_back(entry("v1", random_bytes(0x1000, 14), "cslot1:ymsnd:adpcma", 0));
    // A copy of p1 under the same name, of which only the first entry is routed.
    game.roms.push_back(game.roms[0]);
    // Naming m1file's ROM as m1 makes it a ROM file as it stands, with an empty region.
    sources[1].rom = "m1";
  }
};

TEST(SetPlan, PlannedThenWrittenIsWhatOnePassWrites) {
  const Sample s;
  std::map<std::string, Bytes> streamed, written;
  const RomOut to = keep(streamed);
  // The one-pass writer begins each ROM on the same sink and streams the bytes while it hashes
  // them.
  const SetPlan one_pass = assemble(s.game, s.sources, false, loader(s.files),
                                    [&](const RomEntry& rom, const View& view, const Plan& plan) {
                                      to.begin(rom.name);
                                      return digest_of(view, plan, to.write);
                                    });
  const SetPlan plan = plan_set(s.game, s.sources, false, loader(s.files));
  ASSERT_EQ(plan.verdicts.size(), one_pass.verdicts.size());
  for (std::size_t i = 0; i < plan.verdicts.size(); ++i) {
    EXPECT_EQ(plan.verdicts[i].word, one_pass.verdicts[i].word) << i;
    EXPECT_EQ(plan.verdicts[i].reason, one_pass.verdicts[i].reason) << i;
  }
  // The expected verdicts are: p1 found, p2 bad, m1 ok as it stands, v1 unbuilt because no source
  // feeds adpcma, and the repeated p1 ok.
  EXPECT_EQ(word_text(plan.verdicts[0].word), std::string("ok")) << plan.verdicts[0].reason;
  EXPECT_EQ(plan.verdicts[1].word, Word::bad);
  EXPECT_EQ(plan.verdicts[2].word, Word::ok);
  EXPECT_EQ(plan.verdicts[3].word, Word::unbuilt);
  EXPECT_EQ(plan.verdicts[4].word, Word::ok);
  write_set(s.game, plan, loader(s.files), keep(written));
  EXPECT_EQ(written, streamed);
  // v1 was never made, so nothing is written for it.
  EXPECT_EQ(written.count("v1"), 0u);
  EXPECT_EQ(written["p1"], Bytes(s.files.at("prog").begin() + 0x20000, s.files.at("prog").begin() + 0x30000));
}

TEST(SetPlan, EachSourceIsLoadedOnceToPlanAndOnceToWrite) {
  const Sample s;
  int loads = 0;
  const SetPlan plan = plan_set(s.game, s.sources, false, loader(s.files, &loads));
  // prog and m1file are each loaded once to plan and once more to write, giving 2 loads and then
  // 4.
  EXPECT_EQ(loads, 2);
  std::map<std::string, Bytes> written;
  write_set(s.game, plan, loader(s.files, &loads), keep(written));
  EXPECT_EQ(loads, 4);
}

TEST(SetPlan, ASourceThatChangedSincePlanningWritesNothingMore) {
  const Sample s;
  const SetPlan plan = plan_set(s.game, s.sources, false, loader(s.files));
  for (const char* changed : {"prog", "m1file"}) {
    Files other = s.files;
    // For prog, 0x20000 % 0x40000 = 0x20000, the first byte of p1. For m1file, 0x20000 % 0x8000 =
    // 0, its first byte. Either way the written CRC no longer matches the plan's.
    other[changed][0x20000 % other[changed].size()] ^= 1;
    std::map<std::string, Bytes> written;
    try {
      write_set(s.game, plan, loader(other), keep(written));
      ADD_FAILURE() << changed << " changed unnoticed";
    } catch (const SourceError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("cannot read ") + changed + ": it changed while it was read");
    }
  }
}

TEST(SetPlan, ASplitCloneLeavesItsSharedRomsToTheParent) {
  Sample s;
  s.game.cloneof = "parent";
  // merge makes p2 a ROM that is shared with the parent.
  s.game.roms[1].merge = "p2";
  SetPlan plan = plan_set(s.game, s.sources, false, loader(s.files));
  leave_shared_to_parent(s.game, plan);
  const SetPlan split = plan_set(s.game, s.sources, true, loader(s.files));
  // The whole plan, cut down, must give exactly the verdicts that planning split gives.
  for (std::size_t i = 0; i < plan.verdicts.size(); ++i) {
    EXPECT_EQ(plan.verdicts[i].word, split.verdicts[i].word) << i;
    EXPECT_EQ(plan.verdicts[i].reason, split.verdicts[i].reason) << i;
  }
  EXPECT_EQ(plan.verdicts[1].word, Word::parent);
  std::map<std::string, Bytes> written;
  write_set(s.game, plan, loader(s.files), keep(written));
  EXPECT_EQ(written.count("p2"), 0u);
}

TEST(SetPlan, ARegionMadeOfAnotherIsNamedNotDropped) {
  // kof2000's M1 is listed in audiocrypt, made of the decrypted sound program.
  Game game;
  game.name = "kof2000";
  // An M1 listed in audiocrypt and given as a source of that region must raise the error naming
  // the region it is made of.
  game.roms.push_back(entry("257-m1.m1", random_bytes(0x20000, 15), "cslot1:audiocrypt", 0));
  const Files files{{"z80", random_bytes(0x20000, 16)}};
  const std::vector<SourceOption> sources{{"audiocrypt", "z80", SourceKind::plain}};
  try {
    plan_set(game, sources, false, loader(files));
    FAIL() << "no error";
  } catch (const SourceError& e) {
    EXPECT_STREQ(e.what(), "region audiocrypt (z80) is made of the decrypted sound program: give it as --region audiocpu=FILE");
  }
}

}  // namespace
}  // namespace neo::rom

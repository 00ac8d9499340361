// SPDX-License-Identifier: MIT
// Planning over sources held in memory: each ROM is made of a random view
// by a known arrangement, listed where it is not, and must come out whole.
#include "planning/planner.hpp"

#include <gtest/gtest.h>

#include "set/assemble.hpp"
#include "swaps.hpp"
#include "list/test_roms.hpp"
#include "test_support.hpp"

namespace neo::rom {
namespace {

using test::Bytes;
using test::random_bytes;

// Every byte of a plan read the slow way from the whole view.
Bytes reference(const Bytes& view, const std::vector<Piece>& pieces) {
  Bytes out;
  for (const Piece& p : pieces)
    for (std::uint64_t k = 0; k < p.length; ++k) out.push_back(view[p.offset + p.bus.at(k)]);
  return out;
}

// The view a source of that kind makes of a port's file.
Bytes view_of(const Bytes& file, SourceKind kind) {
  if (kind != SourceKind::sprites) return file;
  Bytes swapped = file;
  swaps::reverse_nibbles(swapped.data(), swapped.data(), swapped.size() / 4);
  return test::reference_planar(swapped);
}

using test_roms::entry;

Game named(const std::string& name) {
  Game game;
  game.name = name;
  return game;
}

// A writer that keeps the last bytes written.
Writer keeper(const Source& source, Bytes& kept) {
  return [&source, &kept](const Plan& plan) {
    kept.clear();
    return digest_of(source, plan, [&](const std::uint8_t* d, std::size_t n) { kept.insert(kept.end(), d, d + n); });
  };
}

TEST(Planner, ArrangementsAreFoundByChecksum) {
  constexpr std::uint64_t K = 1024;
  struct Case {
    SourceKind kind;
    std::vector<Piece> truth;  // how the ROM really lies in the view
    std::uint64_t listed;      // where the list puts it
    const char* says;
  };
  const Case cases[] = {
      {SourceKind::plain, {{8 * K, 8 * K}, {0, 8 * K}}, 0, "found at offset 0x0 of prog with its halves swapped"},
      {SourceKind::plain, {{0, 8 * K}, {24 * K, 8 * K}}, 0, "first half at 0x0 of prog, second half at 0x6000"},
      {SourceKind::plain, {{1, 16 * K, kByteBus16}}, 0, "found at offset 0x1 of prog, byte lane 1 of 2"},
      {SourceKind::plain, {{2, 16 * K, kByteBus32}}, 0, "found at offset 0x2 of prog, byte lane 2 of 4"},
      {SourceKind::plain, {{2, 16 * K, kWordBus32}}, 0, "found at offset 0x2 of prog, word lane 1 of 2"},
      {SourceKind::sprites, {{0, 4 * K, kByteBus16}, {16 * K, 4 * K, kByteBus16}}, 0,
       "first half at 0x0 of prog, second half at 0x4000"},
      {SourceKind::sprites, {{8 * K + 1, 4 * K, kByteBus16}, {1, 4 * K, kByteBus16}}, 1,
       "found at offset 0x1 of prog with its halves swapped"},
      {SourceKind::sprites, {{3, 8 * K, kByteBus32}}, 1, "found at offset 0x3 of prog, byte lane 3 of 4"},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    const Bytes file = random_bytes(64 * K, seed++);
    const Bytes rom_bytes = reference(view_of(file, c.kind), c.truth);
    const Source source({"r", "prog", c.kind}, file);
    const Game game = named("game");
    const RomEntry rom = entry("a.p1", rom_bytes, "cslot1:r", c.listed);
    Bytes kept;
    const Verdict v = Planner(game, source).make_placed(rom, keeper(source, kept));
    EXPECT_EQ(word_text(v.word), std::string("ok")) << c.says << ": " << v.reason;
    EXPECT_EQ(v.reason, std::string("mended: ") + c.says);
    EXPECT_EQ(kept, rom_bytes) << c.says;
  }
}

TEST(Planner, WhatIsNotThereIsSaidSo) {
  const Bytes file = random_bytes(0x20000, 3);
  const Source source({"maincpu", "prog", SourceKind::plain}, file);
  const Game game = named("game");
  Bytes other = random_bytes(0x8000, 4);
  Bytes kept;
  struct Case {
    RomEntry rom;
    Word word;
    std::string reason;
  };
  const Case cases[] = {
      // Bytes that are nowhere: written as listed, and said to differ.
      {entry("a", other, "maincpu", 0), Word::bad, "checksums differ from the list (CRC32 " +
                                                       crc_text(digest_of(other.data(), other.size()).crc) + " expected)"},
      // Past the source's end, and nowhere else either.
      {entry("b", other, "maincpu", 0x1C000), Word::unbuilt,
       "prog is too short: the ROM ends at 0x24000, the source at 0x20000"},
  };
  for (const Case& c : cases) {
    const Verdict v = Planner(game, source).make_placed(c.rom, keeper(source, kept));
    EXPECT_EQ(v.word, c.word) << c.rom.name;
    EXPECT_EQ(v.reason, c.reason) << c.rom.name;
  }
  // A ROM of a DAT that is not in the source is left for the next source.
  EXPECT_FALSE(Planner(game, source).make_found(entry("c", other, "", std::nullopt), keeper(source, kept)));
  // One that is, is found without a word of how.
  const Bytes inside(file.begin() + 0x10000, file.begin() + 0x18000);
  const auto found = Planner(game, source).make_found(entry("d", inside, "", std::nullopt), keeper(source, kept));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->word, Word::ok);
  EXPECT_EQ(found->reason, "");
  EXPECT_EQ(kept, inside);
}

TEST(Planner, AListCannotMakeTheSearchEndless) {
  // Zeros everywhere, and a ROM listed with the CRC32 of zeros but another
  // SHA-1: every place and every pair of halves has its CRC32, none its
  // SHA-1. Unbounded, the pairs alone would take a minute of hashing.
  const Bytes zeros(0x800000, 0);
  const Source source({"maincpu", "prog", SourceKind::plain}, zeros);
  RomEntry rom = entry("p1", Bytes(0x10000, 0), "maincpu", 0x7F8000);
  rom.sha1->fill(0x55);
  Bytes kept;
  const Verdict v = Planner(named("game"), source).make_placed(rom, keeper(source, kept));
  EXPECT_EQ(v.word, Word::unbuilt);
  EXPECT_EQ(v.reason, "prog is too short: the ROM ends at 0x808000, the source at 0x800000; the search of prog stopped "
                      "at its limit: the list asks more than its sources can be searched for");
}

TEST(Planner, TheSoundRomBehindMamesWindowIsFoundAndSaidSo) {
  // MAME's audiocpu region: the M1's first 64 KiB, then the whole M1.
  const Bytes m1 = random_bytes(0x20000, 5);
  Bytes region(m1.begin(), m1.begin() + 0x10000);
  region.insert(region.end(), m1.begin(), m1.end());
  const Source source({"audiocpu", "sound", SourceKind::plain}, region);
  Bytes kept;
  const Verdict v = Planner(named("game"), source)
                        .make_placed(entry("m1", m1, "cslot1:audiocpu", 0), keeper(source, kept));
  EXPECT_EQ(v.word, Word::ok);
  EXPECT_EQ(v.reason, "mended: found at offset 0x10000 of sound, behind MAME's 64 KiB window of the sound CPU");
  EXPECT_EQ(kept, m1);
}

TEST(Assemble, ClonesAreWholeUnlessSplitAndBiosRomsAreNotBuilt) {
  const Bytes file = random_bytes(0x20000, 6);
  const std::vector<SourceOption> sources{{"maincpu", "prog", SourceKind::plain}};
  Game game = named("clone");
  game.cloneof = game.romof = "parent";
  game.roms.push_back(entry("own.p1", Bytes(file.begin(), file.begin() + 0x10000), "cslot1:maincpu", 0));
  game.roms.push_back(entry("shared.p2", Bytes(file.begin() + 0x10000, file.end()), "cslot1:maincpu", 0x10000));
  game.roms.back().merge = "parent.p2";
  game.roms.push_back(entry("sfix.sfix", random_bytes(16, 7), "fixedbios", 0));
  game.roms.back().merge = "sfix.sfix";
  for (bool split : {false, true}) {
    std::map<std::string, Bytes> written;
    const auto verdicts = assemble(
        game, sources, split,
        [&](const SourceOption& o) { return std::make_unique<Source>(o, file); },
        [&](const RomEntry& rom, const View& source, const Plan& plan) {
          Bytes& kept = written[rom.name];
          kept.clear();
          return digest_of(source, plan, [&](const std::uint8_t* d, std::size_t n) { kept.insert(kept.end(), d, d + n); });
        }).verdicts;
    ASSERT_EQ(verdicts.size(), 3u);
    EXPECT_EQ(verdicts[0].word, Word::ok);
    EXPECT_EQ(verdicts[1].word, split ? Word::parent : Word::ok);
    EXPECT_EQ(verdicts[2].word, Word::bios);
    EXPECT_EQ(written.count("shared.p2"), split ? 0u : 1u);
    EXPECT_EQ(written.count("sfix.sfix"), 0u);
  }
}

TEST(Assemble, RangesThatOverlapAreNamedInTheReason) {
  // The list puts p2 over p1's second half: MAME keeps p2's bytes there.
  const Bytes file = random_bytes(0x30000, 8);
  const std::vector<SourceOption> sources{{"maincpu", "prog", SourceKind::plain}};
  Game game = named("overlaid");
  game.roms.push_back(entry("p1", random_bytes(0x20000, 9), "cslot1:maincpu", 0));
  game.roms.push_back(entry("p2", Bytes(file.begin() + 0x10000, file.end()), "cslot1:maincpu", 0x10000));
  const auto verdicts = assemble(
      game, sources, false, [&](const SourceOption& o) { return std::make_unique<Source>(o, file); },
      [](const RomEntry&, const View& source, const Plan& plan) { return digest_of(source, plan); }).verdicts;
  EXPECT_EQ(verdicts[0].word, Word::bad);
  EXPECT_NE(verdicts[0].reason.find("; the list puts p2 over the same bytes"), std::string::npos) << verdicts[0].reason;
  EXPECT_EQ(verdicts[1].word, Word::ok);
}

}  // namespace
}  // namespace neo::rom

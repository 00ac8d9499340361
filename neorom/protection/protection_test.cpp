// SPDX-License-Identifier: MIT
// Sets that MAME decrypts at load, built from sources held in memory: each
// source is locked before its ROMs are cut, and what cannot be done is said.
#include "protection/protection.hpp"

#include <gtest/gtest.h>

#include <map>

#include "set/assemble.hpp"
#include "program/commands.hpp"
#include "cmc.hpp"
#include "swaps.hpp"
#include "list/test_roms.hpp"
#include "test_support.hpp"

namespace neo::rom {
namespace {

using test::Bytes;
using test::random_bytes;

using test_roms::entry;

// What one assemble run gives: its plan, with verdicts and notes, and the bytes written for each
// ROM name.
struct Built {
  SetPlan made;
  std::map<std::string, Bytes> written;
};

// Sources are served from the in-memory map by path, so files.at throws for a path the test did
// not supply. The writer digests and records at once. kept is cleared first, so a ROM written
// twice keeps only its last bytes.
Built build(const Game& game, const std::map<std::string, Bytes>& files, std::vector<SourceOption> sources) {
  Built b;
  b.made = assemble(
      game, sources, false,
      [&](const SourceOption& o) { return std::make_unique<Source>(o, files.at(o.path)); },
      [&](const RomEntry& rom, const View& view, const Plan& plan) {
        Bytes& kept = b.written[rom.name];
        kept.clear();
        return digest_of(view, plan, [&](const std::uint8_t* d, std::size_t n) { kept.insert(kept.end(), d, d + n); });
      });
  return b;
}

// The planar image a tile file gives, whole.
Bytes image_of(Bytes tiles) {
  // Nibbles are reversed before the planar conversion. tiles is taken by value, so the caller's
  // tile file is not changed.
  swaps::reverse_nibbles(tiles.data(), tiles.data(), tiles.size() / 4);
  return test::reference_planar(tiles);
}

// The expected C ROMs come from encrypting the image with key 0xbd and then dealing its bytes
// alternately: even bytes to c1 at offset 0, odd bytes to c2 at offset 1. build is given only the
// plain tile file, so both matching shows the sprite source was locked before the cut.
TEST(Protection, CmcSpritesAreCutFromTheEncryptedImage) {
  // zupapa's CMC42 key; two C ROMs of 128 KiB make the smallest region.
  const Bytes tiles = random_bytes(0x40000, 60);
  Bytes image = image_of(tiles);
  crypto::cmc_encrypt_sprites(crypto::CmcChip::cmc42, 0xbd, image);
  Bytes c1, c2;
  for (std::size_t i = 0; i < image.size(); i += 2) {
    c1.push_back(image[i]);
    c2.push_back(image[i + 1]);
  }
  Game game;
  game.name = "zupapa";
  game.roms = {entry("c1", c1, "cslot1:sprites", 0), entry("c2", c2, "cslot1:sprites", 1)};
  const Built b = build(game, {{"tiles", tiles}}, {{"sprites", "tiles", SourceKind::sprites}});
  EXPECT_EQ(b.made.verdicts[0].word, Word::ok) << b.made.verdicts[0].reason;
  EXPECT_EQ(b.made.verdicts[1].word, Word::ok) << b.made.verdicts[1].reason;
  EXPECT_EQ(b.written.at("c1"), c1);
  EXPECT_EQ(b.written.at("c2"), c2);
}

// The fix layer is taken from the plain tiles' image. A file laid out to match it must be noted as
// agreeing, and a random one as differing, with exactly one note in each run. c1 is random, so its
// verdict is not checked.
TEST(Protection, AFixFileIsCheckedAgainstTheSpritesEnd) {
  const Bytes tiles = random_bytes(0x40000, 61);
  Bytes fixed(0x20000);
  crypto::cmc_fix_from_sprites(image_of(tiles), fixed);
  // The fix tile file whose S ROM order is `fixed`: out[8k + y] = in[4y + (k + 2) % 4].
  Bytes agreeing(fixed.size());
  // Tracing one case, tile t = 0, k = 0, y = 1 stores fixed[1] at agreeing[0 + 4 + 2] =
  // agreeing[6]. The loop walks the buffer in 32-byte tiles.
  for (std::size_t t = 0; t < fixed.size(); t += 32)
    for (std::size_t k = 0; k < 4; ++k)
      for (std::size_t y = 0; y < 8; ++y) agreeing[t + 4 * y + (k + 2) % 4] = fixed[t + 8 * k + y];
  Game game;
  game.name = "zupapa";
  game.roms = {entry("c1", random_bytes(0x20000, 62), "cslot1:sprites", 0)};
  for (const auto& [file, says] : {std::pair{agreeing, "agrees with"}, std::pair{random_bytes(0x20000, 63), "differs from"}}) {
    const Built b = build(game, {{"tiles", tiles}, {"fix", file}},
                          {{"sprites", "tiles", SourceKind::sprites}, {"fixed", "fix", SourceKind::fix}});
    ASSERT_EQ(b.made.notes.size(), 1u);
    EXPECT_NE(b.made.notes[0].find(std::string("the fix file fix ") + says), std::string::npos) << b.made.notes[0];
  }
}

TEST(Protection, TheCmc50SoundRomIsEncryptedFromTheSoundProgram) {
  const Bytes sound = random_bytes(0x80000, 64);
  Bytes m1 = sound;
  crypto::cmc50_m1_encrypt(m1);
  Game game;
  game.name = "jockeygp";
  game.roms = {entry("m1", m1, "cslot1:audiocrypt", 0)};
  // lock_m1 drops the window, so its contents do not matter; here they are the first 0x10000 bytes
  // of the sound program. Only this longer file should add a note.
  Bytes window(sound.begin(), sound.begin() + 0x10000);
  window.insert(window.end(), sound.begin(), sound.end());
  for (const Bytes& file : {sound, window}) {
    const Built b = build(game, {{"z80", file}}, {{"audiocpu", "z80", SourceKind::plain}});
    EXPECT_EQ(b.made.verdicts[0].word, Word::ok) << b.made.verdicts[0].reason;
    EXPECT_EQ(b.written.at("m1"), m1);
    EXPECT_EQ(b.made.notes.size(), file.size() == sound.size() ? 0u : 1u);
  }
}

// A locked copy, made in one pass or by lock() on a copy, is what lock()
// makes in place; the plain bytes stay; a size the scheme refuses is said.
TEST(Protection, ALockedCopyIsTheSourceLockedInPlace) {
  // 16 MiB plus 4 KiB of samples serve the three ADPCM-A cases; kof2001's audiocpu case goes
  // through lock's M1 path instead.
  const Bytes samples = random_bytes((16 << 20) + 4096, 65);
  const Bytes sound = random_bytes(0x20000, 66);
  const struct {
    const char* set;
    const char* region;
    const Bytes& plain;
  } cases[] = {{"kof2002", "ymsnd:adpcma", samples}, {"mslug4", "ymsnd:adpcma", samples},
               {"svc", "cslot1:ymsnd:adpcma", samples}, {"kof2001", "audiocpu", sound}};
  for (const auto& c : cases) {
    const Protection& p = *find_protection(c.set);
    const SourceOption option{c.region, "file", SourceKind::plain};
    std::vector<std::string> notes;
    const auto in_place = Source::of_view(option, c.plain);
    lock(p, *in_place, notes);
    // before is taken after the in-place lock, so this checks only that locked_copy leaves the
    // plain bytes as they were.
    const Bytes before = c.plain;
    const auto copy = locked_copy(p, option, c.plain, notes);
    ASSERT_TRUE(copy->bytes() && in_place->bytes()) << c.set;
    EXPECT_TRUE(std::ranges::equal(*copy->bytes(), *in_place->bytes())) << c.set;
    EXPECT_EQ(c.plain, before) << c.set;
  }
  std::vector<std::string> notes;
  // 4096 bytes is a size kof2002's ADPCM-A scheme refuses, whichever path locked_copy takes.
  EXPECT_THROW(locked_copy(*find_protection("kof2002"), {"ymsnd:adpcma", "short", SourceKind::plain}, Bytes(4096), notes),
               SourceError);
}

TEST(Protection, WhatCannotBeDoneIsSaid) {
  // A tile file of no size the CMC scramble takes.
  Game cmc;
  cmc.name = "zupapa";
  cmc.roms = {entry("c1", random_bytes(0x18000, 65), "cslot1:sprites", 0)};
  // A 0x30000-byte tile file is refused by the CMC scramble, so the ROM is left unbuilt with the
  // refusal as its reason.
  const Built wrong = build(cmc, {{"tiles", random_bytes(0x30000, 66)}}, {{"sprites", "tiles", SourceKind::sprites}});
  EXPECT_EQ(wrong.made.verdicts[0].word, Word::unbuilt);
  EXPECT_NE(wrong.made.verdicts[0].reason.find("tiles cannot be encrypted as MAME decrypts this set"), std::string::npos)
      << wrong.made.verdicts[0].reason;
  // kof98's P1: half of it never reaches MAME's memory.
  Game kof98;
  kof98.name = "kof98";
  kof98.roms = {entry("p1", random_bytes(0x200000, 67), "cslot1:maincpu", 0)};
  // The p1 ROM cannot match, yet its 0x200000 bytes are still written; the verdict carries
  // why_unmatched's text.
  const Built p1 = build(kof98, {{"prog", random_bytes(0x600000, 68)}}, {{"maincpu", "prog", SourceKind::plain}});
  EXPECT_EQ(p1.made.verdicts[0].word, Word::bad);
  EXPECT_NE(p1.made.verdicts[0].reason.find("kof98h is the release that MAME loads unencrypted"), std::string::npos);
  EXPECT_EQ(p1.written.at("p1").size(), 0x200000u);
  // A protection device that the table does not know, and one that changes nothing at load.
  Game unknown;
  unknown.name = "newgame";
  unknown.protections = {"ng_new_prot", "ng_mslugx_prot"};
  // With no ROMs and no sources, the only note expected is for the unknown device; ng_mslugx_prot
  // must add none.
  const Built named = build(unknown, {}, {});
  ASSERT_EQ(named.made.notes.size(), 1u);
  EXPECT_NE(named.made.notes[0].find("ng_new_prot"), std::string::npos);
}

// The list holds the digests of the encrypted lanes, while the folder holds the plain ones. Each
// lane is 131072 bytes, half of the 0x40000 image. verify returns 1, and every ROM line must name
// the decryption.
TEST(Protection, VerifyNamesADecryptedRom) {
  // zupapa's C ROMs as MAME decrypts them, checked against the list's encrypted ones.
  const Bytes image = random_bytes(0x40000, 70);
  Bytes locked = image;
  crypto::cmc_encrypt_sprites(crypto::CmcChip::cmc42, 0xbd, locked);
  test::ScratchFolder scratch("neorom-decrypted");
  std::string roms;
  for (int lane : {0, 1}) {
    Bytes plain, encrypted;
    for (std::size_t i = lane; i < image.size(); i += 2) {
      plain.push_back(image[i]);
      encrypted.push_back(locked[i]);
    }
    const std::string name = lane == 0 ? "070-c1.c1" : "070-c2.c2";
    ASSERT_TRUE(test::write_file(scratch.path(name), plain));
    const Digest d = digest_of(encrypted.data(), encrypted.size());
    roms += "<rom name=\"" + name + "\" size=\"131072\" crc=\"" + crc_text(d.crc) + "\" sha1=\"" + sha1_text(d.sha1) +
            "\" region=\"cslot1:sprites\" offset=\"" + std::to_string(lane) + "\"/>";
  }
  const std::string list = scratch.path("zupapa.xml");
  const std::string xml = "<?xml version=\"1.0\"?><mame><machine name=\"zupapa\">" + roms + "</machine></mame>";
  ASSERT_TRUE(test::write_file(list, Bytes(xml.begin(), xml.end())));
  std::filesystem::create_directory(scratch.dir() / "set");
  for (const char* name : {"070-c1.c1", "070-c2.c2"})
    std::filesystem::rename(scratch.dir() / name, scratch.dir() / "set" / name);
  test::ConsoleFiles con;
  EXPECT_EQ(verify({list, std::nullopt, (scratch.dir() / "set").string()}, con.console()), 1);
  const std::string out = con.out();
  // Both lines say so.
  const std::string why = "bad decrypted: neorom build makes the encrypted one\n";
  std::size_t said = 0;
  // Each search starts one past the previous hit, so every occurrence is counted once.
  for (std::size_t at = out.find(why); at != std::string::npos; at = out.find(why, at + 1)) ++said;
  EXPECT_EQ(said, 2u) << out;
}

// Each program scheme has its own words in the report, whatever the order
// of its enumerators.
TEST(Protection, EachProgramLockIsNamed) {
  // ganryu's program scheme is none, so program_name gives "" and only " program" is left.
  const std::pair<const char*, const char*> sets[] = {{"garou", "SMA program"},
                                                      {"kof2002", "KOF2002 block order program"},
                                                      {"kof2003", "PVC program"},
                                                      {"kof98", "kof98 program"},
                                                      {"sbp", "sbp program"},
                                                      {"ganryu", " program"}};
  for (const auto& [set, words] : sets) {
    const Protection* p = find_protection(set);
    ASSERT_NE(p, nullptr) << set;
    EXPECT_EQ(describe_lock(*p, "maincpu"), words) << set;
  }
  const Protection* kof2000 = find_protection("kof2000");
  ASSERT_NE(kof2000, nullptr);
  // kof2000's sprites are CMC50 with a key of 0, its M1 is locked, and "fixed" is a region
  // describe_lock has no words for.
  EXPECT_EQ(describe_lock(*kof2000, "sprites"), "CMC50 key 0x00");
  EXPECT_EQ(describe_lock(*kof2000, "audiocpu"), "CMC50 M1");
  EXPECT_EQ(describe_lock(*kof2000, "fixed"), "");
}

}  // namespace
}  // namespace neo::rom

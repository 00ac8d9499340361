// SPDX-License-Identifier: MIT
// Sets named by what a port's files prove: a list of a parent whose
// sprites are encrypted and two plain clones, one differing only in its
// second program ROM, and the port files of each, given as files, as a
// folder and as a package.
#include <gtest/gtest.h>
#include <zip.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "program/cli.hpp"
#include "program/test_run.hpp"
#include "cmc.hpp"
#include "list/rom_list.hpp"
#include "sources/sources.hpp"
#include "test_support.hpp"

namespace neo::rom {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Runs a port file through the same Source the tool reads tiles with: "fixed" for a fix file,
// "sprites" otherwise. The ROM bytes written into the list are then exactly what the tool's own
// conversion of that file yields.
Bytes view_of(SourceKind kind, const Bytes& file) {
  Source source({kind == SourceKind::fix ? "fixed" : "sprites", "file", kind, true}, file);
  const auto bytes = *source.bytes();
  return Bytes(bytes.begin(), bytes.end());
}

// Keeps every second byte, starting at `parity`. For {a,b,c,d}, parity 0 gives {a,c} and parity 1
// gives {b,d}. Each C ROM pair below is the two lanes of one sprite image, listed at offsets 0 and
// 1.
Bytes lane(const Bytes& image, std::size_t parity) {
  Bytes out;
  for (std::size_t i = parity; i < image.size(); i += 2) out.push_back(image[i]);
  return out;
}

// Writes one rom element as MAME's -listxml gives it: the CRC32 and SHA-1 of the bytes, the region
// under "cslot1:" and the offset in hex. An offset of 0x10000 becomes "10000"; 32 characters hold
// any 64-bit offset in hex.
std::string rom(const std::string& name, const Bytes& bytes, const std::string& region, std::size_t offset) {
  const Digest d = digest_of(bytes.data(), bytes.size());
  char at[32];
  std::snprintf(at, sizeof at, "%zx", offset);
  return "<rom name=\"" + name + "\" size=\"" + std::to_string(bytes.size()) + "\" crc=\"" + crc_text(d.crc) +
         "\" sha1=\"" + sha1_text(d.sha1) + "\" region=\"cslot1:" + region + "\" offset=\"" + at + "\"/>\n";
}

// What each set's port holds.
struct Port {
  // One file's bytes per role: the tiles and the fix file, the program (both P ROMs joined), the
  // audio program, and the samples (both V ROMs joined).
  Bytes tiles, sfix, program, m1, v;
};

class Identify : public ::testing::Test {
 protected:
  Identify() : dir_("identify") {
    // Fixed seeds give the same bytes on every run. p2 and p2b differ, so one clone's second
    // program ROM is its own. tiles_x and tiles_y differ, so the parent's sprites are not the
    // clones'.
    const Bytes p1 = test::random_bytes(0x10000, 4), p2 = test::random_bytes(0x10000, 5),
                p2b = test::random_bytes(0x10000, 6);
    const Bytes tiles_x = test::random_bytes(0x40000, 1), tiles_y = test::random_bytes(0x40000, 2);
    const Bytes sfix = test::random_bytes(0x20000, 3), m1 = test::random_bytes(0x10000, 7),
                v1 = test::random_bytes(0x20000, 8), v2 = test::random_bytes(0x20000, 10);
    // Joins two files. The program is p1 then p2 (0x20000 bytes) and the samples are v1 then v2,
    // which matches the offsets 0x10000 and 0x20000 the list gives each second ROM.
    auto join = [](Bytes a, const Bytes& b) {
      a.insert(a.end(), b.begin(), b.end());
      return a;
    };
    const Bytes v = join(v1, v2);
    // nitd and nitdp differ only in their tiles; nitdpa is nitdp with p2b in the program's second
    // half.
    ports_["nitd"] = {tiles_x, sfix, join(p1, p2), m1, v};
    ports_["nitdp"] = {tiles_y, sfix, join(p1, p2), m1, v};
    ports_["nitdpa"] = {tiles_y, sfix, join(p1, p2b), m1, v};

    // The sprite view of the parent's tiles, taken before encryption. Its two lanes are the C ROMs
    // as MAME decrypts them, so they go into decrypted_ now.
    Bytes locked = view_of(SourceKind::sprites, tiles_x);
    decrypted_ = {{"300-p1.p1", p1}, {"300-p2.p2", p2}, {"300-m1.m1", m1}, {"300-v1.v1", v1}, {"300-v2.v2", v2},
                  {"300-c1.c1", lane(locked, 0)}, {"300-c2.c2", lane(locked, 1)}};
    // Encrypts the view in place, so from here on `locked` holds the C ROMs as the list gives
    // them. Swapping this line with the one above would make decrypted_ hold encrypted lanes.
    crypto::cmc_encrypt_sprites(crypto::CmcChip::cmc42, 0xff, locked);
    encrypted_ = {lane(locked, 0), lane(locked, 1)};
    // The clones' C ROMs and S ROM are the tool's plain conversions of their tiles and fix file,
    // with no encryption.
    const Bytes plain = view_of(SourceKind::sprites, tiles_y);
    const Bytes s1 = view_of(SourceKind::fix, sfix);
    // A clone marks the ROMs it shares with its parent.
    auto common = [&](const Bytes& second, bool clone) {
      auto mark = [&](std::string line) {
        // merge="NAME", NAME the entry's own: after <rom name="NAME"
        const std::size_t end = line.find('"', 11);
        return clone ? line.insert(5, "merge=\"" + line.substr(11, end - 11) + "\" ") : line;
      };
      // The second P ROM is marked merged only when it equals the parent's p2. nitdpa's p2b is
      // listed as its own ROM, which the split build below counts on.
      return mark(rom("300-p1.p1", p1, "maincpu", 0)) +
             (second == p2 ? mark(rom("300-p2.p2", second, "maincpu", 0x10000))
                           : rom("300-p2.p2", second, "maincpu", 0x10000)) +
             mark(rom("300-m1.m1", m1, "audiocpu", 0)) + mark(rom("300-v1.v1", v1, "ymsnd:adpcma", 0)) +
             mark(rom("300-v2.v2", v2, "ymsnd:adpcma", 0x20000));
    };
    // The list holds a BIOS machine, then a machine that has p1's bytes under another name and no
    // romof="neogeo".
    std::string xml = "<?xml version=\"1.0\"?>\n<mame build=\"test\">\n"
                      "<machine name=\"neogeo\" isbios=\"yes\"><description>Neo-Geo</description>"
                      "<rom name=\"sp-s2.sp1\" bios=\"euro\" size=\"131072\" crc=\"9036d879\" region=\"mainbios\" offset=\"0\"/>"
                      "</machine>\n"
                      "<machine name=\"other\"><description>Not a NEOGEO game</description>" +
                      rom("p1.bin", p1, "maincpu", 0) + "</machine>\n";
    // The parent lists seven ROMs: two P, M1, two V and the two encrypted C lanes, with no S ROM.
    xml += "<machine name=\"nitd\" romof=\"neogeo\"><description>Encrypted</description>" + common(p2, false) +
           rom("300-c1.c1", lane(locked, 0), "sprites", 0) + rom("300-c2.c2", lane(locked, 1), "sprites", 1) +
           "</machine>\n";
    // Each clone lists the five shared ROMs, its S ROM and two plain C lanes: eight in all, the
    // total the tests expect.
    for (const auto& [name, second] : {std::pair{"nitdp", p2}, std::pair{"nitdpa", p2b}})
      xml += std::string("<machine name=\"") + name +
             "\" cloneof=\"nitd\" romof=\"nitd\"><description>Plain</description>" + common(second, true) +
             rom("300-s1.s1", s1, "fixed", 0) + rom("300-c1p.c1", lane(plain, 0), "sprites", 0) +
             rom("300-c2p.c2", lane(plain, 1), "sprites", 1) + "</machine>\n";
    xml += "</mame>\n";
    list_ = dir_.path("mame.xml");
    EXPECT_TRUE(test::write_file(list_, Bytes(xml.begin(), xml.end())));
  }

  // The port's files in a folder of their own, with a file that is none of them.
  std::string folder(const std::string& set, const Port& p) {
    // Lays the files out as files() names them, under data/ and sound/, beside a 100-byte readme
    // that matches no ROM.
    const fs::path d = dir_.dir() / (set + "-port");
    fs::create_directories(d / "data");
    fs::create_directories(d / "sound");
    for (const auto& [name, bytes] : files(set, p)) EXPECT_TRUE(test::write_file((d / name).string(), bytes));
    EXPECT_TRUE(test::write_file((d / "readme.txt").string(), Bytes(100, 'x')));
    return d.string();
  }

  // The same as an APK-like package: the files under assets/, among others.
  std::string package(const std::string& set, const Port& p,
                      const std::vector<std::pair<std::string, Bytes>>& more = {}) {
    const std::string path = dir_.path(set + ".apk");
    int error = 0;
    // ZIP_TRUNCATE lets a test build a package again over one of the same name.
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(z, nullptr);
    std::vector<std::pair<std::string, Bytes>> entries = files(set, p);
    // The port files go under assets/; classes.dex and the `more` entries keep their names as
    // given, so they sit outside assets/.
    for (auto& e : entries) e.first = "assets/" + e.first;
    entries.push_back({"classes.dex", test::random_bytes(5000, 9)});
    entries.insert(entries.end(), more.begin(), more.end());
    for (const auto& [name, bytes] : entries) {
      // With freep 0, libzip reads `entries`' buffers only when the package is closed, so
      // `entries` must live until zip_close below.
      zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
      EXPECT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
    }
    EXPECT_EQ(zip_close(z), 0);
    return path;
  }

  // Every set gets the same five names apart from the prefix, so only the bytes, not the layout,
  // tell the sets apart.
  static std::vector<std::pair<std::string, Bytes>> files(const std::string& set, const Port& p) {
    return {{"data/" + set + "_game_tiles", p.tiles},
            {set + "_game_sfix", p.sfix},
            {set + "_game_m68k", p.program},
            {"sound/z80.bin", p.m1},
            {"sound/samples.pcm", p.v}};
  }

  using Ran = test_run::Ran;
  // Runs the command line as a user would, capturing its exit status and what it printed to out
  // and err.
  static Ran neorom(std::vector<std::string> args) { return test_run::neorom(std::move(args)); }

  test::ScratchFolder dir_;
  std::string list_;
  std::map<std::string, Port> ports_;
  std::map<std::string, Bytes> decrypted_;  // nitd's ROMs, its C ROMs as MAME decrypts them
  std::vector<Bytes> encrypted_;            // its C ROMs as listed
};

TEST_F(Identify, NamesEachSetOfTheListByItsPortFilesInEveryForm) {
  // Each set is given three ways (loose files, its folder, a package), and every time it must be
  // named first, with the role of each file.
  for (const auto& [set, port] : ports_) {
    const std::string dir = folder(set, port);
    std::vector<std::string> loose{"identify", list_};
    for (const auto& [name, bytes] : files(set, port)) loose.push_back((fs::path(dir) / name).string());
    for (const auto& args : {loose, std::vector<std::string>{"identify", list_, dir},
                             std::vector<std::string>{"identify", list_, package(set, port)}}) {
      const Ran r = neorom(args);
      EXPECT_EQ(r.status, 0) << set << " from " << args[2] << "\n" << r.out << r.err;
      // nitd lists 7 ROMs and each clone 8, since a clone adds its own S ROM.
      const std::string total = set == "nitd" ? "7" : "8";
      // rfind at position 0 only matches at the start, so this checks that the set's line comes
      // first.
      EXPECT_EQ(r.out.rfind(set + " (" + total + " of " + total + " ROMs proven, ", 0), 0u) << r.out;
      EXPECT_NE(r.out.find(set == "nitd" ? "a parent set): Encrypted\n" : "clone of nitd): Plain\n"),
                std::string::npos) << r.out;
      EXPECT_NE(r.out.find(set + "_game_m68k fed maincpu\n"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("z80.bin is 300-m1.m1 as it stands\n"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("samples.pcm fed ymsnd:adpcma\n"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find(set == "nitd" ? "_game_tiles fed sprites (CMC42 key 0xff)\n" : "_game_tiles fed sprites\n"),
                std::string::npos) << r.out;
      // The fix layer of an encrypted set is the sprites' end: the fix file feeds nothing there.
      EXPECT_NE(r.out.find(set == "nitd" ? "_game_sfix fed nothing (131072 bytes)" : "_game_sfix fed fixed\n"),
                std::string::npos) << r.out;
    }
  }
}

TEST_F(Identify, BuildsAndVerifiesWithoutGameFromAPackage) {
  const std::string apk = package("nitd", ports_["nitd"]);
  const std::string out = dir_.path("nitd.zip");
  // A package alone is enough to build: the set is identified from it, with no --game.
  const Ran built = neorom({"build", list_, apk, "-o", out});
  EXPECT_EQ(built.status, 0) << built.out << built.err;
  EXPECT_EQ(built.out.rfind("identified as nitd: Encrypted\n", 0), 0u) << built.out;
  EXPECT_NE(built.out.find("nitd: 7 of 7 ROMs ok"), std::string::npos) << built.out;
  EXPECT_NE(built.out.find("classes.dex fed nothing (5000 bytes)\n"), std::string::npos) << built.out;
  // The set built is the set the list describes, whichever command asks.
  const Ran checked = neorom({"verify", list_, out});
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
  EXPECT_EQ(checked.out.rfind("identified as nitd: Encrypted\n", 0), 0u) << checked.out;
  // A clone split from its parent holds its own ROMs alone, and is still named.
  const std::string split = dir_.path("split");
  const Ran own = neorom({"build", "--game", "nitdpa", "--split", list_, folder("nitdpa", ports_["nitdpa"]), "-o", split});
  EXPECT_EQ(own.status, 0) << own.out << own.err;
  // nitdpa's own ROMs are 300-p2.p2 (p2b, not merged), 300-s1.s1, 300-c1p.c1 and 300-c2p.c2, so
  // the split folder holds exactly 4 files.
  EXPECT_EQ(std::distance(fs::directory_iterator(split), fs::directory_iterator()), 4);
  const Ran named = neorom({"verify", list_, split});
  EXPECT_EQ(named.status, 0) << named.out << named.err;
  EXPECT_EQ(named.out.rfind("identified as nitdpa: Plain\n", 0), 0u) << named.out;
  // Options still name the roles, and win over the guess.
  const std::string dir = folder("nitdp", ports_["nitdp"]);
  // nitdp is built with nitdpa's program file. p2b in its second half fails nitdp's 300-p2.p2, so
  // 7 of 8 ROMs are ok and the exit status is 1.
  const Ran given = neorom({"build", "--game", "nitdp", list_, dir, "--program",
                            (fs::path(folder("nitdpa", ports_["nitdpa"])) / "nitdpa_game_m68k").string(), "-o",
                            dir_.path("nitdp")});
  EXPECT_EQ(given.status, 1) << given.out << given.err;
  EXPECT_NE(given.out.find("300-p2.p2 "), std::string::npos);
  EXPECT_NE(given.out.find("nitdp: 7 of 8 ROMs ok, 1 bad"), std::string::npos) << given.out;
}

TEST_F(Identify, ADecryptedSetOfROMFilesIsLockedAgain) {
  const fs::path d = dir_.dir() / "decrypted";
  fs::create_directories(d);
  for (const auto& [name, bytes] : decrypted_) ASSERT_TRUE(test::write_file((d / name).string(), bytes));
  // Loose ROM files whose C ROMs are decrypted. verify of nitd fails on 300-c1.c1, while build
  // proves the set and encrypts the C lanes again with CMC42 key 0xff.
  const Ran checked = neorom({"verify", "--game", "nitd", list_, d.string()});
  EXPECT_EQ(checked.status, 1);
  EXPECT_NE(checked.out.find("300-c1.c1 131072 "), std::string::npos);
  EXPECT_NE(checked.out.find("decrypted: neorom build makes the encrypted one"), std::string::npos) << checked.out;
  const std::string out = dir_.path("locked");
  const Ran built = neorom({"build", list_, d.string(), "-o", out});
  EXPECT_EQ(built.status, 0) << built.out << built.err;
  EXPECT_EQ(built.out.rfind("identified as nitd: Encrypted\n", 0), 0u) << built.out;
  EXPECT_NE(built.out.find("300-c2.c2 fed sprites (CMC42 key 0xff)"), std::string::npos) << built.out;
  // The written C ROMs must equal the encrypted lanes the list gives, not the decrypted files that
  // were read.
  EXPECT_EQ(test::read_file((fs::path(out) / "300-c1.c1").string()), encrypted_[0]);
  EXPECT_EQ(test::read_file((fs::path(out) / "300-c2.c2").string()), encrypted_[1]);
}

TEST_F(Identify, APatchedProgramNamesTheClosestSetsAndBuildsNothing) {
  Port patched = ports_["nitdpa"];
  // Flips one bit at 0x100, inside p1 (the program's first 0x10000 bytes), so 300-p1.p1 is bad for
  // every set. nitdpa still proves 7 of 8; nitdp also fails 300-p2.p2 and proves 6 of 8.
  patched.program[0x100] ^= 0x40;
  const std::string dir = folder("patched", patched);
  const Ran r = neorom({"identify", list_, dir});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(r.out.rfind("nitdpa (7 of 8 ROMs proven, clone of nitd): Plain\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("  lacks 300-p1.p1 (bad)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("nitdp (6 of 8 ROMs proven, clone of nitd): Plain\n  lacks 300-p1.p1 (bad), 300-p2.p2 (bad)\n"),
            std::string::npos)
      << r.out;
  const std::string out = dir_.path("out");
  const Ran built = neorom({"build", list_, dir, "-o", out});
  // With no set wholly proven, build exits with 2 and creates no output. Named with --game, the
  // closest set is built with its one bad ROM, and the status is 1.
  EXPECT_EQ(built.status, 2);
  EXPECT_EQ(built.err.rfind("neorom: no one set of " + list_ + " is wholly proven by these sources; name it with --game\n", 0), 0u)
      << built.err;
  EXPECT_NE(built.out.find("nitdpa (7 of 8 ROMs proven"), std::string::npos) << built.out;
  EXPECT_FALSE(fs::exists(out));
  // Named by the user, the closest set is built as well as the files allow.
  const Ran named = neorom({"build", "--game", "nitdpa", list_, dir, "-o", out});
  EXPECT_EQ(named.status, 1) << named.out << named.err;
  EXPECT_NE(named.out.find("nitdpa: 7 of 8 ROMs ok, 1 bad"), std::string::npos) << named.out;
}

TEST_F(Identify, HostilePackagesEndInClearWords) {
  const Port& port = ports_["nitdp"];
  // Entries that would leave the output, and one that inflates far past
  // anything the list could use, are read as nothing.
  const std::string apk = package("nitdp", port,
                                  {{"../../escape_game_tiles", port.tiles},
                                   {"bomb.bin", Bytes(std::size_t{64} << 20, 0)},
                                   {"short_game_tiles", Bytes(1000, 1)}});
  const std::string out = dir_.path("set");
  const Ran r = neorom({"build", list_, apk, "-o", out});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The entry is 64 << 20 = 67108864 bytes of zeros, reported as too large to read rather than
  // read.
  EXPECT_NE(r.out.find(":bomb.bin fed nothing (67108864 bytes: larger than any region of the list could be, not read)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(":short_game_tiles fed nothing (1000 bytes: not a whole number of sprite tiles)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(":../../escape_game_tiles fed nothing"), std::string::npos) << r.out;
  // Walks the whole scratch folder: no file named after the escaping entry may have been written
  // anywhere, inside the output or outside it.
  for (const auto& entry : fs::recursive_directory_iterator(dir_.dir()))
    EXPECT_EQ(entry.path().filename().string().find("escape"), std::string::npos) << entry.path();

  const std::string many = dir_.path("many.zip");
  int error = 0;
  zip_t* z = zip_open(many.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(z, nullptr);
  // i runs from 0 to 10000, which makes 10001 empty entries, one past the 10000 files a package
  // may hold.
  for (std::size_t i = 0; i <= 10000; ++i)
    zip_file_add(z, std::to_string(i).c_str(), zip_source_buffer(z, "", 0, 0), 0);
  ASSERT_EQ(zip_close(z), 0);
  const Ran crowded = neorom({"identify", list_, many});
  EXPECT_EQ(crowded.status, 2);
  EXPECT_EQ(crowded.err, "neorom: " + many + " holds more than 10000 files: no port does\n");

  // An entry whose bytes do not match its CRC32 is named, and the rest still count.
  const Bytes noise = test::random_bytes(300, 12);
  // The extra entry sits outside assets/ and matches no ROM, so its damage must not stop the
  // port's own files from proving nitdp (status 0).
  const std::string bad = package("nitdp", port, {{"zz-bad.bin", noise}});
  Bytes damaged = test::read_file(bad);
  // Random bytes do not deflate: they lie in the package as they are.
  const auto at = std::search(damaged.begin(), damaged.end(), noise.begin(), noise.end());
  ASSERT_NE(at, damaged.end());
  // Flips byte 100 of the stored entry, so its bytes no longer match the CRC32 the package records
  // for it.
  at[100] ^= 1;
  ASSERT_TRUE(test::write_file(bad, damaged));
  const Ran rest = neorom({"identify", list_, bad});
  EXPECT_EQ(rest.status, 0) << rest.out << rest.err;
  EXPECT_NE(rest.out.find(":zz-bad.bin fed nothing (300 bytes: cannot read "), std::string::npos) << rest.out;

#ifndef _WIN32
  // A pipe is no file to read: refused at once, never waited on.
  const std::string pipe = dir_.path("pipe_game_tiles");
  // mkfifo makes a named pipe under a tile file's name; opening it to read would wait for a
  // writer, so the tool must refuse it first.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const Ran piped = neorom({"identify", list_, pipe});
  EXPECT_EQ(piped.status, 2);
  EXPECT_EQ(piped.err, "neorom: cannot read " + pipe + ": not a regular file\n");
#endif

  // A tile file whose bytes do not match its CRC32 stops the run: it was to feed the sprites.
  const std::string torn = package("torn", port);
  Bytes torn_bytes = test::read_file(torn);
  // Finds the tile file inside the package by 300 of its bytes starting at offset 1000. Flipping
  // [10] changes tile byte 1010, so that entry's CRC32 check fails.
  const auto tiles_at = std::search(torn_bytes.begin(), torn_bytes.end(), port.tiles.begin() + 1000,
                                    port.tiles.begin() + 1300);
  ASSERT_NE(tiles_at, torn_bytes.end());
  tiles_at[10] ^= 1;
  ASSERT_TRUE(test::write_file(torn, torn_bytes));
  const Ran stopped = neorom({"build", list_, torn, "-o", dir_.path("torn-set")});
  // Unlike the damaged extra entry, a damaged tile file ends the run with status 2 and leaves no
  // output folder.
  EXPECT_EQ(stopped.status, 2);
  EXPECT_EQ(stopped.err.rfind("neorom: cannot read " + torn + ":assets/data/torn_game_tiles: ", 0), 0u) << stopped.err;
  EXPECT_FALSE(fs::exists(dir_.path("torn-set")));

  const std::string broken = dir_.path("broken.apk");
  Bytes bytes = test::read_file(apk);
  // Halving the package cuts off its end, where a zip keeps its central directory, so the file
  // cannot be opened as a zip at all.
  bytes.resize(bytes.size() / 2);
  ASSERT_TRUE(test::write_file(broken, bytes));
  const Ran cut = neorom({"identify", list_, broken});
  EXPECT_EQ(cut.status, 2);
  EXPECT_EQ(cut.err.rfind("neorom: cannot read " + broken + " as a zip package: ", 0), 0u) << cut.err;
}

TEST_F(Identify, SetsOfTheSameBytesAreNamedAlikeAndLeftToTheUser) {
  // A second list entry of nitdp's very ROMs, as MAME lists releases that
  // differ only on the board.
  Bytes xml = test::read_file(list_);
  std::string text(xml.begin(), xml.end());
  const std::size_t from = text.find("<machine name=\"nitdp\"");
  // 10 is the length of "</machine>", so `to` falls just after nitdp's closing tag.
  const std::size_t to = text.find("</machine>", from) + 10;
  std::string twin = text.substr(from, to - from);
  // "\"nitdp\"" is 7 characters with its quotes, so only the name attribute's value changes.
  twin.replace(twin.find("\"nitdp\""), 7, "\"nitdp4\"");
  text.insert(to, "\n" + twin);
  const std::string twins = dir_.path("twins.xml");
  ASSERT_TRUE(test::write_file(twins, Bytes(text.begin(), text.end())));
  const std::string dir = folder("nitdp", ports_["nitdp"]);
  // Two sets are proven by the same bytes. identify names both and exits with 1; build refuses
  // with 2 and writes nothing until --game picks one.
  const Ran r = neorom({"identify", twins, dir});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("nitdp, nitdp4 are proven alike: name one with --game\n"), std::string::npos) << r.out;
  const Ran built = neorom({"build", twins, dir, "-o", dir_.path("twin")});
  EXPECT_EQ(built.status, 2);
  EXPECT_FALSE(fs::exists(dir_.path("twin")));
  const Ran named = neorom({"build", "--game", "nitdp4", twins, dir, "-o", dir_.path("twin")});
  EXPECT_EQ(named.status, 0) << named.out << named.err;
}

TEST_F(Identify, AHackOrDecryptedSetOfTheSameBytesIsNamedBesideTheReleaseNotChosen) {
  Bytes xml = test::read_file(list_);
  std::string text(xml.begin(), xml.end());
  const std::size_t from = text.find("<machine name=\"nitdp\"");
  const std::size_t to = text.find("</machine>", from) + 10;
  const std::string release = text.substr(from, to - from);
  // Listed before the release, as FinalBurn Neo's DAT may.
  for (const auto& [name, mark] : {std::pair{"nitdpd", "<description>Plain (Fully Decrypted)"},
                                   std::pair{"nitdph", "<manufacturer>hack</manufacturer><description>Plain"}}) {
    std::string variant = release;
    variant.replace(variant.find("\"nitdp\""), 7, std::string("\"") + name + "\"");
    // 18 is the length of "<description>Plain". The hack keeps that description and gains a
    // manufacturer; the decrypted set's description grows.
    variant.replace(variant.find("<description>Plain"), 18, mark);
    // Each copy is inserted at `from`, before nitdp, so the list reads nitdph, nitdpd, nitdp: the
    // release comes last, yet it must be named first.
    text.insert(from, variant + "\n");
  }
  const std::string variants = dir_.path("variants.xml");
  ASSERT_TRUE(test::write_file(variants, Bytes(text.begin(), text.end())));
  const std::string dir = folder("nitdp", ports_["nitdp"]);
  const Ran r = neorom({"identify", variants, dir});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.rfind("nitdp (", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nnitdph (8 of 8 ROMs proven, clone of nitd): Plain\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nnitdpd (8 of 8 ROMs proven, clone of nitd): Plain (Fully Decrypted)\n"), std::string::npos)
      << r.out;
  // build goes on with the release and names both variants as also wholly proven, each with the
  // --game that would build it.
  const Ran built = neorom({"build", variants, dir, "-o", dir_.path("built")});
  EXPECT_EQ(built.status, 0) << built.out << built.err;
  EXPECT_NE(built.out.find("identified as nitdp: Plain\n"), std::string::npos) << built.out;
  EXPECT_NE(built.out.find("also wholly proven: nitdph: Plain (build it with --game nitdph)\n"), std::string::npos)
      << built.out;
  EXPECT_NE(built.out.find("also wholly proven: nitdpd: Plain (Fully Decrypted) (build it with --game nitdpd)\n"),
            std::string::npos) << built.out;
}

TEST_F(Identify, ListsWithoutANeogeoSetOrProofSayWhy) {
  const std::string other = dir_.path("other.xml");
  const std::string xml = "<mame><machine name=\"a\"><rom name=\"a\" size=\"1\" crc=\"00000000\"/></machine></mame>";
  ASSERT_TRUE(test::write_file(other, Bytes(xml.begin(), xml.end())));
  const std::string file = dir_.path("random.bin");
  ASSERT_TRUE(test::write_file(file, test::random_bytes(4096, 11)));
  // The list's only machine has no romof="neogeo", so the run ends with 2 and says the list holds
  // no NEOGEO set.
  const Ran none = neorom({"identify", other, file});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err, "neorom: " + other + " holds no NEOGEO set\n");
  // The list is a NEOGEO one, but random bytes prove nothing: the exit status is 1, and the
  // input's fate and the next steps are printed.
  const Ran unproven = neorom({"identify", list_, file});
  EXPECT_EQ(unproven.status, 1);
  const std::string next_step =
      "try: the port's whole APK and OBB, or its whole folder; a list that holds the game (MAME's -listxml, "
      "FinalBurn Neo's DAT); or --game NAME with --tiles, --fix and --program\n";
  EXPECT_EQ(unproven.out,
            "no set of " + list_ + " is proven by these sources\n  " + file + " fed nothing (4096 bytes)\n" + next_step);
  // No list given: MAME's NEOGEO list built in serves, and is named.
  const Ran builtin = neorom({"identify", file});
  // With only the input given, the built-in list is used and named on the first line of the
  // output.
  EXPECT_EQ(builtin.status, 1) << builtin.err;
  EXPECT_EQ(builtin.out, "list: MAME 0.251's NEOGEO list (built in)\nno set of MAME 0.251's NEOGEO list (built in) is "
                         "proven by these sources\n  " + file + " fed nothing (4096 bytes)\n" + next_step);
}

// A DAT gives no regions and no offsets: MAME's loading rule of the set's
// name still places mslug's P1, whose halves MAME loads swapped, and the
// BIOS ROMs are known by their checksums though the DAT holds no BIOS set.
TEST(IdentifyDat, ALoadingRuleServesADatByContent) {
  test::ScratchFolder dir("identify-dat");
  const Bytes program = test::random_bytes(0x200000, 21);
  // p1 is the program with its halves swapped: the program's bytes from 0x100000 on come first.
  // The DAT's CRC32 is p1's while the port file holds the unswapped program, so only the loading
  // rule can match them.
  Bytes p1(program.begin() + 0x100000, program.end());
  p1.insert(p1.end(), program.begin(), program.begin() + 0x100000);
  const Digest d = digest_of(p1.data(), p1.size());
  // The DAT gives no region, offset or SHA-1. sfix.sfix is marked merge, left to a neogeo set the
  // DAT does not hold.
  const std::string dat = "<datafile><game name=\"mslug\" romof=\"neogeo\"><rom name=\"201-p1.p1\" size=\"2097152\" crc=\"" +
                          crc_text(d.crc) + "\"/><rom name=\"sfix.sfix\" merge=\"sfix.sfix\" size=\"131072\" "
                          "crc=\"c2ea0cfd\"/></game></datafile>";
  const std::string list = dir.path("mslug.dat");
  ASSERT_TRUE(test::write_file(list, Bytes(dat.begin(), dat.end())));
  fs::create_directory(dir.path("port"));
  ASSERT_TRUE(test::write_file(dir.path("port/mslug_game_m68k"), program));
  const std::string out = dir.path("out");
  const test_run::Ran built = test_run::neorom({"build", list, dir.path("port"), "-o", out});
  EXPECT_EQ(built.status, 0) << built.out << built.err;
  EXPECT_NE(built.out.find("mslug: 1 of 1 ROMs ok"), std::string::npos) << built.out;
  EXPECT_NE(built.out.find("note: the list gives no SHA-1: every ROM is proven by CRC32 and size alone"),
            std::string::npos) << built.out;
  // The ROM written is the swapped p1, and the merged sfix.sfix is not written.
  EXPECT_EQ(test::read_file(out + "/201-p1.p1"), p1);
  EXPECT_FALSE(fs::exists(out + "/sfix.sfix"));
}

}  // namespace
}  // namespace neo::rom

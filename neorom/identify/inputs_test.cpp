// SPDX-License-Identifier: MIT
// A port's inputs as a hostile or unlucky user gives them: far larger than
// the list could use, two entries of one name, a package inside a package.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/checksums.hpp"
#include "containers/test_zips.hpp"
#include "program/cli.hpp"
#include "program/test_run.hpp"
#include "test_support.hpp"

namespace neo::rom {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// 256 MiB, which is the 268435456 bytes that the expected messages quote.
constexpr std::uint64_t kHuge = std::uint64_t{256} << 20;

// Builds one `<rom>` element for the list, with its size, CRC and SHA-1 taken from the bytes
// themselves. The region gets the `cslot1:` prefix that the output lines show.
std::string rom(const std::string& name, const Bytes& bytes, const std::string& region) {
  const Digest d = digest_of(bytes.data(), bytes.size());
  return "<rom name=\"" + name + "\" size=\"" + std::to_string(bytes.size()) + "\" crc=\"" + crc_text(d.crc) +
         "\" sha1=\"" + sha1_text(d.sha1) + "\" region=\"cslot1:" + region + "\" offset=\"0\"/>";
}

// A set of 64 KiB regions: nothing past 256 KiB is read for it.
class Inputs : public ::testing::Test {
 protected:
  // Seeds 1 and 2 give the program and sound regions different random bytes, so neither can be
  // taken for the other.
  Inputs() : dir_("inputs"), p1_(test::random_bytes(0x10000, 1)), m1_(test::random_bytes(0x10000, 2)) {
    // A BIOS machine, then `tiny`, which is `romof` it. `tiny` holds only the two 64 KiB ROMs, so
    // any region past the limit is far beyond its use.
    const std::string xml = "<mame><machine name=\"neogeo\" isbios=\"yes\"><description>Neo-Geo</description>"
                            "<rom name=\"sp-s2.sp1\" bios=\"euro\" size=\"131072\" crc=\"9036d879\" "
                            "region=\"mainbios\" offset=\"0\"/></machine>"
                            "<machine name=\"tiny\" romof=\"neogeo\"><description>Tiny</description>" +
                            rom("t-p1.p1", p1_, "maincpu") + rom("t-m1.m1", m1_, "audiocpu") + "</machine></mame>\n";
    list_ = dir_.path("mame.xml");
    EXPECT_TRUE(test::write_file(list_, Bytes(xml.begin(), xml.end())));
  }

  // A file as large as it says, with nothing on disk.
  std::string sparse(const std::string& path) const {
    std::ofstream(path, std::ios::binary).close();
    // Only the length changes. The file reports 256 MiB, so the tool's size check fires before any
    // read could happen.
    fs::resize_file(path, kHuge);
    return path;
  }

  using Ran = test_run::Ran;
  static Ran neorom(std::vector<std::string> args) { return test_run::neorom(std::move(args)); }

  test::ScratchFolder dir_;
  Bytes p1_, m1_;
  std::string list_;
};

// The same oversized file, given by the user for a region, is refused by both `build` and
// `identify`.
TEST_F(Inputs, AFileGivenForARegionPastTheLimitStopsTheRunUnread) {
  const std::string big = sparse(dir_.path("big"));
  const std::string out = dir_.path("set");
  const std::string said = "neorom: " + big + " is larger than any ROM of the list could use (268435456 bytes)\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"build", "--game", "tiny", list_, "--program", big, "-o", out},
        std::vector<std::string>{"identify", list_, "--region", "audiocpu=" + big}}) {
    const Ran r = neorom(args);
    // Status 2 is a stopped run, unlike the status 1 of a run that finishes with ROMs unbuilt.
    EXPECT_EQ(r.status, 2) << args[0] << r.out;
    EXPECT_EQ(r.err, said);
    // For both commands, nothing may be written once the file is refused.
    EXPECT_FALSE(fs::exists(out));
  }
}

// The `game_m68k` suffix would pick this file for the program region. Here it is oversized, so the
// region goes unfed and the run still finishes.
TEST_F(Inputs, AFileChosenByItsNamePastTheLimitFeedsNothingUnread) {
  const fs::path port = dir_.dir() / "port";
  fs::create_directories(port);
  ASSERT_TRUE(test::write_file((port / "sound.bin").string(), m1_));
  const std::string file = sparse((port / "tiny_game_m68k").string());
  const std::string apk = dir_.path("port.apk");
  ASSERT_TRUE(test::make_zip(apk, {{"sound.bin", m1_}, {"tiny_game_m68k", p1_}}));
  // The package's entry still holds only the 64 KiB of `p1_` but declares 256 MiB. The tool must
  // refuse it by the declared size, without reading it.
  ASSERT_TRUE(test::declare_size(apk, "tiny_game_m68k", static_cast<std::uint32_t>(kHuge)));
  const std::string why = " fed nothing (268435456 bytes: larger than any region of the list could be, not read)\n";
  // One case for a loose folder and one for a package. A package entry is labelled `path:entry`.
  for (const auto& [given, label] : {std::pair{port.string(), file}, std::pair{apk, apk + ":tiny_game_m68k"}}) {
    const Ran r = neorom({"build", "--game", "tiny", list_, given, "-o", dir_.path("set")});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("t-p1.p1 65536 - unbuilt no source for region cslot1:maincpu\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(label + why), std::string::npos) << r.out;
  }
}

// libzip keeps two entries of one name: each is read as itself.
TEST_F(Inputs, TwoEntriesOfOneNameAreEachReadAsThemselves) {
  const std::string apk = dir_.path("twins.apk");
  ASSERT_TRUE(test::make_zip(apk, {{"x1", test::random_bytes(0x10000, 3)}, {"x2", p1_}, {"m1", m1_}}));
  // After the rename both entries are called `x1`. The first holds unrelated bytes and the second
  // holds the program.
  ASSERT_TRUE(test::rename_entry(apk, "x2", "x1"));
  const std::string out = dir_.path("set");
  const Ran r = neorom({"build", list_, apk, "-o", out});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("tiny: 2 of 2 ROMs ok"), std::string::npos) << r.out;
  // The built program equals `p1_`, so the second `x1` was read as its own bytes, not as the first
  // one's.
  EXPECT_EQ(test::read_file((fs::path(out) / "t-p1.p1").string()), p1_);
}

TEST_F(Inputs, APackageInsideAPackageIsSaidToBeOne) {
  const std::string obb = dir_.path("main.obb");
  ASSERT_TRUE(test::make_zip(obb, {{"tiny_game_m68k", p1_}, {"sound.bin", m1_}}));
  // The whole `obb` zip becomes the single entry of the `apk`.
  const Bytes inner = test::read_file(obb);
  const std::string apk = dir_.path("port.apk");
  ASSERT_TRUE(test::make_zip(apk, {{"main.obb", inner}}));
  const std::string line = apk + ":main.obb fed nothing (" + std::to_string(inner.size()) +
                           " bytes: a zip package inside a package, not read: give it unpacked)\n";
  const Ran alone = neorom({"identify", list_, apk});
  EXPECT_EQ(alone.status, 1) << alone.err;
  // The text before the `try: ` hint must be exactly the failure line plus the one note for the
  // nested package.
  EXPECT_EQ(alone.out.substr(0, alone.out.find("try: ")),
            "no set of " + list_ + " is proven by these sources\n  " + line);
  // Beside the files it holds, given unpacked as well.
  const Ran beside = neorom({"identify", list_, apk, obb});
  EXPECT_EQ(beside.status, 0) << beside.out << beside.err;
  EXPECT_NE(beside.out.find("  " + line), std::string::npos) << beside.out;
}

}  // namespace
}  // namespace neo::rom

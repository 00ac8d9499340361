// SPDX-License-Identifier: MIT
#include "list/rom_list.hpp"

#include <gtest/gtest.h>

#include "list/dat_writer.hpp"
#include "list/sets.hpp"
#include "printed.hpp"
#include "test_support.hpp"

#include <algorithm>
#include <string>
#include <tuple>

namespace neo::rom {
namespace {

const char* kSha = "0123456789abcdef0123456789abcdef01234567";

std::string listxml(const std::string& machines) {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE mame [\n<!ELEMENT mame (machine+)>\n"
         "<!ATTLIST mame build CDATA #IMPLIED>\n]>\n<mame build=\"0.262\">\n" +
         machines + "</mame>\n";
}

// Attributes are pasted in raw, so callers quote each value and escape anything XML would read as
// markup.
std::string rom(const std::string& attrs) { return "<rom " + attrs + "/>\n"; }

// A BIOS machine with one ROM carrying a bios attribute and one without, both in BIOS regions, so
// either way of marking a board ROM is present when a game points to it.
const std::string kBios =
    "<machine name=\"neogeo\" isbios=\"yes\"><description>BIOS</description>" +
    rom("name=\"sp-s2.sp1\" bios=\"euro\" size=\"131072\" crc=\"9036d879\" region=\"mainbios\" offset=\"0\"") +
    rom("name=\"sfix.sfix\" size=\"131072\" crc=\"c2ea0cfd\" region=\"fixedbios\" offset=\"0\"") +
    "</machine>\n";
const std::string kDevice =
    "<machine name=\"68000\" isdevice=\"yes\" runnable=\"no\">" +
    rom("name=\"dev.bin\" size=\"16\" crc=\"00000000\"") + "</machine>\n";

// Each machine is one line and carries a year, a device_ref and a dipswitch, elements the reader
// must skip. The description holds an escaped ampersand, and romof points to neogeo so the BIOS
// chain can be resolved.
std::string game(const std::string& name, const std::string& roms) {
  return "<machine name=\"" + name + "\" romof=\"neogeo\"><description>A &amp; B</description>"
         "<year>1999</year>" + roms + "<device_ref name=\"68000\"/>"
         "<dipswitch name=\"d\" tag=\"t\" mask=\"1\"><dipvalue name=\"Off\" value=\"1\"/></dipswitch></machine>\n";
}

const std::string kGameRoms =
    rom("name=\"sp-s2.sp1\" merge=\"sp-s2.sp1\" bios=\"euro\" size=\"131072\" crc=\"9036d879\" region=\"mainbios\" offset=\"0\"") +
    rom(std::string("name=\"001-p1.p1\" size=\"1048576\" crc=\"12345678\" sha1=\"") + kSha +
        "\" region=\"cslot1:maincpu\" offset=\"0\"") +
    rom("name=\"001-c2.c2\" size=\"8388608\" crc=\"abcdef01\" region=\"cslot1:sprites\" offset=\"1000001\"") +
    rom("name=\"001-x1.x1\" size=\"65536\" status=\"nodump\" region=\"cslot1:extra\" offset=\"0\"");

TEST(RomList, ListxmlKeepsTheGameAndEveryAttribute) {
  const Game g = parse_rom_list(listxml(kBios + game("alpha", kGameRoms) + kDevice), std::nullopt);
  EXPECT_EQ(g.kind, ListKind::listxml);
  EXPECT_EQ(g.name, "alpha");
  EXPECT_EQ(g.parent(), "neogeo");
  ASSERT_EQ(g.roms.size(), 4u);
  // The merged sp-s2.sp1 entry lies in mainbios and has a bios attribute, so it counts as the
  // board's.
  EXPECT_TRUE(g.roms[0].board());
  // Filled only because the neogeo machine in the same list has isbios set and ends alpha's romof
  // chain.
  EXPECT_EQ(g.bios_set, "neogeo");
  EXPECT_EQ(g.roms[1].name, "001-p1.p1");
  EXPECT_EQ(g.roms[1].size, 1048576u);
  EXPECT_EQ(g.roms[1].crc, 0x12345678u);
  ASSERT_TRUE(g.roms[1].sha1);
  EXPECT_EQ(sha1_text(*g.roms[1].sha1), kSha);
  EXPECT_EQ(g.roms[2].region, "cslot1:sprites");
  EXPECT_EQ(g.roms[2].offset, 0x1000001u);
  EXPECT_FALSE(g.roms[2].sha1);
  // A crc alone is enough to check a ROM; a missing sha1 does not stop it.
  EXPECT_TRUE(g.roms[2].checkable());
  // A nodump is never checkable, and this one has no checksum either.
  EXPECT_FALSE(g.roms[3].checkable());
}

TEST(RomList, BoardRomsAreToldFromTheRomsAParentShares) {
  struct Case {
    const char* merge;
    const char* bios;
    const char* region;
    bool bios_named;
    bool board;
    bool shared;
  };
  // Merge together with a BIOS region (mainbios, fixedbios, spritegen:zoomy, audiobios) marks a
  // board ROM. Merge with a slot region, a plain region or no region marks a shared ROM. Without
  // merge an entry is neither, whatever its region. With no region, only bios_named turns a merged
  // entry into a board ROM.
  const Case cases[] = {
      {"sp-s2.sp1", "euro", "mainbios", false, true, false},
      {"sfix.sfix", "", "fixedbios", false, true, false},
      {"000-lo.lo", "", "spritegen:zoomy", false, true, false},
      {"sm1.sm1", "", "audiobios", false, true, false},
      {"001-p1.p1", "", "cslot1:maincpu", false, false, true},
      {"001-p1.p1", "", "maincpu", false, false, true},  // an older list, without slots
      {"001-p1.p1", "", "", false, false, true},         // a DAT
      {"sfix.sfix", "", "", true, true, false},          // a DAT whose BIOS machine names it
      {"", "", "cslot1:maincpu", false, false, false},
      {"", "", "mcu", false, false, false},
  };
  // The fields are set one by one, so board() and shared() are judged from merge, bios, region and
  // bios_named alone, with status and checksums left at their defaults.
  for (const Case& c : cases) {
    RomEntry r;
    r.merge = c.merge;
    r.bios = c.bios;
    r.region = c.region;
    r.bios_named = c.bios_named;
    EXPECT_EQ(r.board(), c.board) << c.merge << " " << c.region;
    EXPECT_EQ(r.shared(), c.shared) << c.merge << " " << c.region;
  }
}

TEST(RomList, TheBiosSetIsTheRootOfTheRomofChain) {
  // The clone's romof names alpha rather than neogeo, so its BIOS set can only be found by
  // following romof twice: alphah, then alpha, then neogeo.
  const std::string clone =
      "<machine name=\"alphah\" cloneof=\"alpha\" romof=\"alpha\"><description>A</description>" +
      rom("name=\"sfix.sfix\" merge=\"sfix.sfix\" size=\"131072\" crc=\"c2ea0cfd\" region=\"fixedbios\" offset=\"0\"") +
      rom("name=\"002-p1.p1\" size=\"1048576\" crc=\"12345679\" region=\"cslot1:maincpu\" offset=\"0\"") +
      "</machine>\n";
  // neogeo comes last here, so the chain can only be closed after the whole list has been read.
  const std::string whole = listxml(game("alpha", kGameRoms) + clone + kBios);
  EXPECT_EQ(parse_rom_list(whole, "alphah").bios_set, "neogeo");
  EXPECT_EQ(parse_rom_list(whole, "alpha").bios_set, "neogeo");
  // A list of the clone alone does not say which set its parent's BIOS is.
  EXPECT_EQ(parse_rom_list(listxml(clone), "alphah").bios_set, "");
  // A BIOS machine has no BIOS set above it, so its bios_set stays empty.
  EXPECT_EQ(parse_rom_list(listxml(kBios), "neogeo").bios_set, "");
}

TEST(RomList, ChoosingTheMachine) {
  const std::string two = listxml(kBios + game("alpha", kGameRoms) + game("beta", kGameRoms) + kDevice);
  EXPECT_EQ(parse_rom_list(two, "beta").name, "beta");
  // Names are matched without regard to case, and the result is spelled as the list spells it.
  EXPECT_EQ(parse_rom_list(two, "BeTa").name, "beta");  // as MAME takes it, named as the list spells it
  EXPECT_EQ(parse_rom_list(two, "neogeo").name, "neogeo");
  EXPECT_EQ(parse_rom_list(listxml(kBios + kDevice), std::nullopt).name, "neogeo");
  struct Case {
    std::string xml;
    std::optional<std::string> game;
    const char* error;
  };
  // Without --game, every machine with ROMs of its own is named in list order, the BIOS included
  // and the device left out. A name that matches none gets close list names suggested, several
  // joined by "or"; "gamma" is close to none.
  const Case cases[] = {
      {two, std::nullopt, "list holds 3 machines with ROMs of their own (neogeo, alpha, beta); pick one with --game"},
      {two, "gamma", "no machine named 'gamma' in list"},
      {two, "alpah", "no machine named 'alpah' in list; did you mean alpha?"},
      {two, "bet", "no machine named 'bet' in list; did you mean beta?"},
      {listxml(kBios + game("alpha", kGameRoms) + game("alphb", kGameRoms)), "ALPH",
       "no machine named 'ALPH' in list; did you mean alpha or alphb?"},
      {listxml(kDevice), std::nullopt, "list holds no machine with ROMs"},
  };
  for (const Case& c : cases) {
    try {
      parse_rom_list(c.xml, c.game);
      ADD_FAILURE() << "no error for " << c.error;
    } catch (const ListError& e) {
      // Each message is compared whole, so changing its wording, or the file:line prefix, breaks
      // these cases.
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

TEST(RomList, DatsWithGameOrMachineElements) {
  // A Logiqx DAT may call its sets game or machine elements; both must give the same Game.
  for (const char* element : {"game", "machine"}) {
    // The DOCTYPE names an external DTD by public id, and the ROM carries an md5 attribute;
    // neither may make the read fail.
    const std::string xml =
        std::string("<?xml version=\"1.0\"?>\n<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
                    "\"http://www.logiqx.com/Dats/datafile.dtd\">\n<datafile><header><name>x</name></header>\n<") +
        element + " name=\"alpha\" romof=\"neogeo\"><description>A</description>" +
        rom("name=\"001-p1.p1\" size=\"1048576\" crc=\"12345678\" md5=\"00\"") + "</" + element +
        ">\n</datafile>\n";
    const Game g = parse_rom_list(xml, std::nullopt);
    EXPECT_EQ(g.kind, ListKind::dat);
    ASSERT_EQ(g.roms.size(), 1u);
    // A DAT gives no region or offset, so none of its ROMs is placed.
    EXPECT_FALSE(g.roms[0].placed());
  }
}

TEST(RomList, MalformedAndHostileListsAreRefusedWithTheirLine) {
  const std::string bomb =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE mame [\n<!ENTITY a \"aaaaaaaaaa\">\n"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n]>\n"
      "<mame><machine name=\"x\"><description>&c;&c;&c;</description></machine></mame>\n";
  struct Case {
    std::string xml;
    const char* error;
  };
  // Parse errors carry the line. A root that is neither a MAME list nor a DAT is refused with no
  // line. A duplicate ROM name is only noticed once the machine is read, so its error carries no
  // line either.
  const Case cases[] = {
      {"", "list:1: malformed list: no element found"},
      {"<mame><machine name=\"a\">", "list:1: malformed list: no element found"},
      {"<mame><machine name=\"a\"></mame>", "list:1: malformed list: mismatched tag"},
      {"<softwarelist name=\"x\"/>", "list is neither a MAME -listxml list nor a Logiqx or ClrMamePro DAT"},
      {bomb, "list:3: entity declarations are not accepted in a ROM list"},
      {listxml(game("a", rom("name=\"r\" size=\"99999999999999999999\" crc=\"12345678\""))),
       "list:7: ROM r has a bad size '99999999999999999999'"},
      {listxml(game("a", rom("name=\"r\" size=\"-1\" crc=\"12345678\""))), "list:7: ROM r has a bad size '-1'"},
      {listxml(game("a", rom("name=\"r\" crc=\"12345678\""))), "list:7: ROM r has a bad size ''"},
      {listxml(game("a", rom("name=\"r\" size=\"4\" crc=\"1234567\""))), "list:7: ROM r has a bad crc '1234567'"},
      {listxml(game("a", rom("name=\"r\" size=\"4\" sha1=\"12\""))), "list:7: ROM r has a bad sha1 '12'"},
      {listxml(game("a", rom("name=\"r\" size=\"4\" crc=\"12345678\" offset=\"10000000000000000\""))),
       "list:7: ROM r has a bad offset '10000000000000000'"},
      {listxml(game("a", rom("size=\"4\""))), "list:7: a rom without a name"},
      {listxml(game("a", rom("name=\"r\" size=\"4\" crc=\"12345678\"") + rom("name=\"r\" size=\"4\" crc=\"12345679\""))),
       "list: machine a lists two different ROMs named r"},
      // What would make the XML reader's memory grow without end.
      {"<mame>\n" + [] {
         std::string deep;
         for (int i = 0; i < 1000; ++i) deep += "<a>";
         return deep;
       }(),
       "list:2: malformed list: elements nested more than 16 deep"},
      {"<mame>\n<machine name=\"" + std::string((1u << 20) + 1, 'a') + "\"></machine></mame>",
       "list:2: malformed list: a tag or text longer than 1048576 bytes"},
      // Sizes no set needs: the work they would ask for is refused.
      {listxml(game("a", rom("name=\"r\" size=\"1073741824\" crc=\"12345678\"") +
                         rom("name=\"s\" size=\"1\" crc=\"12345678\""))),
       "list: machine a lists 1073741825 bytes of ROMs, more than any NEOGEO set holds"},
  };
  for (const Case& c : cases) {
    try {
      parse_rom_list(c.xml, std::nullopt);
      ADD_FAILURE() << "no error for " << c.error;
    } catch (const ListError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

TEST(RomList, AMachineOfEndlessRomsIsRefusedNotHeld) {
  std::string roms;
  // The loop runs from 0 through 65536, writing 65537 identical ROM elements, one more than the
  // limit.
  for (int i = 0; i <= 65536; ++i) roms += "<rom name=\"r\" size=\"4\" crc=\"12345678\"/>";
  try {
    parse_rom_list(listxml(game("a", roms)), std::nullopt);
    ADD_FAILURE() << "no error";
  } catch (const ListError& e) {
    EXPECT_STREQ(e.what(), "list:7: machine a lists more than 65536 ROMs");
  }
  // Just under the limit, one name listed again and again is one ROM.
  roms.resize(roms.size() - std::string("<rom name=\"r\" size=\"4\" crc=\"12345678\"/>").size());
  EXPECT_EQ(parse_rom_list(listxml(game("a", roms)), std::nullopt).roms.size(), 65536u);
}

TEST(RomList, NamesThatWouldLeaveTheOutputFolderAreRefused) {
  // Refused names: parent and current folder, either separator, a drive colon, an absolute path,
  // device names with or without an extension, a trailing dot or space, and the empty name.
  for (const char* name : {"..", ".", "../x.bin", "a/b", "a\\b", "c:x", "/etc/passwd", "CON", "nul.bin",
                           "com1.c1", "x.", "x ", ""}) {
    const std::string xml = listxml(game("a", rom(std::string("name=\"") + name + "\" size=\"4\" crc=\"12345678\"")));
    EXPECT_THROW(parse_rom_list(xml, std::nullopt), ListError) << name;
  }
  // Dots inside a name, a device name as only part of the stem, and com10 are all accepted.
  for (const char* name : {"250-c1.c1", "sp-s2.sp1", "x..y", "console.bin", "com10"})
    EXPECT_TRUE(safe_file_name(name)) << name;
  // A BIOS entry is never written, whatever its name; a ROM shared with
  // the parent is, as a clone's own.
  const std::string bios = listxml(game("a", rom("name=\"../p\" merge=\"p\" bios=\"euro\" size=\"4\" crc=\"12345678\"") +
                                              rom("name=\"r\" size=\"4\" crc=\"12345678\"")));
  EXPECT_EQ(parse_rom_list(bios, std::nullopt).roms.size(), 2u);
  // Merge without bios makes the entry shared, and a shared entry is written like a clone's own,
  // so its "../p" name is refused.
  const std::string shared = listxml(game("a", rom("name=\"../p\" merge=\"p\" size=\"4\" crc=\"12345678\"") +
                                                rom("name=\"r\" size=\"4\" crc=\"12345678\"")));
  EXPECT_THROW(parse_rom_list(shared, std::nullopt), ListError);
}

TEST(RomList, StreamingInSmallPiecesGivesTheSameGame) {
  const std::string xml = listxml(kBios + game("alpha", kGameRoms) + game("beta", kGameRoms) + kDevice);
  ListReader reader("list", std::string("alpha"));
  for (std::size_t at = 0; at < xml.size(); at += 7)
    if (!reader.feed(xml.data() + at, std::min<std::size_t>(7, xml.size() - at), at + 7 >= xml.size())) break;
  const Game g = reader.result();
  EXPECT_EQ(g.name, "alpha");
  EXPECT_EQ(g.roms.size(), 4u);
}

}  // namespace
}  // namespace neo::rom

namespace neo::rom {
namespace {

TEST(NeogeoSets, KeepsEveryCartridgeSetAndNothingElse) {
  const std::string xml =
      "<mame>"
      "<machine name=\"neogeo\" isbios=\"yes\"><description>Neo-Geo</description>"
      "<rom name=\"sp-s2.sp1\" bios=\"euro\" size=\"4\" crc=\"00000001\" region=\"mainbios\" offset=\"0\"/></machine>"
      "<machine name=\"pacman\"><description>Pac-Man</description>"
      "<rom name=\"pm.6e\" size=\"4\" crc=\"00000002\" region=\"maincpu\" offset=\"0\"/></machine>"
      "<machine name=\"puckman\" cloneof=\"pacman\" romof=\"pacman\">"
      "<rom name=\"pm1.6e\" size=\"4\" crc=\"00000003\" region=\"maincpu\" offset=\"0\"/></machine>"
      "<machine name=\"ng_prot\" isdevice=\"yes\"/>"
      "<machine name=\"joyjoy\" romof=\"neogeo\"><description>Puzzled &amp; Joy</description>"
      "<rom name=\"sp-s2.sp1\" merge=\"sp-s2.sp1\" bios=\"euro\" size=\"4\" crc=\"00000001\" region=\"mainbios\" offset=\"0\"/>"
      "<rom name=\"021-p1.p1\" size=\"4\" crc=\"00000004\" region=\"cslot1:maincpu\" offset=\"0\"/>"
      "<rom name=\"021-c1.c1\" size=\"4\" crc=\"00000005\" region=\"cslot1:sprites\" offset=\"0\"/></machine>"
      "<machine name=\"joyjoyb\" cloneof=\"joyjoy\" romof=\"joyjoy\"><description>Bad</description>"
      "<rom name=\"../x\" size=\"4\" crc=\"00000006\" region=\"cslot1:sprites\" offset=\"0\"/></machine>"
      "<machine name=\"joyjoya\" cloneof=\"joyjoy\" romof=\"joyjoy\"><description>Other</description>"
      "<rom name=\"021-p1a.p1\" size=\"4\" crc=\"00000007\" region=\"cslot1:maincpu\" offset=\"0\"/>"
      "<rom name=\"021-c1.c1\" merge=\"021-c1.c1\" size=\"4\" crc=\"00000005\" region=\"cslot1:sprites\" offset=\"0\"/>"
      "<device_ref name=\"ng_prot\"/></machine>"
      "<machine name=\"joyjoy4\" cloneof=\"joyjoy\" romof=\"joyjoy\">"
      "<rom name=\"021-c1.c1\" merge=\"021-c1.c1\" size=\"4\" crc=\"00000005\" region=\"cslot1:sprites\" offset=\"0\"/>"
      "</machine>"
      "</mame>";
  // Kept: joyjoy, joyjoya and joyjoy4. Dropped: neogeo as a BIOS, pacman and puckman with no slot
  // or sprites region, the ng_prot device, and joyjoyb for its "../x" name.
  const std::vector<Game> sets = parse_neogeo_sets(xml);
  // No BIOS, no device, no other system's game, and no set whose names could
  // leave the output; a clone that shares every ROM is a set all the same.
  ASSERT_EQ(sets.size(), 3u);
  // The sets come back in list order, with a dropped set leaving no gap.
  EXPECT_EQ(sets[2].name, "joyjoy4");
  EXPECT_EQ(sets[0].name, "joyjoy");
  EXPECT_EQ(sets[0].description, "Puzzled & Joy");
  EXPECT_EQ(sets[0].bios_set, "neogeo");
  EXPECT_TRUE(sets[0].roms[0].board());
  EXPECT_EQ(sets[1].name, "joyjoya");
  EXPECT_EQ(sets[1].cloneof, "joyjoy");
  EXPECT_EQ(sets[1].bios_set, "neogeo");
  // The protections are filled from the machine's device_ref whose name ends in _prot.
  EXPECT_EQ(sets[1].protections, std::vector<std::string>{"ng_prot"});
  // The same list read for one machine still gives it, description and all.
  EXPECT_EQ(parse_rom_list(xml, std::string("joyjoya")).description, "Other");
}

TEST(NeogeoSets, InADatTheParentsLeadToNeogeo) {
  // Without regions, a set is a NEOGEO set when its romof chain reaches neogeo: kof98 directly and
  // kof98h through kof98. superg only reaches galaxian.
  const std::string dat =
      "<datafile><game name=\"neogeo\" isbios=\"yes\"><rom name=\"a\" size=\"1\" crc=\"00000001\"/></game>"
      "<game name=\"galaxian\"><rom name=\"g\" size=\"1\" crc=\"00000002\"/></game>"
      "<game name=\"kof98\" romof=\"neogeo\"><rom name=\"p\" size=\"1\" crc=\"00000003\"/></game>"
      "<game name=\"kof98h\" cloneof=\"kof98\" romof=\"kof98\"><rom name=\"q\" size=\"1\" crc=\"00000004\"/></game>"
      "<game name=\"superg\" cloneof=\"galaxian\" romof=\"galaxian\"><rom name=\"s\" size=\"1\" crc=\"00000005\"/></game>"
      "</datafile>";
  const std::vector<Game> sets = parse_neogeo_sets(dat);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].name, "kof98");
  EXPECT_EQ(sets[1].name, "kof98h");
}

// As FinalBurn Neo's DAT lists them: the clone before its parent, the BIOS
// set last, its ROMs in each game with merge and no bios attribute.
const std::string kFbneoOrder =
    "<datafile>"
    "<game name=\"kof97h\" cloneof=\"kof97\" romof=\"kof97\"><rom name=\"232-pg1.p1\" size=\"4\" crc=\"00000004\"/>"
    "<rom name=\"232-s1.s1\" merge=\"232-s1.s1\" size=\"4\" crc=\"00000003\"/>"
    "<rom name=\"neo-po.bin\" merge=\"neo-po.bin\" size=\"131072\" crc=\"16d0c132\"/>"
    "<rom name=\"sfix.sfix\" merge=\"sfix.sfix\" size=\"131072\" crc=\"c2ea0cfd\"/></game>"
    "<game name=\"kof97\" romof=\"neogeo\"><rom name=\"232-p1.p1\" size=\"4\" crc=\"00000002\"/>"
    "<rom name=\"232-s1.s1\" size=\"4\" crc=\"00000003\"/>"
    "<rom name=\"neo-po.bin\" merge=\"neo-po.bin\" size=\"131072\" crc=\"16d0c132\"/>"
    "<rom name=\"sfix.sfix\" merge=\"sfix.sfix\" size=\"131072\" crc=\"c2ea0cfd\"/></game>"
    "<game name=\"neogeo\" isbios=\"yes\"><rom name=\"neo-po.bin\" size=\"131072\" crc=\"16d0c132\"/>"
    "<rom name=\"sfix.sfix\" size=\"131072\" crc=\"c2ea0cfd\"/></game>"
    "</datafile>";

TEST(NeogeoSets, ADatsCloneBeforeItsParentIsASetAndKnowsItsBiosRoms) {
  const std::vector<Game> sets = parse_neogeo_sets(kFbneoOrder);
  ASSERT_EQ(sets.size(), 2u);
  // The order of the list is kept even though the clone comes before its parent.
  EXPECT_EQ(sets[0].name, "kof97h");  // in the list's order
  EXPECT_EQ(sets[1].name, "kof97");
  for (const Game& g : sets) {
    EXPECT_EQ(g.bios_set, "neogeo") << g.name;
    ASSERT_EQ(g.roms.size(), 4u);
    EXPECT_FALSE(g.roms[0].board()) << g.name;
    EXPECT_FALSE(g.roms[1].board()) << g.name;
    // neo-po.bin has merge but no bios attribute and no region. It is a board ROM only because the
    // neogeo set, read later, has an entry of that name.
    EXPECT_TRUE(g.roms[2].board()) << g.name;  // known by the BIOS set's entry alone
    EXPECT_TRUE(g.roms[3].board()) << g.name;
  }
  // Asked for by name, the clone is read on to the BIOS set, not cut short.
  const Game one = parse_rom_list(kFbneoOrder, std::string("kof97h"));
  EXPECT_TRUE(one.roms[2].board());
  EXPECT_FALSE(one.roms[1].board());
}

TEST(RomList, ADatWithoutItsBiosSetKnowsTheBiosRomsByChecksum) {
  // A ROM manager's DAT of one game: no neogeo entry, no merge, no bios.
  const std::string dat =
      "<datafile><game name=\"kof97\"><rom name=\"232-p1.p1\" size=\"4\" crc=\"00000002\"/>"
      "<rom name=\"sfix.sfix\" size=\"131072\" crc=\"c2ea0cfd\"/>"
      "<rom name=\"000-lo.lo\" size=\"131072\" crc=\"5a86cff2\"/>"
      "<rom name=\"sfix.sfix2\" size=\"131072\" crc=\"c2ea0cfe\"/></game></datafile>";
  const Game g = parse_rom_list(dat, std::nullopt);
  ASSERT_EQ(g.roms.size(), 4u);
  EXPECT_FALSE(g.roms[0].board());
  EXPECT_TRUE(g.roms[1].board());
  EXPECT_TRUE(g.roms[2].board());
  // Same size and a name like sfix.sfix, but a checksum one off: it stays a cartridge ROM.
  EXPECT_FALSE(g.roms[3].board());  // another checksum: the cartridge's
}

TEST(RomList, ASetsOwnSystemProgramInADatIsTheBoards) {
  // irrmaze brings its own BIOS, listed in a DAT without merge or bios.
  const std::string dat =
      "<datafile><game name=\"irrmaze\" romof=\"neogeo\"><rom name=\"236-p1.p1\" size=\"4\" crc=\"00000002\"/>"
      "<rom name=\"236-bios.sp1\" size=\"131072\" crc=\"853e6b96\"/>"
      "<rom name=\"236-bios_japan_hack.SP1\" size=\"131072\" crc=\"02bf4426\"/>"
      "<rom name=\"bios.sp1.bin\" size=\"4\" crc=\"00000003\"/>"
      "<rom name=\"sp1.sp1\" size=\"4\" crc=\"00000004\"/></game></datafile>";
  const Game g = parse_rom_list(dat, std::nullopt);
  ASSERT_EQ(g.roms.size(), 5u);
  EXPECT_FALSE(g.roms[0].board());
  EXPECT_TRUE(g.roms[1].board());
  EXPECT_TRUE(g.roms[2].board());
  EXPECT_FALSE(g.roms[3].board());
  EXPECT_FALSE(g.roms[4].board());  // stakwindev's program is named so
  // MAME's list places ROMs: a slot's would stay the cartridge's.
  const Game m = parse_rom_list(
      "<mame><machine name=\"x\"><rom name=\"a-bios.sp1\" size=\"4\" crc=\"00000002\" region=\"cslot1:maincpu\" "
      "offset=\"0\"/></machine></mame>",
      std::nullopt);
  // In a -listxml list, a ROM in a cartridge slot region stays the cartridge's even when its name
  // looks like a system program.
  EXPECT_FALSE(m.roms[0].board());
}

// kFbneoOrder as ClrMamePro writes it: the BIOS set a resource, quoted
// words, a header, a sample and a disk that are no ROMs, CRLF lines.
const std::string kTextDat =
    "clrmamepro (\r\n\tname \"FinalBurn Neo - Neo Geo Games\"\r\n\tversion 1.0\r\n)\r\n\r\n"
    "game (\r\n\tname kof97h\r\n\tdescription \"The King of Fighters '97 (Korean) & \\\"more\\\"\"\r\n"
    "\tmanufacturer \"hack\"\r\n\tcloneof kof97\r\n\tromof kof97\r\n"
    "\trom ( name 232-pg1.p1 size 4 crc 00000004 )\r\n"
    "\trom ( name 232-s1.s1 merge 232-s1.s1 size 4 crc 00000003 )\r\n"
    "\trom ( name neo-po.bin merge neo-po.bin size 131072 crc 16d0c132 )\r\n"
    "\trom ( name sfix.sfix merge sfix.sfix size 131072 crc 16d0c132 flags baddump )\r\n"
    "\tsample x\r\n\tdisk ( name d sha1 " + std::string(kSha) + " )\r\n)\r\n"
    "game ( name kof97 romof neogeo rom ( name \"232-p1.p1\" size 4 crc 00000002 sha1 " + kSha + " )\n"
    "rom ( name 232-s1.s1 size 4 crc 00000003 ) rom ( name neo-po.bin merge neo-po.bin size 131072 crc 16d0c132 )\n"
    "rom ( name sfix.sfix merge sfix.sfix size 131072 crc c2ea0cfd ) )\n"
    "resource ( name neogeo description \"Neo Geo\" rom ( name neo-po.bin size 131072 crc 16d0c132 )\n"
    "rom ( name sfix.sfix size 131072 crc c2ea0cfd ) )\n";

TEST(RomList, ClrMameProTextDatsAreReadAsTheirXmlTwins) {
  const std::vector<Game> sets = parse_neogeo_sets(kTextDat);
  ASSERT_EQ(sets.size(), 2u);
  const Game& h = sets[0];
  EXPECT_EQ(h.kind, ListKind::dat);
  EXPECT_EQ(h.name, "kof97h");
  // A backslash is kept as it is, and the quote after it closes the string, so the description
  // ends with the backslash.
  EXPECT_EQ(h.description, "The King of Fighters '97 (Korean) & \\");  // no escapes in a word
  EXPECT_EQ(h.manufacturer, "hack");
  EXPECT_EQ(h.cloneof, "kof97");
  EXPECT_EQ(h.bios_set, "neogeo");
  ASSERT_EQ(h.roms.size(), 4u);
  EXPECT_EQ(h.roms[1].merge, "232-s1.s1");
  // A flags word of baddump sets the dump status.
  EXPECT_EQ(h.roms[3].status, DumpStatus::baddump);
  EXPECT_TRUE(h.roms[2].board());
  EXPECT_FALSE(h.roms[1].board());
  EXPECT_EQ(sets[1].roms[0].name, "232-p1.p1");
  EXPECT_EQ(sets[1].roms[0].sha1, parse_sha1(kSha));
  // In any pieces, a word or a string cut in two: the same sets.
  for (std::size_t step : {1u, 5u, 64u}) {
    ListReader reader("list", std::string("kof97h"));
    for (std::size_t at = 0; at < kTextDat.size(); at += step)
      if (!reader.feed(kTextDat.data() + at, std::min(step, kTextDat.size() - at), at + step >= kTextDat.size())) break;
    const Game g = reader.result();
    EXPECT_EQ(g.description, h.description) << step;
    ASSERT_EQ(g.roms.size(), 4u) << step;
    // A resource block counts as the BIOS set, so reading has to reach it before sfix.sfix is
    // known as the board's.
    EXPECT_TRUE(g.roms[3].board()) << step;  // read on to the resource
  }
}

TEST(RomList, MalformedTextDatsAreRefusedWithTheirLine) {
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"game (\n name a\n description \"cut\n)", "list:3: malformed list: a string runs past the end of its line"},
      {"game ( name a\n", "list:2: malformed list: the text ends inside a block"},
      {"game ( name a )\n)", "list:2: malformed list: a ')' without its '('"},
      {"game ( name )", "list:1: malformed list: a name without its value"},
      {"game ( name a\n\"x\" y )", "list:2: malformed list: a value or '(' without a name before it"},
      {"game ( name a ) b c", "list:1: malformed list: a block name not followed by '('"},
      {"game ( a ( b ( c ( d ( e ) ) ) ) )", "list:1: malformed list: blocks nested more than 4 deep"},
      {"game ( name a " + std::string((1u << 20) + 1, 'x') + " )", "list:1: malformed list: a word longer than 1 MiB"},
      // The XML reader's own checks name the text's lines too.
      {"game ( name a\nromof neogeo\nrom ( name r size 4 crc zz ) )", "list:3: ROM r has a bad crc 'zz'"},
      {"game ( name a romof neogeo\n\n rom ( size 4 ) )", "list:3: a rom without a name"},
      {"game ( name a romof neogeo rom ( name r&amp;s size 4 crc 00000001 ) )", ""},
  };
  for (const auto& c : cases) {
    try {
      const Game g = parse_rom_list(c.text, std::nullopt);
      // Only the last case should get here; any other case that fails to throw reaches this check
      // and fails.
      EXPECT_STREQ("", c.error) << c.text.substr(0, 40);
      // The text reader escapes the ampersand before the XML reader sees it, so the name keeps
      // "&amp;" as written.
      EXPECT_EQ(g.roms.at(0).name, "r&amp;s");  // escaped for the XML reader, not read as an entity
    } catch (const ListError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

TEST(RomList, OldMameListsCallMachinesGames) {
  // MAME before 0.162, and MAME 2003-Plus, as -listxml writes them.
  const std::string old = "<?xml version=\"1.0\"?>\n<mame build=\"0.78\">\n<game name=\"alpha\" romof=\"neogeo\">" +
                          rom("name=\"001-p1.p1\" size=\"1048576\" crc=\"12345678\" region=\"maincpu\" offset=\"0\"") +
                          "</game>\n</mame>\n";
  const Game g = parse_rom_list(old, std::nullopt);
  EXPECT_EQ(g.kind, ListKind::listxml);
  EXPECT_EQ(g.name, "alpha");
  ASSERT_EQ(g.roms.size(), 1u);
  // region maincpu with offset 0 is enough for a ROM to count as placed.
  EXPECT_TRUE(g.roms[0].placed());
}

TEST(NeogeoSets, AListOfEndlessSetsIsRefused) {
  std::string xml = "<mame>";
  // The loop runs from 0 through 4096, giving 4097 sets that count as NEOGEO sets through their
  // sprites region, one over the limit. The whole list is one line, hence "list:1".
  for (int i = 0; i <= 4096; ++i)
    xml += "<machine name=\"s" + std::to_string(i) +
           "\" romof=\"neogeo\"><rom name=\"c\" size=\"1\" crc=\"00000001\" region=\"sprites\" offset=\"0\"/></machine>";
  xml += "</mame>";
  try {
    parse_neogeo_sets(xml);
    FAIL() << "no error";
  } catch (const ListError& e) {
    EXPECT_EQ(std::string(e.what()), "list:1: more than 4096 NEOGEO sets");
  }
}

TEST(BuiltinList, HoldsMamesNeogeoSetsAndBios) {
  // An empty path selects the built-in list.
  const std::vector<Game> sets = read_neogeo_sets("");
  // Any change to the built-in list's contents shows up here first.
  EXPECT_EQ(sets.size(), 281u);
  const auto kof97 = std::find_if(sets.begin(), sets.end(), [](const Game& g) { return g.name == "kof97"; });
  ASSERT_NE(kof97, sets.end());
  EXPECT_EQ(kof97->description, "The King of Fighters '97 (NGM-2320)");
  EXPECT_EQ(kof97->bios_set, "neogeo");
  // As MAME 0.251 lists it: its first cartridge ROM and how many it has.
  const auto p1 = std::find_if(kof97->roms.begin(), kof97->roms.end(), [](const RomEntry& r) { return !r.board(); });
  ASSERT_NE(p1, kof97->roms.end());
  EXPECT_EQ(p1->name, "232-p1.p1");
  EXPECT_EQ(p1->crc, 0x7db81ad9u);
  EXPECT_EQ(p1->region, "cslot1:maincpu");
  // Only kof97's cartridge ROMs are counted; its board ROMs are left out.
  EXPECT_EQ(std::count_if(kof97->roms.begin(), kof97->roms.end(), [](const RomEntry& r) { return !r.board(); }), 13);
  EXPECT_TRUE(read_rom_list("", std::string("neogeo")).isbios);
  EXPECT_EQ(list_label(""), "MAME 0.251's NEOGEO list (built in)");
}

TEST(DatWriter, TheBuiltInListWrittenAsADatReadsBackAsTheSameSets) {
  std::vector<Game> bioses;
  std::vector<Game> sets = read_neogeo_sets("", bioses);
  ASSERT_EQ(bioses.size(), 1u);
  EXPECT_EQ(bioses[0].name, "neogeo");
  // What XML must escape, and the dump states.
  sets[0].description = "A & <B> \"C\"";
  sets[0].roms.back().status = DumpStatus::baddump;
  sets[1].roms.back().status = DumpStatus::nodump;
  // A nodump with neither checksum must be written, and read back, with no checksum attribute.
  sets[1].roms.back().crc.reset();
  sets[1].roms.back().sha1.reset();
  const std::string dat = logiqx_dat(bioses, sets, "MAME & co");
  EXPECT_NE(dat.find("<description>MAME &amp; co</description>"), std::string::npos);
  const std::vector<Game> again = parse_neogeo_sets(dat);
  ASSERT_EQ(again.size(), sets.size());
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const Game &a = sets[i], &b = again[i];
    EXPECT_EQ(b.kind, ListKind::dat);
    EXPECT_EQ(std::tie(a.name, a.description, a.cloneof, a.romof, a.bios_set),
              std::tie(b.name, b.description, b.cloneof, b.romof, b.bios_set));
    ASSERT_EQ(a.roms.size(), b.roms.size()) << a.name;
    for (std::size_t r = 0; r < a.roms.size(); ++r) {
      const RomEntry &x = a.roms[r], &y = b.roms[r];
      EXPECT_EQ(std::tie(x.name, x.size, x.crc, x.sha1, x.merge, x.bios, x.status),
                std::tie(y.name, y.size, y.crc, y.sha1, y.merge, y.bios, y.status)) << a.name << " " << x.name;
      // Without regions the BIOS ROMs are still told apart.
      EXPECT_EQ(x.board(), y.board()) << a.name << " " << x.name;
    }
  }
}

TEST(PlaceAsMame, ADatsSetThatMameKnowsTakesMamesPlacesAndKeepsItsChecksums) {
  const std::vector<Game> mame = read_neogeo_sets("");
  const Game& kof98 = *std::find_if(mame.begin(), mame.end(), [](const Game& g) { return g.name == "kof98"; });
  // The set as a DAT gives it: its own ROMs in another order, other
  // checksums, no regions; and one that ends otherwise.
  auto dat_of = [&](const std::string& name, std::size_t drop, std::uint64_t grow) {
    std::string roms;
    std::uint32_t crc = 0;
    for (auto r = kof98.roms.rbegin(); r != kof98.roms.rend(); ++r)
      if (!r->board() && roms.find('"' + r->name + '"') == std::string::npos && crc++ != drop)
        roms += "<rom name=\"" + r->name + "\" size=\"" + std::to_string(r->size + (crc == 1 ? grow : 0)) +
                "\" crc=\"" + hex8(crc) + "\"/>";
    return "<game name=\"" + name + "\" romof=\"neogeo\">" + roms +
           "<rom name=\"sfix.sfix\" merge=\"sfix.sfix\" size=\"131072\" crc=\"c2ea0cfd\"/></game>";
  };
  const std::string dat = "<datafile>" + dat_of("kof98", 99, 0) + dat_of("kof98x", 99, 0) + "</datafile>";
  std::vector<Game> sets = parse_neogeo_sets(dat);
  ASSERT_EQ(sets.size(), 2u);
  // Sets named as MAME's take MAME's regions, offsets and sizes, while keeping their own
  // checksums.
  place_as_mame(sets);
  const Game& placed = sets[0];
  const auto mame_own = std::count_if(kof98.roms.begin(), kof98.roms.end(), [](const RomEntry& r) { return !r.board(); });
  EXPECT_EQ(std::count_if(placed.roms.begin(), placed.roms.end(), [](const RomEntry& r) { return !r.board(); }), mame_own);
  for (const RomEntry& r : placed.roms) {
    if (r.board()) continue;
    const auto m = std::find_if(kof98.roms.begin(), kof98.roms.end(), [&](const RomEntry& x) { return x.name == r.name; });
    ASSERT_NE(m, kof98.roms.end());
    EXPECT_EQ(std::tie(r.region, r.offset, r.size), std::tie(m->region, m->offset, m->size)) << r.name;
    EXPECT_NE(r.crc, m->crc) << r.name;  // the DAT's
    EXPECT_FALSE(r.sha1) << r.name;
  }
  EXPECT_TRUE(placed.roms[0].board());  // the DAT's own BIOS entry kept
  // kof98x has the same ROMs but a name MAME does not know, so nothing is placed.
  EXPECT_FALSE(sets[1].roms[0].placed());  // a name MAME does not know
  // A ROM missing or of another size: the DAT's set is not MAME's.
  for (const auto& [drop, grow] : {std::pair<std::size_t, std::uint64_t>{3, 0}, {99, 1}}) {
    std::vector<Game> other = parse_neogeo_sets("<datafile>" + dat_of("kof98", drop, grow) + "</datafile>");
    place_as_mame(other);
    EXPECT_TRUE(std::none_of(other[0].roms.begin(), other[0].roms.end(), [](const RomEntry& r) { return r.placed(); }));
  }
}

TEST(ListFile, IsToldByItsFirstElement) {
  test::ScratchFolder dir("list-file");
  // The DTD is padded with spaces so that the root element only starts past the first 4 KiB;
  // telling a list apart must look further than that.
  const std::string dtd = "<!DOCTYPE mame [\n" + std::string(20000, ' ') + "<!ELEMENT mame (machine+)>\n]>\n";
  const struct {
    std::string text;
    bool list;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n" + dtd + "<mame build=\"0.251\">\n", true},  // a DTD past the first 4 KiB
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- made by hand --><datafile>", true},
      {"<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" \"x.dtd\">\n<datafile>", true},
      {"  <mame/>", true},
      {"<mamex>", false},
      {"<softwarelist name=\"neogeo\">", false},
      {"\xEF\xBB\xBF" "clrmamepro (\r\n\tname \"Neo Geo\"\r\n)", true},
      {"\n\ngame\n(\n name kof97\n", true},
      {"resource ( name neogeo", true},
      {"gamex ( name a )", false},
      {"game name a", false},
      {"PK\x03\x04 a zip", false},
      {"", false},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own file, so an earlier case can never be read again by mistake.
    const std::string path = dir.path("f" + std::to_string(n++));
    ASSERT_TRUE(test::write_file(path, test::Bytes(c.text.begin(), c.text.end())));
    EXPECT_EQ(holds_list(path), c.list) << c.text.substr(0, 40);
  }
  // An empty name gives the folder itself, which is not a regular file and so is never opened.
  EXPECT_FALSE(holds_list(dir.path("")));  // a folder
  EXPECT_FALSE(holds_list(dir.path("missing.xml")));
}

}  // namespace
}  // namespace neo::rom

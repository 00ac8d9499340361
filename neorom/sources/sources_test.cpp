// SPDX-License-Identifier: MIT
#include "sources/sources.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "containers/test_zips.hpp"
#include "planning/slips.hpp"
#include "swaps.hpp"
#include "test_support.hpp"

namespace neo::rom {
namespace {

using test::Bytes;
using test::random_bytes;

// file() writes the bytes into the scratch folder; a failed write marks the test as failed but
// does not stop it.
class SourceFiles : public ::testing::Test {
 protected:
  std::string file(const std::string& name, const Bytes& bytes) {
    const std::string path = scratch_.path(name);
    EXPECT_TRUE(test::write_file(path, bytes));
    return path;
  }

  test::ScratchFolder scratch_{"neorom-sources"};
  const std::filesystem::path& dir_ = scratch_.dir();
};

TEST(Regions, SlotPrefixesMatchButOtherPrefixesDoNot) {
  struct Case {
    const char* listed;
    const char* given;
    bool match;
  };
  // Digits are needed after the slot name, a prefix other than a slot never matches, and only the
  // part before the first colon can be stripped: "cslot1:ymsnd:adpcma" has the tail
  // "ymsnd:adpcma", not "adpcma".
  const Case cases[] = {
      {"sprites", "sprites", true},          {"cslot1:sprites", "sprites", true},
      {"cslot12:ymsnd:adpcma", "ymsnd:adpcma", true}, {"cslot1:ymsnd:adpcma", "adpcma", false},
      {"ymsnd:adpcma", "adpcma", false},     {"cslot:sprites", "sprites", false},
      {"cslot1:sprites", "cslot1:sprites", true},     {"cslot1:sprites2", "sprites", false},
      {"maincpu", "sprites", false},
  };
  for (const Case& c : cases) EXPECT_EQ(region_matches(c.listed, c.given), c.match) << c.listed << " " << c.given;
}

// Collects, in order, every run that produce emits for the plan over the view.
Bytes made(const View& v, const Plan& plan) {
  Bytes out;
  produce(v, plan, [&](const std::uint8_t* d, std::size_t n) { out.insert(out.end(), d, d + n); });
  return out;
}

// Every piece read the slow way, a byte at a time from the whole view.
Bytes reference(const Bytes& view, const Plan& plan) {
  Bytes out;
  for (const Piece& p : plan.pieces)
    for (std::uint64_t k = 0; k < p.length; ++k)
      out.push_back(p.filled ? kFillByte : view[p.offset + p.bus.at(k)]);
  return out;
}

TEST_F(SourceFiles, SpritePiecesAreWhatGaldrunAndPellimarMake) {
  // 3 MiB of tiles and two odd bytes: C ROMs past their first MiB count.
  const Bytes port = random_bytes((3u << 20) + 2, 7);
  // The same port is loaded once from disk and once from memory, and both loads must give the same
  // pieces.
  Source s({"sprites", file("tiles", port), SourceKind::sprites});
  const Source held({"sprites", "held", SourceKind::sprites}, port);
  // The two extra bytes are shorter than a group, so both sources drop them.
  ASSERT_EQ(s.size(), 3u << 20);
  ASSERT_EQ(held.size(), 3u << 20);
  Bytes swapped = port;
  swapped.resize(3u << 20);
  swaps::reverse_nibbles(swapped.data(), swapped.data(), swapped.size() / 4);
  // The expected image is built separately, by the reference nibble reversal and the reference
  // planar conversion.
  const Bytes image = test::reference_planar(swapped);
  // Offsets 0 and 1 each cover a whole parity (0x180000 bytes, half of 3 MiB). Offset 0x100001
  // starts past the first MiB of the odd share. The other plans cover a 32-bit bus, a word lane,
  // and a plain run followed by a fill.
  const Plan plans[] = {
      {{{0, 0x180000, kByteBus16}}},
      {{{1, 0x180000, kByteBus16}}},
      {{{0x100001, 0x80000, kByteBus16}}},
      {{{0x200000, 0x40000, kByteBus32}, {3, 0x1000, kByteBus32}}},  // a 32-bit bus, two places
      {{{2, 0x10000, kWordBus32}}},                               // a word lane
      {{{0x10, 0x30, kPlainBus}, {0, 0x10, kPlainBus, true}}},        // a plain run, then a fill
  };
  for (const Plan& plan : plans) {
    ASSERT_TRUE(fits(s, plan));
    EXPECT_EQ(made(s, plan), reference(image, plan)) << plan.pieces[0].offset;
    EXPECT_EQ(made(held, plan), reference(image, plan)) << plan.pieces[0].offset;
  }
  // On a 16-bit bus, offset 1 with 0x180000 bytes ends at 1 + 2·0x17FFFF = 0x2FFFFF, the last
  // image byte. Offset 2 would reach 0x300000, one byte past the end. A piece of zero bytes at the
  // end fits.
  EXPECT_TRUE(fits(s, {{{1, 0x180000, kByteBus16}}}));
  EXPECT_FALSE(fits(s, {{{2, 0x180000, kByteBus16}}}));
  EXPECT_TRUE(fits(s, {{{0x2FFFFF, 1, kByteBus16}}}));
  EXPECT_FALSE(fits(s, {{{0x300000, 1, kByteBus16}}}));
  EXPECT_TRUE(fits(s, {{{0x300000, 0, kByteBus16}}}));
}

TEST_F(SourceFiles, EachSlipsTransformUndoesItsSlip) {
  const Bytes port = random_bytes(4096, 9);
  Bytes swapped = port;
  // Makes a word-swapped copy by swapping each pair of neighbouring bytes.
  for (std::size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
  Bytes reversed = port;
  swaps::reverse_nibbles(reversed.data(), reversed.data(), reversed.size() / 4);
  Bytes both = swapped;
  swaps::reverse_nibbles(both.data(), both.data(), both.size() / 4);

  // What each slip's transform makes of the slipped file is the good file's view.
  for (const Slip& slip : slips()) {
    for (SourceKind kind : {SourceKind::sprites, SourceKind::fix, SourceKind::plain}) {
      if (!tried_on(slip, kind)) continue;
      // The flags of the slip's transforms choose which slipped copy stands for that slip.
      const Bytes& slipped = slip.transforms & kReverseBits
                                 ? (slip.transforms & kSwapBitPairs ? both : reversed)
                                 : swapped;
      const Source good({"r", "good", kind}, port);
      const Source bad({"r", "bad", kind}, slipped);
      const Bus bus = kind == SourceKind::sprites ? kByteBus16 : kPlainBus;
      // A plain bus is tried from 0 only; a sprite bus is tried from both parities.
      for (std::uint64_t first : {0u, 1u}) {
        if (bus == kPlainBus && first == 1) continue;
        const Plan plan{{{first, 1024, bus}}};
        Plan mended = plan;
        mended.transforms = slip.transforms;
        // Without the slip's transforms the output must differ, which shows that the slip changed
        // the bytes being compared.
        EXPECT_NE(made(bad, plan), made(good, plan)) << slip.mended;
        EXPECT_EQ(made(bad, mended), made(good, plan)) << slip.mended << " " << static_cast<int>(kind);
      }
    }
  }
}

TEST_F(SourceFiles, UnusableFilesAreRefused) {
  EXPECT_THROW(Source({"r", (dir_ / "missing").string(), SourceKind::plain}), SourceError);
  EXPECT_THROW(Source({"r", dir_.string(), SourceKind::plain}), SourceError);
  EXPECT_THROW(check_readable(dir_.string()), SourceError);
  // An empty sprite file still loads, with size 0, and no piece of one byte fits in it.
  const Source empty({"r", file("empty", {}), SourceKind::sprites});
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_FALSE(fits(empty, {{{0, 1, kByteBus16}}}));
}

// Returns the SourceError's text, or "no error" when nothing is thrown, so that messages can be
// compared as strings.
std::string what_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const SourceError& e) {
    return e.what();
  }
  return "no error";
}

// Nothing past the limit is read or inflated, whatever it is said to hold.
TEST_F(SourceFiles, NoSourceIsLoadedPastTheLimit) {
  // The file is 256 MiB and the limit is 512 KiB. The zip entry holds 1000 bytes but declares 256
  // MiB, so only a refusal based on the declared size gives the expected message.
  constexpr std::uint64_t kHuge = std::uint64_t{256} << 20, kLimit = 1 << 19;
  const std::string big = file("big", {});
  std::filesystem::resize_file(big, kHuge);  // sparse: nothing on disk
  const std::string zip = scratch_.path("port.apk");
  ASSERT_TRUE(test::make_zip(zip, {{"big", Bytes(1000, 1)}}));
  ASSERT_TRUE(test::declare_size(zip, "big", static_cast<std::uint32_t>(kHuge)));
  SourceOption entry{"maincpu", zip + ":big", SourceKind::plain};
  entry.package = zip;
  entry.entry = "big";
  const std::string words = " is larger than any ROM of the list could use (268435456 bytes)";
  for (const SourceKind kind : {SourceKind::sprites, SourceKind::fix, SourceKind::plain}) {
    EXPECT_EQ(what_of([&] { load_source({"r", big, kind}, kLimit); }), big + words);
    entry.kind = kind;
    EXPECT_EQ(what_of([&] { load_source(entry, kLimit); }), zip + ":big" + words);
  }
  // The check refuses only sizes above the limit, so a limit equal to the file's size passes.
  EXPECT_EQ(what_of([&] { check_size({"r", big}, kLimit); }), big + words);
  EXPECT_EQ(what_of([&] { check_size({"r", big}, kHuge); }), "no error");
}

TEST_F(SourceFiles, EachEntryOfAPackageIsLoadedAsItself) {
  const Bytes first = random_bytes(300, 1), second = random_bytes(200, 2);
  const std::string zip = scratch_.path("twins.apk");
  ASSERT_TRUE(test::make_zip(zip, {{"a1", first}, {"a2", second}}));
  // After the rename the two entries share one name; only their index tells them apart.
  ASSERT_TRUE(test::rename_entry(zip, "a2", "a1"));
  const std::vector<Input> inputs = gather_inputs({zip});
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_NE(digest_key(inputs[0]), digest_key(inputs[1]));
  for (const auto& [input, bytes] : {std::pair{inputs[0], first}, std::pair{inputs[1], second}}) {
    const SourceOption option = source_of(input, "maincpu", SourceKind::plain);
    EXPECT_EQ(digest_key(option), digest_key(input));
    const auto loaded = load_source(option, 1000);
    // A plain source is never split, so bytes() always holds a value here.
    const auto view = *loaded->bytes();
    EXPECT_EQ(Bytes(view.begin(), view.end()), bytes);
  }
}

}  // namespace
}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "sources.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "swaps.hpp"
#include "test_support.hpp"

namespace neo::rom {
namespace {

using test::Bytes;
using test::random_bytes;

class SourceFiles : public ::testing::Test {
 protected:
  std::string file(const std::string& name, const Bytes& bytes) {
    const std::string path = scratch_.path(name);
    EXPECT_TRUE(test::write_file(path, bytes));
    return path;
  }

  // A stride-2 cut returns one parity's share in place; view_of below puts the two shares back
  // together.
  static Bytes cut_of(const Source& s, const Cut& cut) {
    const auto run = s.bytes(cut);
    return Bytes(run.begin(), run.end());
  }

  // The whole view as the cuts give it: a sprite image from its two parities.
  static Bytes view_of(const Source& s) {
    // A view of stride 1 is one cut from 0.
    if (s.stride() == 1) return cut_of(s, {0, s.size()});
    // The even share has (size + 1) / 2 bytes and the odd share size / 2; they are interleaved
    // back into image order.
    const Bytes even = cut_of(s, {0, (s.size() + 1) / 2});
    const Bytes odd = cut_of(s, {1, s.size() / 2});
    Bytes image(s.size());
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = i % 2 ? odd[i / 2] : even[i / 2];
    return image;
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
  const Case cases[] = {
      {"sprites", "sprites", true},          {"cslot1:sprites", "sprites", true},
      {"cslot12:ymsnd:adpcma", "ymsnd:adpcma", true}, {"cslot1:ymsnd:adpcma", "adpcma", false},
      {"ymsnd:adpcma", "adpcma", false},     {"cslot:sprites", "sprites", false},
      {"cslot1:sprites", "cslot1:sprites", true},     {"cslot1:sprites2", "sprites", false},
      {"maincpu", "sprites", false},
  };
  for (const Case& c : cases) EXPECT_EQ(region_matches(c.listed, c.given), c.match) << c.listed << " " << c.given;
}

TEST_F(SourceFiles, SpriteCutsAreWhatGaldrunAndPellimarMake) {
  // 3 MiB of tiles and two odd bytes: C ROMs past their first MiB count.
  const Bytes port = random_bytes((3u << 20) + 2, 7);
  Source s({"sprites", file("tiles", port), SourceKind::sprites});
  ASSERT_EQ(s.size(), 3u << 20);
  Bytes swapped = port;
  swapped.resize(3u << 20);
  swaps::reverse_nibbles(swapped.data(), swapped.data(), swapped.size() / 4);
  const Bytes image = test::reference_planar(swapped);
  // Each cut from `first` takes every second image byte to the end of the image. Example: 0x100001
  // gives (0x300000 − 0x100001) / 2 = 0xFFFFF bytes.
  for (std::uint64_t first : {0u, 1u, 0x100000u, 0x100001u}) {
    const std::uint64_t size = (image.size() - first) / 2;
    Bytes expected(size);
    for (std::size_t m = 0; m < size; ++m) expected[m] = image[first + 2 * m];
    EXPECT_EQ(cut_of(s, {first, size}), expected) << first;
  }
  // 1 + 2·(0x180000 − 1) = 0x2FFFFF is the last byte, so the cut from 1 fits and the cut from 2
  // does not; an empty cut at the end fits.
  EXPECT_TRUE(s.fits({1, 0x180000}));
  EXPECT_FALSE(s.fits({2, 0x180000}));
  EXPECT_TRUE(s.fits({0x2FFFFF, 1}));
  EXPECT_FALSE(s.fits({0x300000, 1}));
  EXPECT_TRUE(s.fits({0x300000, 0}));
}

TEST_F(SourceFiles, SlipsOfEveryKindAreUndoneInTheView) {
  const Bytes port = random_bytes(4096, 9);
  Bytes swapped = port;
  for (std::size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
  Bytes reversed = port;
  swaps::reverse_nibbles(reversed.data(), reversed.data(), reversed.size() / 4);

  for (SourceKind kind : {SourceKind::sprites, SourceKind::fix, SourceKind::plain}) {
    // For every kind, a word-swapped file must load differently from the good file, match it after
    // set_slip(words), and return to its loaded state after set_slip(none).
    const Bytes want = view_of(Source({"r", file("good", port), kind}));
    const Bytes as_is = view_of(Source({"r", file("words", swapped), kind}));
    Source words({"r", file("words", swapped), kind});
    EXPECT_NE(view_of(words), want);
    words.set_slip(Slip::words);
    EXPECT_EQ(view_of(words), want);
    words.set_slip(Slip::none);
    EXPECT_EQ(view_of(words), as_is);
  }
  // The nibble slip is checked on a sprite source only.
  Source nibbles({"r", file("nibbles", reversed), SourceKind::sprites});
  nibbles.set_slip(Slip::nibbles);
  EXPECT_EQ(view_of(nibbles), view_of(Source({"r", file("good", port), SourceKind::sprites})));
}

TEST_F(SourceFiles, UnusableFilesAreRefused) {
  EXPECT_THROW(Source({"r", (dir_ / "missing").string(), SourceKind::plain}), SourceError);
  EXPECT_THROW(Source({"r", dir_.string(), SourceKind::plain}), SourceError);
  EXPECT_THROW(check_readable(dir_.string()), SourceError);
  // An empty sprite file loads with size 0, and no cut of one byte fits in it.
  const Source empty({"r", file("empty", {}), SourceKind::sprites});
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_FALSE(empty.fits({0, 1}));
}

}  // namespace
}  // namespace neo::rom

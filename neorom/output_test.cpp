// SPDX-License-Identifier: MIT
#include "output.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "test_support.hpp"
#include "zip_archive.hpp"

namespace neo::rom {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using Entries = std::vector<std::pair<std::string, Bytes>>;

// Every entry of the zip, in its order, with its bytes; empty when it does
// not open or an entry does not read back whole.
Entries zip_entries(const std::string& path) {
  Entries found;
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive == nullptr) return found;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t st;
    zip_file_t* file = nullptr;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        (file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0)) == nullptr) {
      found.clear();
      break;
    }
    Bytes bytes(st.size + 1);
    const zip_int64_t n = zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    found.emplace_back(st.name, bytes);
  }
  zip_discard(archive);
  return found;
}

std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void write_rom(Output& out, const std::string& name, const Bytes& bytes) {
  out.begin(name);
  out.write(bytes.data(), bytes.size());
  out.end();
}

// A full path (on Windows one with a drive letter) whose folders are missing.
TEST(Output, MakesTheMissingFoldersOfAFullPath) {
  const Bytes rom = test::random_bytes(5000, 1);
  for (const char* name : {"set.zip", "set"}) {
    const test::ScratchFolder scratch("output-folders");
    const fs::path path = scratch.dir() / "new" / "deeper" / name;
    ASSERT_TRUE(path.is_absolute());
    {
      Output out(path.string());
      write_rom(out, "a.bin", rom);
      out.commit();
    }
    if (is_zip_name(name)) {
      EXPECT_EQ(zip_entries(path.string()), (Entries{{"a.bin", rom}}));
    } else {
      EXPECT_EQ(listing(path), std::vector<std::string>{"a.bin"});
      EXPECT_EQ(test::read_file((path / "a.bin").string()), rom);
    }
    EXPECT_EQ(listing(path.parent_path()), std::vector<std::string>{name}) << name;
  }
}

// The ROMs of a set, by name: empty, tiny, compressible, incompressible.
std::map<std::string, Bytes> sample_roms() {
  std::map<std::string, Bytes> roms;
  roms["e-empty.bin"] = {};
  roms["d-tiny.bin"] = {1, 2, 3};
  Bytes pattern(300000);
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i % 251 ^ i >> 9);
  roms["a-pattern.c1"] = pattern;
  roms["c-random.p1"] = test::random_bytes((std::size_t{1} << 20) + 7, 7);
  roms["b-again.c2"] = test::random_bytes(70000, 8);
  return roms;
}

// Writes the ROMs in pieces, in an order that is not the names',
// b-again.c2 twice (the first try with other bytes).
void write_set(Output& out, const std::map<std::string, Bytes>& roms) {
  write_rom(out, "b-again.c2", test::random_bytes(90000, 9));
  for (const char* name : {"c-random.p1", "e-empty.bin", "a-pattern.c1", "d-tiny.bin", "b-again.c2"}) {
    const Bytes& bytes = roms.at(name);
    out.begin(name);
    for (std::size_t at = 0; at < bytes.size(); at += 65536)
      out.write(bytes.data() + at, std::min<std::size_t>(65536, bytes.size() - at));
    out.end();
  }
}

TEST(Output, ZipIsTheSameWhateverTheNumberOfThreads) {
  const test::ScratchFolder scratch("output-threads");
  const auto roms = sample_roms();
  const Entries want(roms.begin(), roms.end());
  Bytes first;
  for (const unsigned threads : {1u, 2u, 3u}) {
    const std::string path = scratch.path("set" + std::to_string(threads) + ".zip");
    {
      Output out(path, threads);
      write_set(out, roms);
      out.commit();
    }
    EXPECT_EQ(zip_entries(path), want) << threads << " threads";
    const Bytes zip = test::read_file(path);
    if (threads == 1)
      first = zip;
    else
      EXPECT_EQ(zip, first) << threads << " threads give another zip";
  }
  EXPECT_EQ(listing(scratch.dir()), (std::vector<std::string>{"set1.zip", "set2.zip", "set3.zip"}));
}

// Dropped before commit() while the workers may be deflating: nothing is
// left but what was there, and the old zip is untouched.
TEST(Output, ZipNotCommittedLeavesNothing) {
  const test::ScratchFolder scratch("output-dropped");
  const std::string path = scratch.path("set.zip");
  const Bytes old = test::random_bytes(1000, 3);
  ASSERT_TRUE(test::write_file(path, old));
  for (const unsigned threads : {1u, 2u}) {
    {
      Output out(path, threads);
      write_set(out, sample_roms());
    }
    EXPECT_EQ(listing(scratch.dir()), std::vector<std::string>{"set.zip"}) << threads;
    EXPECT_EQ(test::read_file(path), old) << threads;
  }
}

// A ROM that cannot be deflated: the reason comes back, from the next
// call or from finish(), and nothing more is deflated; the same on the
// caller's thread (no workers) as on workers.
TEST(Deflater, AFailureIsReportedAndStopsTheRest) {
  for (const unsigned threads : {0u, 1u, 2u}) {
    const test::ScratchFolder scratch("deflater-failure");
    const std::string good = scratch.path("good.rom");
    ASSERT_TRUE(test::write_file(good, test::random_bytes(4000, 5)));
    Deflater deflater(threads);
    const auto first = deflater.deflate(scratch.path("missing.rom"), scratch.path("1.zip"));
    const auto finished = deflater.finish();
    ASSERT_TRUE(finished.has_value()) << threads;
    EXPECT_FALSE(finished->empty()) << threads;
    if (first) {
      EXPECT_EQ(*first, *finished) << threads;
    }
    EXPECT_EQ(deflater.deflate(good, scratch.path("2.zip")), finished) << threads;
    EXPECT_EQ(deflater.finish(), finished) << threads;
    EXPECT_EQ(listing(scratch.dir()), std::vector<std::string>{"good.rom"}) << threads;
  }
}

TEST(JoinDeflated, AMissingPartFailsAndLeavesNoZip) {
  const test::ScratchFolder scratch("join-missing");
  const std::string rom = scratch.path("a.rom");
  ASSERT_TRUE(test::write_file(rom, test::random_bytes(3000, 6)));
  {
    Deflater deflater(1);
    EXPECT_FALSE(deflater.deflate(rom, scratch.path("a.zip")).has_value());
    EXPECT_FALSE(deflater.finish().has_value());
  }
  std::string why;
  EXPECT_FALSE(join_deflated(scratch.path("set.zip"), {{"a.bin", scratch.path("a.zip")}, {"b.bin", scratch.path("b.zip")}}, why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(listing(scratch.dir()), std::vector<std::string>{"a.zip"});
}

}  // namespace
}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "output.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace neo::rom {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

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

// Writes the ROMs in pieces, in an order that is not the names', b-again.c2
// twice (the first try with other bytes), into `path`.
void write_set(Output& out, const std::map<std::string, Bytes>& roms) {
  const Bytes first_try = test::random_bytes(90000, 9);
  out.begin("b-again.c2");
  out.write(first_try.data(), first_try.size());
  out.end();
  for (const char* name : {"c-random.p1", "e-empty.bin", "a-pattern.c1", "d-tiny.bin", "b-again.c2"}) {
    const Bytes& bytes = roms.at(name);
    out.begin(name);
    for (std::size_t at = 0; at < bytes.size(); at += 65536)
      out.write(bytes.data() + at, std::min<std::size_t>(65536, bytes.size() - at));
    out.end();
  }
}

// Every entry of the zip, in its order, with its bytes.
std::vector<std::pair<std::string, Bytes>> entries(const std::string& path) {
  std::vector<std::pair<std::string, Bytes>> found;
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive == nullptr) return found;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t st;
    zip_file_t* file = nullptr;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        (file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0)) == nullptr)
      break;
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

TEST(Output, ZipIsTheSameWhateverTheNumberOfThreads) {
  const test::ScratchFolder scratch("output-threads");
  const auto roms = sample_roms();
  Bytes first;
  for (const unsigned threads : {1u, 2u, 3u}) {
    const std::string path = scratch.path("set" + std::to_string(threads) + ".zip");
    {
      Output out(path, threads);
      write_set(out, roms);
      out.commit();
    }
    const auto found = entries(path);
    ASSERT_EQ(found.size(), roms.size()) << threads;
    auto want = roms.begin();
    for (const auto& [name, bytes] : found) {
      EXPECT_EQ(name, want->first) << threads;
      EXPECT_TRUE(bytes == want->second) << threads << ' ' << name;
      ++want;
    }
    const Bytes zip = test::read_file(path);
    if (threads == 1)
      first = zip;
    else
      EXPECT_TRUE(zip == first) << threads << " threads give another zip";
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
    EXPECT_TRUE(test::read_file(path) == old) << threads;
  }
}

}  // namespace
}  // namespace neo::rom

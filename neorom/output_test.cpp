// SPDX-License-Identifier: MIT
#include "output.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "test_support.hpp"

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

}  // namespace
}  // namespace neo::rom

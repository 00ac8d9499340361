// SPDX-License-Identifier: MIT
#include "temporaries.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "test_support.hpp"

namespace neo {
namespace {

namespace fs = std::filesystem;

// What a signal removes: every name still in the table, folders after the
// files and folders inside them, whatever the order they were made in;
// nothing forgotten, nothing never named.
TEST(Temporaries, ASignalRemovesWhatIsStillNamedAndNothingElse) {
  const test::ScratchFolder s("temporaries");
  const fs::path outer = s.dir() / "outer", inner = outer / "inner";
  Temporary outer_name(outer.string(), true);
  fs::create_directory(outer);
  Temporary inner_name(inner.string(), true);
  fs::create_directory(inner);
  Temporary files[3];
  for (int i = 0; i < 3; ++i) {
    const fs::path file = inner / std::to_string(i);
    files[i] = Temporary(file.string(), false);
    std::ofstream(file) << i;
  }
  files[1].forget();                            // renamed, say: it stays
  Temporary moved = std::move(files[2]);        // still named once moved
  std::ofstream(s.dir() / "mine") << "keep";     // never named
  Temporary gone((s.dir() / "never-made").string(), false);
  remove_temporaries();
  EXPECT_FALSE(fs::exists(inner / "0"));
  EXPECT_FALSE(fs::exists(inner / "2"));
  EXPECT_TRUE(fs::exists(inner / "1"));
  // The folders hold a forgotten file: they stay, as rmdir leaves them.
  EXPECT_TRUE(fs::is_directory(inner));
  EXPECT_TRUE(fs::exists(s.dir() / "mine"));
  fs::remove(inner / "1");
  Temporary again(inner.string(), true);
  Temporary again_outer(outer.string(), true);
  remove_temporaries();
  EXPECT_FALSE(fs::exists(outer));
}

TEST(Temporaries, ForgettingFreesTheSlot) {
  // Many more names over a run than the table holds at once.
  for (int i = 0; i < 5000; ++i) EXPECT_NO_THROW(Temporary(std::to_string(i), false)) << i;
}

}  // namespace
}  // namespace neo

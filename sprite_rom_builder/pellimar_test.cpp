#include "pellimar.hpp"

#include <gtest/gtest.h>

#include <string>

#include "test_support.hpp"

namespace neo::pellimar {
namespace {

bool failing_startup() { return false; }

TEST(Pellimar, FailedStartupPrintsOnlyTheFatalLine) {
  for (int argc : {1, 2}) {
    test::ConsoleFiles files;
    test::Argv argv({"pellimar", "does-not-matter.swp"});
    EXPECT_EQ(run(argc, argv.argv(), files.console(), failing_startup), 1);
    EXPECT_EQ(files.err(), "Fatal Error: MFC initialization failed\n");
    EXPECT_EQ(files.out(), "");
  }
}

TEST(Pellimar, NormalStartupSucceeds) { EXPECT_TRUE(start_program()); }

}  // namespace
}  // namespace neo::pellimar

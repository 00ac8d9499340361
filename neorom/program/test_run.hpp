// SPDX-License-Identifier: MIT
// neorom run as a user runs it, for the tests: its status and what it printed.
#pragma once
#include <string>
#include <vector>

#include "program/cli.hpp"
#include "test_support.hpp"

namespace neo::rom::test_run {

struct Ran {
  int status;
  std::string out, err;
};

inline Ran neorom(std::vector<std::string> args) {
  args.insert(args.begin(), "neorom");
  test::Argv argv(args);
  test::ConsoleFiles con;
  const int status = run(argv.argc(), argv.argv(), con.console());
  return {status, con.out(), con.err()};
}

}  // namespace neo::rom::test_run

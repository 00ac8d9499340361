// SPDX-License-Identifier: MIT
#pragma once
#include "program/commands.hpp"
#include "console.hpp"

namespace neo::rom {

// What a command line asks for.
struct Request {
  enum class What { help, version, build, verify, identify, dat };
  What what = What::help;
  BuildRequest build;    // for What::build
  VerifyRequest verify;  // for What::verify
  IdentifyRequest identify;  // for What::identify
  DatRequest dat;            // for What::dat
};

// Reads a command line; a wrong one throws a usage ProgramError.
Request read_command_line(int argc, char** argv);

// The whole program: options, the command, the report. Returns the status.
int run(int argc, char** argv, const Console& con);

}  // namespace neo::rom

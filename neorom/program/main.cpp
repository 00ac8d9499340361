// SPDX-License-Identifier: MIT
#include "base/exit_status.hpp"
#include "program/cli.hpp"
#include "tool_frame.hpp"

// Hands run and the error status kError to the shared tool frame.
int main(int argc, char** argv) { return neo::tool_main(argc, argv, neo::rom::run, neo::rom::kError); }

// SPDX-License-Identifier: MIT
#include "cli.hpp"
#include "tool_frame.hpp"

// Hands the arguments and neorom's run to the shared tool frame and returns its exit code.
int main(int argc, char** argv) { return neo::tool_main(argc, argv, neo::rom::run); }

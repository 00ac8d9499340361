// SPDX-License-Identifier: MIT
#include "tool_frame.hpp"
#include "vendrel.hpp"

// Hands the arguments and vendrel's run to the shared tool frame.
int main(int argc, char** argv) { return neo::tool_main(argc, argv, neo::vendrel::run); }

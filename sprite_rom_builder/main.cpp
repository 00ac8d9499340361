// SPDX-License-Identifier: MIT
#include "pellimar.hpp"
#include "tool_frame.hpp"

// Hands the arguments and pellimar's run to the shared tool frame.
int main(int argc, char** argv) {
  return neo::tool_main(argc, argv, neo::pellimar::run);
}

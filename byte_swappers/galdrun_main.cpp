// SPDX-License-Identifier: MIT
#include "block_tool.hpp"

int main(int argc, char** argv) {
  return neo::tool_main(argc, argv, [](int count, char** args, const neo::Console& con) {
    return neo::swaps::run_block_tool(neo::swaps::kGaldrun, count, args, con);
  });
}

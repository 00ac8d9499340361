// SPDX-License-Identifier: MIT
#include "pellimar.hpp"
#include "tool_frame.hpp"

int main(int argc, char** argv) {
  return neo::tool_main(argc, argv, [](int count, char** args, const neo::Console& con) {
    return neo::pellimar::run(count, args, con, neo::pellimar::start_program);
  });
}

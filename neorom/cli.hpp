// SPDX-License-Identifier: MIT
#pragma once
#include "console.hpp"

namespace neo::rom {

// The whole program: options, the command, the report. Returns the status.
int run(int argc, char** argv, const Console& con);

}  // namespace neo::rom

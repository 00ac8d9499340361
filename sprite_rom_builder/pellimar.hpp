// SPDX-License-Identifier: MIT
#pragma once
#include "console.hpp"

namespace neo::pellimar {

// The whole run: loading and converting the tile file, then the split
// dialogue on `con`. Returns the exit status.
int run(int argc, char** argv, const Console& con);

}  // namespace neo::pellimar

// SPDX-License-Identifier: MIT
#include "tileview.hpp"
#include "tool_frame.hpp"

// run is the tool's whole body; tool_main receives it with the raw arguments.
int main(int argc, char** argv) { return neo::tool_main(argc, argv, neo::tileview::run); }

// SPDX-License-Identifier: MIT
// The texts of vendrel; the frame's own are in common/frame_texts.hpp.
// Every placeholder is %s (see printed.hpp).
#pragma once
#include "frame_texts.hpp"

namespace neo::msg {

inline constexpr const char* kVendrelUsage =
    "usage: vendrel [Target file] [Out file] [Start addr(HEX)] [Cut size(HEX)]\n";
inline constexpr const char* kVendrelExample =
    " (vendrel mslugx_game_m68k 250-p2.bin 100000 400000)\n";
inline constexpr const char* kStartLine = "Start  addr : %s(%s) bytes.\n";
inline constexpr const char* kCutSizeLine = "Cuttingsize : %s(%s) bytes.\n";

}  // namespace neo::msg

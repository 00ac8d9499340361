// SPDX-License-Identifier: MIT
// The texts the frame (tool_frame.cpp) prints for galdrun, ostrim, pellimar
// and vendrel alike. Each tool's own texts live in its folder. Formats take
// their numbers already turned into text (see printed.hpp), so every
// placeholder is %s.
#pragma once

namespace neo::msg {

inline constexpr const char* kInputLine = "Input  file : %s\n";
inline constexpr const char* kOutputLine = "Output file : %s\n";
inline constexpr const char* kNotFound = "File %s not found.\n";
inline constexpr const char* kCreateError = "File %s create error.\n";
inline constexpr const char* kDone = "Done.\n";
inline constexpr const char* kReadError = "File %s read error.\n";
inline constexpr const char* kWriteError = "File %s write error.\n";
inline constexpr const char* kIsInputFile = "File %s is the input file.\n";
inline constexpr const char* kNoBuffer = "File %s not written: out of memory.\n";

}  // namespace neo::msg

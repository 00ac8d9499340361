// SPDX-License-Identifier: MIT
// A file name as the programs take it, made a path. Names are UTF-8, on
// Windows too (each program's manifest sets that code page), but a path
// made from a plain char string is read there in the C library's own code
// page, which knows no UTF-8; from a char8_t string it is read as UTF-8,
// and on POSIX it is taken as it is.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace neo {

inline std::filesystem::path file_path(std::string_view name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

// A path as UTF-8 text again, for the narrow functions and the messages.
inline std::string path_text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace neo

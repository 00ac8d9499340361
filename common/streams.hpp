// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdio>

namespace neo {

// The step in which the programs read, transform and write large files:
// 1 MiB, a whole number of every block the transforms take (4 and 32
// bytes, 128-byte tiles).
inline constexpr std::size_t kStep = std::size_t{1} << 20;

// Reads until `size` bytes arrived, the end of the file or an error;
// returns how many arrived. ferror() tells an error from the end.
std::size_t read_up_to(std::FILE* stream, void* data, std::size_t size);

// Writes all `size` bytes; false on any failure.
bool write_all(std::FILE* stream, const void* data, std::size_t size);

}  // namespace neo

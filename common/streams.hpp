// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdio>

namespace neo {

// Reads until `size` bytes arrived, the end of the file or an error;
// returns how many arrived. ferror() tells an error from the end.
std::size_t read_up_to(std::FILE* stream, void* data, std::size_t size);

// Writes all `size` bytes; false on any failure.
bool write_all(std::FILE* stream, const void* data, std::size_t size);

}  // namespace neo

// SPDX-License-Identifier: MIT
#include "streams.hpp"

namespace neo {

std::size_t read_up_to(std::FILE* stream, void* data, std::size_t size) {
  auto* bytes = static_cast<unsigned char*>(data);
  std::size_t got = 0;
  while (got < size) {
    // fread may stop short, for a pipe or a terminal say, so the loop keeps asking until the
    // buffer is full.
    const std::size_t n = std::fread(bytes + got, 1, size - got, stream);
    // Zero means the end of the file or an error; the caller tells them apart with ferror().
    if (n == 0) break;
    got += n;
  }
  return got;
}

bool write_all(std::FILE* stream, const void* data, std::size_t size) {
  // An empty write succeeds without calling fwrite at all.
  return size == 0 || std::fwrite(data, 1, size, stream) == size;
}

}  // namespace neo

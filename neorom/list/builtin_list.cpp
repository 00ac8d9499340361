// SPDX-License-Identifier: MIT
#include "list/builtin_list.hpp"

#include <zlib.h>

#include <new>
#include <stdexcept>
#include <string>

#include "mame_neogeo.inc"

namespace neo::rom {

namespace {

std::string inflated() {
  std::string text(static_cast<std::size_t>(kMameNeogeoGz_size), '\0');
  z_stream z{};
  // 16 + window bits: a gzip stream, as CMake writes it.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();
  z.next_in = const_cast<Bytef*>(kMameNeogeoGz);
  z.avail_in = static_cast<uInt>(sizeof kMameNeogeoGz);
  z.next_out = reinterpret_cast<Bytef*>(text.data());
  z.avail_out = static_cast<uInt>(text.size());
  const int status = inflate(&z, Z_FINISH);
  const bool whole = status == Z_STREAM_END && z.avail_out == 0;
  inflateEnd(&z);
  // Built from our own data: anything else is a broken build.
  if (!whole) throw std::logic_error("the built-in list does not inflate");
  return text;
}

}  // namespace

std::string_view builtin_list() {
  static const std::string text = inflated();
  return text;
}

}  // namespace neo::rom

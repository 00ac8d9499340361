// SPDX-License-Identifier: MIT
// Zips for the tests, and the ones libzip would never write: two entries
// of one name, an entry that declares more than it holds.
#pragma once
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "test_support.hpp"

namespace neo::test {

// A zip of the entries, each deflated; a name ending in '/' is a folder.
inline bool make_zip(const std::string& path, const std::vector<std::pair<std::string, Bytes>>& entries) {
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
  if (archive == nullptr) return false;
  bool ok = true;
  for (const auto& [name, bytes] : entries) {
    if (name.back() == '/') {
      ok = ok && zip_dir_add(archive, name.c_str(), 0) >= 0;
      continue;
    }
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    const zip_int64_t i = source == nullptr ? -1 : zip_file_add(archive, name.c_str(), source, 0);
    ok = ok && i >= 0 && zip_set_file_compression(archive, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 9) == 0;
  }
  if (!ok) zip_discard(archive);
  return ok && zip_close(archive) == 0;
}

// Each record of the entry `name`, local header and central one: `at`
// is where the record's uncompressed size lies.
template <class Visit>
bool each_record(Bytes& zip, std::string_view name, Visit visit) {
  struct Kind {
    std::uint8_t third, fourth;
    std::size_t size_at, name_length_at, name_at;
  };
  bool found = false;
  for (const Kind k : {Kind{3, 4, 22, 26, 30}, Kind{1, 2, 24, 28, 46}})
    for (std::size_t i = 0; i + k.name_at <= zip.size(); ++i) {
      if (zip[i] != 'P' || zip[i + 1] != 'K' || zip[i + 2] != k.third || zip[i + 3] != k.fourth) continue;
      const std::size_t length = zip[i + k.name_length_at] | (zip[i + k.name_length_at + 1] << 8);
      if (length != name.size() || i + k.name_at + length > zip.size() ||
          !std::equal(name.begin(), name.end(), zip.begin() + static_cast<std::ptrdiff_t>(i + k.name_at)))
        continue;
      visit(i + k.size_at, i + k.name_at);
      found = true;
    }
  return found;
}

// Renames the entry `from` as `to`, of the same length, in both its records.
inline bool rename_entry(const std::string& path, std::string_view from, std::string_view to) {
  Bytes zip = read_file(path);
  const bool found = each_record(zip, from, [&](std::size_t, std::size_t name_at) {
    std::copy(to.begin(), to.end(), zip.begin() + static_cast<std::ptrdiff_t>(name_at));
  });
  return found && from.size() == to.size() && write_file(path, zip);
}

// Makes the entry `name` declare `size` bytes, whatever it holds.
inline bool declare_size(const std::string& path, std::string_view name, std::uint32_t size) {
  Bytes zip = read_file(path);
  const bool found = each_record(zip, name, [&](std::size_t size_at, std::size_t) {
    for (std::size_t k = 0; k < 4; ++k) zip[size_at + k] = static_cast<std::uint8_t>(size >> (8 * k));
  });
  return found && write_file(path, zip);
}

}  // namespace neo::test

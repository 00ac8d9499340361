// SPDX-License-Identifier: MIT
// The files a port gives, named on the command line, found in a folder or
// held in a zip such as an APK or OBB package. Nothing is unpacked to disk,
// and no name read from a package ever becomes a path.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.hpp"

namespace neo::rom {

struct Input {
  std::string label;  // as the report names it: the path, or PACKAGE:ENTRY
  std::string path;   // the file, or the package that holds it
  std::string entry;  // the name inside the package; empty for a file
  std::uint64_t size = 0;
};

// Past this many files a folder or package is no port's. Its contents are
// refused, not cut short: a set may need the files left out.
inline constexpr std::size_t kMostInputs = 10000;

// Every file under the paths: a file, a folder (walked), or a zip package
// (its entries). Throws SourceError for a path that is not there, a
// package that does not open, or more than kMostInputs files.
std::vector<Input> gather_inputs(const std::vector<std::string>& paths);

// The input's bytes, at most `limit` of them: a larger one is refused
// before anything is read or inflated. Throws SourceError.
std::vector<std::uint8_t> read_input(const Input& input, std::uint64_t limit);

// One entry of a package, read in order, exactly as large as the package
// declares: libzip stops there and checks the CRC32 on the read past the
// end, so nothing is inflated past the declared size. Throws SourceError,
// naming the entry by `label`.
class PackageEntry {
 public:
  PackageEntry(const std::string& package, const std::string& entry, std::string label);
  PackageEntry(const PackageEntry&) = delete;
  PackageEntry& operator=(const PackageEntry&) = delete;
  ~PackageEntry();

  std::uint64_t size() const { return size_; }
  // The next out.size() bytes.
  void read(std::span<std::uint8_t> out);
  // After the last byte: the entry ends there and its CRC32 is right.
  void finish();

 private:
  struct Open;
  std::unique_ptr<Open> open_;
  std::string label_;
  std::uint64_t size_ = 0;
};

// A name as it may be printed: control characters shown as '?'.
std::string printable(std::string_view name);

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
// The files a port gives, named on the command line, found in a folder or
// held in a zip such as an APK or OBB package. Nothing is unpacked to disk,
// and no name read from a package ever becomes a path.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/errors.hpp"
#include "containers/container.hpp"

namespace neo::rom {

struct Input {
  std::string label;  // as the report names it: the path, or PACKAGE:ENTRY
  std::string path;   // the file, or the package that holds it
  std::string entry;  // the name inside the package; empty for a file
  std::uint64_t size = 0;
  std::uint64_t index = 0;  // the entry's number in the package: two may share a name
  bool package = false;     // an entry that is itself a zip package, not read
};

// The container's entry as an input, named as gather_inputs names it.
Input input_of(const Container& files, const Entry& entry);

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

}  // namespace neo::rom

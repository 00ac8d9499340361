// SPDX-License-Identifier: MIT
// The zip reader on hostile bytes: every entry listed is found again as
// itself and read through the Container interface to its end or to a
// ContainerError, never a crash, a hang or an allocation the bytes ask for.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "containers/container.hpp"
#include "containers/inputs.hpp"

namespace {

using neo::rom::ContainerError;
using neo::rom::Entry;

// As far as an entry is read: past it, a lying size costs only time.
constexpr std::uint64_t kMostRead = std::uint64_t{1} << 20;

void read_entry(neo::rom::Container& zip, const Entry& entry) {
  std::uint8_t piece[4096];
  const auto reader = zip.open(entry);
  std::uint64_t left = std::min(entry.size, kMostRead);
  while (left > 0) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof piece));
    const std::size_t n = reader->read_some(std::span(piece, want));
    if (n == 0 || n > want) break;
    left -= n;
  }
  if (left == 0 && entry.size <= kMostRead) reader->finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Entry> entries;
  std::unique_ptr<neo::rom::Container> zip;
  try {
    zip = neo::rom::open_zip_bytes({data, size}, "fuzz");
    zip->list(neo::rom::kMostInputs, [&](const Entry& e) { entries.push_back(e); });
  } catch (const ContainerError&) {
    return 0;
  }
  for (const Entry& entry : entries) {
    const auto again = zip->find(entry.name, entry.index);
    if (!again || again->index != entry.index || again->size != entry.size) std::abort();
    try {
      read_entry(*zip, entry);
    } catch (const ContainerError&) {
    }
  }
  return 0;
}

// SPDX-License-Identifier: MIT
// The ROM files to check: a folder, or a zip archive.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/errors.hpp"

namespace neo::rom {

class RomStore {
 public:
  virtual ~RomStore() = default;
  // The size of the file of that name, if there is one.
  virtual std::optional<std::uint64_t> size_of(const std::string& name) = 0;
  // Hands its bytes to `sink` in pieces. Throws StoreError when they cannot be read.
  virtual void read(const std::string& name,
                    const std::function<void(const std::uint8_t*, std::size_t)>& sink) = 0;
};

// A zip when `path` is a file, else a folder. Throws StoreError.
std::unique_ptr<RomStore> open_store(const std::string& path);

}  // namespace neo::rom

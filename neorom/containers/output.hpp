// SPDX-License-Identifier: MIT
// Where built ROMs go: a folder, or a zip when the name ends in ".zip",
// both written through one interface. Every ROM is first written under a
// temporary name and only takes its final name once the whole set has been
// written, so a failed run leaves nothing behind and never a half-written
// file under a ROM's name (see staging.hpp). For a zip, each ROM is
// deflated as it is written, in pieces on worker threads, and commit()
// joins them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "base/errors.hpp"

namespace neo::rom {

bool is_zip_name(const std::string& path);

// Throws OutputError. Without commit(), its destructor removes everything
// the run made.
class RomSink {
 public:
  virtual ~RomSink() = default;

  // The file a ROM will have when the set is committed (for a zip, the zip).
  virtual std::filesystem::path final_path(const std::string& rom_name) const = 0;

  // Starts (or starts again: the last try is kept) a ROM.
  virtual void begin(const std::string& rom_name) = 0;
  virtual void write(const std::uint8_t* data, std::size_t size) = 0;
  // Ends the ROM begun last; `crc` is the CRC32 of its bytes, which the
  // caller has computed already: a zip records it as it is.
  virtual void end(std::uint32_t crc) = 0;

  // Gives every ROM written its final name, or writes and renames the zip.
  virtual void commit() = 0;
};

// A zip when `path` ends in ".zip", else a folder; either is made with its
// missing parents. `threads`: how many pieces of a zip's ROMs are deflated
// at once (0: one a core, up to 4); the zip is the same whatever the number.
std::unique_ptr<RomSink> open_sink(const std::string& path, unsigned threads = 0);

}  // namespace neo::rom

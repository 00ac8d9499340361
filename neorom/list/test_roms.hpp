// SPDX-License-Identifier: MIT
// What neorom's tests share: a list entry whose checksums are those of
// the bytes given, as a real dump's would be.
#pragma once
#include <optional>
#include <string>

#include "base/checksums.hpp"
#include "list/rom_list.hpp"
#include "test_support.hpp"

namespace neo::rom::test_roms {

inline RomEntry entry(const std::string& name, const test::Bytes& bytes, const std::string& region,
                      std::optional<std::uint64_t> offset) {
  const Digest d = digest_of(bytes.data(), bytes.size());
  RomEntry rom;
  rom.name = name;
  rom.size = bytes.size();
  rom.crc = d.crc;
  rom.sha1 = d.sha1;
  rom.region = region;
  rom.offset = offset;
  return rom;
}

}  // namespace neo::rom::test_roms

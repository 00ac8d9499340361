// SPDX-License-Identifier: MIT
// A port's file loaded as the bytes that the ROMs of its region are cut
// from: the planar image for sprite tiles, the S ROM order for fix tiles,
// the file itself for the rest. The transforms are the four tools' own.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform.hpp"

namespace neo::rom {

enum class SourceKind { sprites, fix, plain };

// The slips a source may carry; each can be undone on the loaded bytes.
enum class Slip { none, nibbles, words, nibbles_words };

// A source as the command line gives it.
struct SourceOption {
  std::string region;  // as given: sprites, fixed, maincpu, or a --region name
  std::string path;
  SourceKind kind = SourceKind::plain;
};

// A source that cannot be used: unreadable, a folder, or too big for memory.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a ROM lies in a source: every stride-th byte of the view from `first`.
struct Cut {
  std::uint64_t first = 0;
  std::uint64_t size = 0;
};

class Source {
 public:
  // Loads and transforms the file. Throws SourceError.
  explicit Source(const SourceOption& option);
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  const SourceOption& option() const { return option_; }
  // The length of the view: the image, the S ROM order or the file.
  std::uint64_t size() const { return size_; }
  // C ROMs take every second image byte; everything else is a plain range.
  unsigned stride() const { return option_.kind == SourceKind::sprites ? 2 : 1; }

  // Every cut of `size` bytes that lies wholly inside the view.
  bool fits(const Cut& cut) const;
  // The slips worth trying on this kind of source, `none` first.
  std::vector<Slip> slips() const;
  // Puts the view in the state it would have if the file carried `slip`.
  void set_slip(Slip slip);

  // The cut's bytes, in place: a cut of a view is one run in memory.
  std::span<const std::uint8_t> bytes(const Cut& cut) const;
  // The CRC32 of a cut alone: cheap enough to try every candidate offset.
  std::uint32_t crc_of(const Cut& cut) const;

 private:
  void toggle(Slip slip);

  SourceOption option_;
  std::unique_ptr<platform::ZeroedBuffer> raw_;
  std::vector<std::uint8_t> fix_view_;
  std::uint8_t* view_ = nullptr;  // the view of a fix or plain source
  // The image of a sprite source, split by parity as a C ROM takes it:
  // byte 2i in even_, 2i + 1 in odd_.
  std::unique_ptr<platform::ZeroedBuffer> even_;
  std::unique_ptr<platform::ZeroedBuffer> odd_;
  std::uint64_t size_ = 0;
  Slip slip_ = Slip::none;
};

// The file `path` must open for reading and not be a folder. Throws SourceError.
void check_readable(const std::string& path);

// True when a region named in the list is the region the user named:
// the same, or the same behind a slot prefix (cslot1:sprites for sprites).
bool region_matches(const std::string& listed, const std::string& given);

}  // namespace neo::rom

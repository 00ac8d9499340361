// SPDX-License-Identifier: MIT
// A port's file loaded as the bytes that the ROMs of its region are cut
// from: the planar image for sprite tiles, the S ROM order for fix tiles,
// the file itself for the rest. The transforms are the four tools' own.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "containers/inputs.hpp"
#include "cuts/plan.hpp"
#include "platform.hpp"
#include "base/errors.hpp"

namespace neo::rom {

enum class SourceKind { sprites, fix, plain };

// A source as the command line gives it.
struct SourceOption {
  std::string region;  // as given: sprites, fixed, maincpu, or a --region name
  std::string path;
  SourceKind kind = SourceKind::plain;
  // A sprite image kept whole, not split by parity: for a set whose sprites
  // are encrypted across the whole region.
  bool whole_image = false;
  // A file inside a zip package: `path` names it for the report, `package`
  // is the zip and `entry` the name inside.
  std::string package{};
  std::string entry{};
  std::uint64_t index = 0;  // the entry's number in the package
  // A file that is this ROM as it stands.
  std::string rom{};
  // The region laid out from files of its ROMs, each a part with `rom` set.
  std::vector<SourceOption> parts{};
};

class Source : public View {
 public:
  // Loads and transforms the file, refused unread when it holds more than
  // `limit` bytes. Throws SourceError.
  explicit Source(const SourceOption& option, std::uint64_t limit = UINT64_MAX);
  // The same over a file's bytes held in memory.
  Source(const SourceOption& option, std::span<const std::uint8_t> file);
  // The same over a file of `length` bytes that `read` hands over in order,
  // a step at a time: bytes [at, at + out.size()) into out. Throws SourceError.
  using Reader = std::function<void(std::uint64_t at, std::span<std::uint8_t> out)>;
  Source(const SourceOption& option, std::uint64_t length, const Reader& read);
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  // A source whose view is these bytes as they stand: a region made of ROM
  // files (a sprite image whole).
  static std::unique_ptr<Source> of_view(SourceOption option, std::vector<std::uint8_t> view);

  const SourceOption& option() const { return option_; }
  SourceKind kind() const { return option_.kind; }
  // The length of the view: the image, the S ROM order or the file.
  std::uint64_t size() const override { return size_; }

  // A C ROM's bytes are one run of one parity's share of the image.
  std::optional<std::span<const std::uint8_t>> run(const Piece& piece) const override;
  void gather(const Piece& piece, std::uint64_t from, std::span<std::uint8_t> out) const override;

  // The view as one run to change in place; none for a sprite image split
  // by parity.
  std::optional<std::span<std::uint8_t>> bytes();
  // Replaces the view with other bytes, of any length.
  void replace(std::vector<std::uint8_t> view);

 private:
  Source() = default;
  bool split() const { return option_.kind == SourceKind::sprites && !option_.whole_image; }
  std::unique_ptr<platform::ZeroedBuffer> buffer(std::size_t n) const;
  void adopt(std::span<std::uint8_t> file);
  // The sprite image of a tile file of `bytes`, whole or split by parity:
  // its length, whole 4-byte groups.
  std::size_t make_image(std::size_t bytes);

  SourceOption option_;
  std::unique_ptr<platform::ZeroedBuffer> raw_;
  std::vector<std::uint8_t> fix_view_;
  std::vector<std::uint8_t> replaced_;
  std::uint8_t* view_ = nullptr;  // the view of a fix or plain source, or a whole image
  // The image of a sprite source, split by parity as a C ROM takes it:
  // byte 2i in even_, 2i + 1 in odd_.
  std::unique_ptr<platform::ZeroedBuffer> even_;
  std::unique_ptr<platform::ZeroedBuffer> odd_;
  std::uint64_t size_ = 0;
};

// The file `path` must be a regular file that opens for reading: a pipe or
// a device is refused unopened. Throws SourceError.
void check_readable(const std::string& path);

// The file of a source given by name must hold at most `limit` bytes.
// Throws SourceError.
void check_size(const SourceOption& option, std::uint64_t limit);

// The checksums of files already read whole, by digest_key, so that no
// file is read again only to be hashed.
using DigestKey = std::tuple<std::string, std::string, std::uint64_t>;
using KnownDigests = std::map<DigestKey, Digest>;
DigestKey digest_key(const Input& input);
DigestKey digest_key(const SourceOption& option);

// The input as a source of `region`.
SourceOption source_of(const Input& input, const std::string& region, SourceKind kind);

// The source, from its file or from its package; one of more than `limit`
// bytes is refused before anything is read or inflated. Throws SourceError.
std::unique_ptr<Source> load_source(const SourceOption& option, std::uint64_t limit);

// True when a region named in the list is the region the user named:
// the same, or the same behind a slot prefix (cslot1:sprites for sprites).
bool region_matches(const std::string& listed, const std::string& given);

// The region's name without a slot prefix: "sprites" for "cslot1:sprites".
std::string bare_region(const std::string& listed);

}  // namespace neo::rom

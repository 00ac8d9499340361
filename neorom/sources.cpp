// SPDX-License-Identifier: MIT
#include "sources.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

#include "checksums.hpp"
#include "console.hpp"
#include "neorom_texts.hpp"
#include "slips.hpp"
#include "streams.hpp"
#include "swaps.hpp"
#include "printed.hpp"
#include "read_pieces.hpp"
#include "tile_planes.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// Sprite files are read 1 MiB at a time, keeping each piece in the cache while it is converted.
constexpr std::size_t kChunk = std::size_t{1} << 20;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Errno is saved before the filesystem call, which may change it.
File open_source(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) {
    const int saved = errno;
    // Windows opens no folder at all (EACCES): say what it is there too.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw SourceError(fill(txt::kSourceIsFolder, {path}));
    throw SourceError(fill(txt::kSourceUnreadable, {path, std::strerror(saved)}));
  }
  // An open that succeeds may still be a folder, and it is refused the same way.
  if (platform::is_directory(file.get())) throw SourceError(fill(txt::kSourceIsFolder, {path}));
  return file;
}

// Nibbles_words holds both parts, and none holds neither. Set_slip toggles only the parts whose
// state differs.
bool has(Slip slip, Slip part) {
  if (part == Slip::nibbles) return slip == Slip::nibbles || slip == Slip::nibbles_words;
  if (part == Slip::words) return slip == Slip::words || slip == Slip::nibbles_words;
  return false;
}

}  // namespace

// Opens and closes the file at once. The only effect is a SourceError when it cannot be read or is
// a folder.
void check_readable(const std::string& path) { open_source(path); }

// An exact match, or listed as prefix:given where the prefix has "slot" followed by at least one
// digit up to the colon. "cslot1:maincpu" matches "maincpu", but "cslot:maincpu" does not, since
// all_of is true on an empty range, hence the length test.
bool region_matches(const std::string& listed, const std::string& given) {
  if (listed == given) return true;
  const std::size_t colon = listed.find(':');
  if (colon == std::string::npos || listed.compare(colon + 1, std::string::npos, given) != 0)
    return false;
  // Only a slot may stand in front: "cslot1", not "ymsnd" before "adpcma".
  const std::string prefix = listed.substr(0, colon);
  const std::size_t slot = prefix.find("slot");
  if (slot == std::string::npos || slot + 4 == prefix.size()) return false;
  return std::all_of(prefix.begin() + static_cast<std::ptrdiff_t>(slot + 4), prefix.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

Source::Source(const SourceOption& option) : option_(option) {
  File file = open_source(option.path);
  const auto length = platform::measure(file.get());
  if (!length) throw SourceError(fill(txt::kSourceUnreadable, {option.path, "not a regular file"}));
  // Sizes past half the address space are refused before any buffer is made.
  if (*length > SIZE_MAX / 2) throw SourceError(fill(txt::kSourceTooLarge, {option.path}));
  const auto bytes = static_cast<std::size_t>(*length);
  auto read = [&](std::uint8_t* to, std::size_t n) {
    if (read_up_to(file.get(), to, n) != n || std::ferror(file.get()))
      throw SourceError(fill(txt::kSourceUnreadable, {option.path, "read error"}));
  };
  auto buffer = [&](std::size_t n) {
    auto b = std::make_unique<platform::ZeroedBuffer>(n);
    if (!b->ok()) throw SourceError(fill(txt::kSourceTooLarge, {option.path}));
    return b;
  };

  if (option.kind == SourceKind::sprites) {
    // As galdrun then pellimar, whole 4-byte groups, a piece at a time
    // while it is in the cache, into the image split by parity.
    size_ = bytes / swaps::kGroupBytes * swaps::kGroupBytes;
    const auto image = static_cast<std::size_t>(size_);
    even_ = buffer((image + 1) / 2);
    odd_ = buffer(image / 2);
    const ReadPieces loaded =
        read_pieces(file.get(), image, kChunk, [&](std::uint8_t* piece, std::uint64_t at, std::size_t n) {
          // Each piece has its nibbles reversed in place and is then split into the two parity
          // halves at offset at / 2.
          swaps::reverse_nibbles(piece, piece, n / swaps::kGroupBytes);
          sprites::to_planar_split(piece, n, even_->data() + at / 2, odd_->data() + at / 2);
        });
    if (loaded == ReadPieces::no_memory) throw SourceError(fill(txt::kSourceTooLarge, {option.path}));
    if (loaded == ReadPieces::read_error)
      throw SourceError(fill(txt::kSourceUnreadable, {option.path, "read error"}));
    return;
  }
  raw_ = buffer(bytes);
  read(raw_->data(), bytes);
  std::uint8_t* data = raw_->data();
  if (option.kind == SourceKind::fix) {
    // Size is cut to whole tiles. Raw_ is kept beside the reordered view so toggle can swap raw
    // words and rebuild the view.
    const std::size_t tiles = bytes / swaps::kFixTileBytes;
    size_ = tiles * swaps::kFixTileBytes;
    fix_view_.resize(static_cast<std::size_t>(size_));
    swaps::fix_tile_order(data, fix_view_.data(), tiles);
    view_ = fix_view_.data();
  } else {
    size_ = bytes;
    view_ = data;
  }
}

bool Source::fits(const Cut& cut) const {
  // An empty cut fits anywhere up to the end. Otherwise its last byte, first + stride × (size −
  // 1), must be inside, written with division so it cannot overflow. Size 10, stride 2, first 1
  // holds 5 bytes ((10−1−1)/2 = 4 ≥ 4) but not 6.
  if (cut.size == 0) return cut.first <= size_;
  return cut.first < size_ && (size_ - 1 - cut.first) / stride() >= cut.size - 1;
}

std::vector<Slip> Source::slips() const {
  if (option_.kind == SourceKind::sprites)
    return {Slip::none, Slip::nibbles, Slip::words, Slip::nibbles_words};
  return {Slip::none, Slip::words};
}

// Each transform undoes itself, so toggling a part twice restores the bytes. Sprites are
// transformed in planar form, and fix swaps raw_ then rebuilds its view.
void Source::toggle(Slip part) {
  const auto n = static_cast<std::size_t>(size_);
  switch (option_.kind) {
    case SourceKind::sprites:
      for (auto* half : {even_.get(), odd_.get()}) {
        if (part == Slip::nibbles) reverse_bits(half->data(), half->size());
        if (part == Slip::words) swap_bit_pairs(half->data(), half->size());
      }
      break;
    case SourceKind::fix:
      swap_words(raw_->data(), raw_->size());
      swaps::fix_tile_order(raw_->data(), fix_view_.data(), n / swaps::kFixTileBytes);
      break;
    case SourceKind::plain:
      swap_words(view_, n);
      break;
  }
}

// Going from nibbles to words toggles both parts; going from nibbles_words to words toggles only
// nibbles.
void Source::set_slip(Slip slip) {
  for (Slip part : {Slip::nibbles, Slip::words})
    if (has(slip, part) != has(slip_, part)) toggle(part);
  slip_ = slip;
}

std::span<const std::uint8_t> Source::bytes(const Cut& cut) const {
  // A C ROM's bytes are one run of one parity's share of the image.
  const std::uint8_t* run = option_.kind != SourceKind::sprites ? view_ + cut.first
                            : cut.first % 2 == 0             ? even_->data() + cut.first / 2
                                                             : odd_->data() + cut.first / 2;
  return {run, static_cast<std::size_t>(cut.size)};
}

std::uint32_t Source::crc_of(const Cut& cut) const {
  const auto run = bytes(cut);
  return crc32_of(run.data(), run.size());
}

}  // namespace neo::rom

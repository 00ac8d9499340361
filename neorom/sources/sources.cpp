// SPDX-License-Identifier: MIT
#include "sources/sources.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

#include "base/checksums.hpp"
#include "base/regions.hpp"
#include "containers/container.hpp"
#include "containers/inputs.hpp"
#include "console.hpp"
#include "file_path.hpp"
#include "base/texts.hpp"
#include "streams.hpp"
#include "swaps.hpp"
#include "printed.hpp"
#include "read_pieces.hpp"
#include "tile_planes.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Builds the size refusal from the label and the size written in decimal; it never returns, so a
// caller can use it as the last step of a branch.
[[noreturn]] void too_large(const std::string& label, std::uint64_t size) {
  throw SourceError(fill(txt::kInputTooLarge, {label, decimal(size)}));
}

// Checks what kind of thing the path names before opening it, then opens it in binary mode with a
// handle that closes on every way out; each refusal is a SourceError whose text says why.
File open_source(const std::string& path) {
  // A pipe without a writer would block the open for ever, a device never end.
  std::error_code ec;
  // The error_code form throws nothing for a missing path: such a path falls through to fopen,
  // which then reports the system's own reason.
  const auto status = std::filesystem::status(file_path(path), ec);
  // Only something that exists and is neither a folder nor a regular file is refused here; a
  // folder passes on so that the steps below can name it as a folder.
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status) &&
      !std::filesystem::is_regular_file(status))
    throw SourceError(fill(txt::kSourceUnreadable, {path, "not a regular file"}));
  File file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) {
    // Saved at once, because the filesystem call below may change errno before strerror reads it.
    const int saved = errno;
    // Windows opens no folder at all (EACCES): say what it is there too.
    std::error_code error;
    if (std::filesystem::is_directory(file_path(path), error)) throw SourceError(fill(txt::kSourceIsFolder, {path}));
    throw SourceError(fill(txt::kSourceUnreadable, {path, std::strerror(saved)}));
  }
  // A folder that did open is still caught, from the open handle itself.
  if (platform::is_directory(file.get())) throw SourceError(fill(txt::kSourceIsFolder, {path}));
  return file;
}

}  // namespace

// The opened handle is dropped at once, which closes the file; only the throws matter here.
void check_readable(const std::string& path) { open_source(path); }

// A size that cannot be read (ec set) passes here; the constructor measures the opened file and
// checks the limit again. Example: a 256 MiB file against a 512 KiB limit is refused with its path
// and size.
void check_size(const SourceOption& option, std::uint64_t limit) {
  std::error_code ec;
  const std::uint64_t size = std::filesystem::file_size(file_path(option.path), ec);
  if (!ec && size > limit) too_large(option.path, size);
}

bool region_matches(const std::string& listed, const std::string& given) {
  if (listed == given) return true;
  // Only the first colon splits, so the tail may hold colons of its own, as "ymsnd:adpcma" does.
  const std::size_t colon = listed.find(':');
  if (colon == std::string::npos || listed.compare(colon + 1, std::string::npos, given) != 0)
    return false;
  // Only a slot may stand in front: "cslot1", not "ymsnd" before "adpcma".
  const std::string prefix = listed.substr(0, colon);
  const std::size_t slot = prefix.find(region::kSlot);
  // The prefix must hold the slot name with at least one character after it; only the characters
  // after the slot name are checked, and each must be a digit.
  if (slot == std::string::npos || slot + region::kSlot.size() == prefix.size()) return false;
  return std::all_of(prefix.begin() + static_cast<std::ptrdiff_t>(slot + region::kSlot.size()), prefix.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The tail is returned only when the listed name is that tail behind a slot prefix, so
// "cslot1:sprites" gives "sprites" while "ymsnd:adpcma" is returned whole.
std::string bare_region(const std::string& listed) {
  const std::size_t colon = listed.find(':');
  if (colon != std::string::npos && region_matches(listed, listed.substr(colon + 1)))
    return listed.substr(colon + 1);
  return listed;
}

// An allocation that fails is reported by ok() rather than by an exception; it becomes the
// too-large error that names the source's path.
std::unique_ptr<platform::ZeroedBuffer> Source::buffer(std::size_t n) const {
  auto b = std::make_unique<platform::ZeroedBuffer>(n);
  if (!b->ok()) throw SourceError(fill(txt::kSourceTooLarge, {option_.path}));
  return b;
}

std::size_t Source::make_image(std::size_t bytes) {
  // A tail shorter than a group is dropped: a file of 3 MiB + 2 bytes gives an image of 3 MiB.
  size_ = bytes / swaps::kGroupBytes * swaps::kGroupBytes;
  const auto image = static_cast<std::size_t>(size_);
  // A whole image gets one buffer that view_ points into. A split image gets two halves and leaves
  // view_ null, which is how bytes() and replace() tell the two forms apart.
  if (option_.whole_image) {
    raw_ = buffer(image);
    view_ = raw_->data();
  } else {
    // Because the image is a whole number of groups, its length is even, so both halves are the
    // same size.
    even_ = buffer((image + 1) / 2);
    odd_ = buffer(image / 2);
  }
  return image;
}

// The length is measured from the opened handle, so the size that is checked is the size of the
// file that is read; a length that cannot be measured is refused as not regular.
Source::Source(const SourceOption& option, std::uint64_t limit) : option_(option) {
  File file = open_source(option.path);
  const auto length = platform::measure(file.get());
  if (!length) throw SourceError(fill(txt::kSourceUnreadable, {option.path, "not a regular file"}));
  if (*length > limit) too_large(option.path, *length);
  // This bound lets the cast below to size_t lose nothing, even where size_t is narrower than 64
  // bits.
  if (*length > SIZE_MAX / 2) throw SourceError(fill(txt::kSourceTooLarge, {option.path}));
  const auto bytes = static_cast<std::size_t>(*length);

  if (option.kind == SourceKind::sprites) {
    // As galdrun then pellimar, whole 4-byte groups, a piece at a time
    // while it is in the cache, into the image split by parity (or whole).
    const std::size_t image = make_image(bytes);
    // read_pieces reads the image length in steps and passes each piece together with its offset
    // `at`. Each piece is nibble-reversed in place and then made planar; at / 2 is where the
    // piece's share starts in each half.
    const ReadPieces loaded =
        read_pieces(file.get(), image, kStep, [&](std::uint8_t* piece, std::uint64_t at, std::size_t n) {
          swaps::reverse_nibbles(piece, piece, n / swaps::kGroupBytes);
          if (!option.whole_image)
            return sprites::to_planar_split(piece, n, even_->data() + at / 2, odd_->data() + at / 2);
          // Each half lands in its own part of the image: two threads never meet.
          thread_local std::vector<std::uint8_t> halves;
          halves.resize(n);
          sprites::to_planar_split(piece, n, halves.data(), halves.data() + n / 2);
          for (std::size_t i = 0; i < n / 2; ++i) {
            view_[at + 2 * i] = halves[i];
            view_[at + 2 * i + 1] = halves[n / 2 + i];
          }
        });
    if (loaded == ReadPieces::no_memory) throw SourceError(fill(txt::kSourceTooLarge, {option.path}));
    if (loaded == ReadPieces::read_error)
      throw SourceError(fill(txt::kSourceUnreadable, {option.path, "read error"}));
    // A sprite source never calls adopt: make_image has already set size_ and the buffers.
    return;
  }
  // A short read or a stream error both count as unreadable, so a view is never built over a
  // partly filled buffer.
  raw_ = buffer(bytes);
  if (read_up_to(file.get(), raw_->data(), bytes) != bytes || std::ferror(file.get()))
    throw SourceError(fill(txt::kSourceUnreadable, {option.path, "read error"}));
  adopt({raw_->data(), bytes});
}

// The lambda holds only the span, not the bytes it points to, so the caller's bytes need to live
// only as long as construction lasts.
Source::Source(const SourceOption& option, std::span<const std::uint8_t> file)
    : Source(option, file.size(), [file](std::uint64_t at, std::span<std::uint8_t> out) {
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), out.size(), out.begin());
      }) {}

// The reader is asked for bytes in order, at 0, kStep, 2·kStep and so on; a sprite source asks
// only for the image length, so a trailing partial group is never requested.
Source::Source(const SourceOption& option, std::uint64_t length, const Reader& read) : option_(option) {
  if (length > SIZE_MAX / 2) throw SourceError(fill(txt::kSourceTooLarge, {option.path}));
  const auto bytes = static_cast<std::size_t>(length);
  if (option.kind == SourceKind::sprites) {
    const std::size_t image = make_image(bytes);
    // A step at a time, as from a file: no second copy of the whole image.
    std::vector<std::uint8_t> piece, halves;
    for (std::size_t at = 0; at < image; at += kStep) {
      // The last step is shorter: it holds whatever is left of the image.
      const std::size_t n = std::min(kStep, image - at);
      piece.resize(n);
      read(at, piece);
      swaps::reverse_nibbles(piece.data(), piece.data(), n / swaps::kGroupBytes);
      if (!option.whole_image) {
        sprites::to_planar_split(piece.data(), n, even_->data() + at / 2, odd_->data() + at / 2);
        continue;
      }
      halves.resize(n);
      sprites::to_planar_split(piece.data(), n, halves.data(), halves.data() + n / 2);
      for (std::size_t i = 0; i < n / 2; ++i) {
        view_[at + 2 * i] = halves[i];
        view_[at + 2 * i + 1] = halves[n / 2 + i];
      }
    }
    return;
  }
  raw_ = buffer(bytes);
  // A fix or plain source reads straight into its own buffer, one step at a time, then builds its
  // view over it.
  for (std::size_t at = 0; at < bytes; at += kStep) read(at, {raw_->data() + at, std::min(kStep, bytes - at)});
  adopt({raw_->data(), bytes});
}

// A fix source keeps whole tiles only and copies them into fix_view_ in S ROM order, while raw_
// keeps the file's order. A plain source's view is the file's own buffer.
void Source::adopt(std::span<std::uint8_t> file) {
  if (option_.kind == SourceKind::fix) {
    const std::size_t tiles = file.size() / swaps::kFixTileBytes;
    size_ = tiles * swaps::kFixTileBytes;
    fix_view_.resize(static_cast<std::size_t>(size_));
    swaps::fix_tile_order(file.data(), fix_view_.data(), tiles);
    view_ = fix_view_.data();
  } else {
    size_ = file.size();
    view_ = file.data();
  }
}

// The span can be written to, and changes show in every later run and gather. A split image is not
// one run in memory, so it gives none.
std::optional<std::span<std::uint8_t>> Source::bytes() {
  if (split()) return std::nullopt;
  return std::span<std::uint8_t>(view_, static_cast<std::size_t>(size_));
}

// The private default constructor is used here. Setting whole_image makes split() false even for
// sprites, so replace() accepts the bytes.
std::unique_ptr<Source> Source::of_view(SourceOption option, std::vector<std::uint8_t> view) {
  option.whole_image = true;
  std::unique_ptr<Source> source(new Source);
  source->option_ = std::move(option);
  source->replace(std::move(view));
  return source;
}

void Source::replace(std::vector<std::uint8_t> view) {
  // A split image cannot take one run of bytes; it is refused with the too-large message.
  if (split()) throw SourceError(fill(txt::kSourceTooLarge, {option_.path}));
  replaced_ = std::move(view);
  // Once view_ points into replaced_, the old buffers are freed. size_ follows the new bytes,
  // whatever their length.
  raw_.reset();
  fix_view_.clear();
  view_ = replaced_.data();
  size_ = replaced_.size();
}

// A fill has no bytes of its own. On an unsplit view, only a plain bus reads one run in memory.
std::optional<std::span<const std::uint8_t>> Source::run(const Piece& p) const {
  if (p.filled) return std::nullopt;
  const auto n = static_cast<std::size_t>(p.length);
  if (!split()) {
    if (!p.bus.plain()) return std::nullopt;
    return std::span<const std::uint8_t>(view_ + p.offset, n);
  }
  // A 16-bit byte bus reads every second image byte, which is one run inside a single parity's
  // buffer. Example: offset 0x100001 reads odd_ from index 0x80000.
  if (p.bus == kByteBus16)
    return std::span<const std::uint8_t>((p.offset % 2 == 0 ? even_ : odd_)->data() + p.offset / 2, n);
  return std::nullopt;
}

void Source::gather(const Piece& p, std::uint64_t from, std::span<std::uint8_t> out) const {
  if (!split()) return gather_from(view_, p, from, out);
  // Byte lanes of an even stride keep to one parity's share of the image.
  if (p.bus.width == 1 && p.bus.stride % 2 == 0) {
    // The offset and the stride are halved and the width becomes one byte. Example: offset 3 with
    // stride 4 becomes odd_ from 1 with stride 2.
    const Piece half{p.offset / 2, p.length, {p.bus.stride / 2, 1}, false};
    return gather_from((p.offset % 2 == 0 ? even_ : odd_)->data(), half, from, out);
  }
  // Any other bus goes one byte at a time: image position `at` is found in the buffer of its
  // parity, at index at / 2; `from` is the index within the piece of the first byte wanted.
  std::uint64_t k = from;
  for (std::uint8_t& b : out) {
    const std::uint64_t at = p.offset + p.bus.at(k);
    b = (at % 2 == 0 ? even_ : odd_)->data()[at / 2];
    ++k;
  }
}

// The key includes the index, so two entries of one package that share a name still get different
// keys.
DigestKey digest_key(const Input& input) { return {input.path, input.entry, input.index}; }

DigestKey digest_key(const SourceOption& option) {
  // The package path is used when there is one, so the key matches digest_key of the Input the
  // option came from.
  return {option.package.empty() ? option.path : option.package, option.entry, option.index};
}

SourceOption source_of(const Input& input, const std::string& region, SourceKind kind) {
  // An entry's path is the input's label, used only in reports; the package, the entry and the
  // index are what load_source opens.
  SourceOption option{region, input.entry.empty() ? input.path : input.label, kind};
  if (!input.entry.empty()) {
    option.package = input.path;
    option.entry = input.entry;
    option.index = input.index;
  }
  return option;
}

std::unique_ptr<Source> load_source(const SourceOption& option, std::uint64_t limit) {
  if (option.package.empty()) return std::make_unique<Source>(option, limit);
  // Inflated a step at a time into the source's own memory: no whole copy.
  const auto package = open_zip_package(option.package);
  const auto entry = package->open(option.entry, option.index, option.path);
  // The entry's declared size is checked before anything is inflated.
  if (entry->size() > limit) too_large(option.path, entry->size());
  // The reader ignores `at` and reads on from where it stopped, which works only because the
  // constructor asks for bytes in order.
  auto source = std::make_unique<Source>(option, entry->size(),
                                         [&](std::uint64_t, std::span<std::uint8_t> out) { entry->read(out); });
  entry->finish();
  return source;
}

}  // namespace neo::rom

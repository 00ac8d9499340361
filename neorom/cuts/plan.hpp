// SPDX-License-Identifier: MIT
// A plan says how one ROM is made of a source's view: runs of the view,
// each spread over a bus of one or more lanes, then transforms of the
// bytes. Building and checking share plans, so a ROM is made and judged
// the same way whichever command asks.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/checksums.hpp"

namespace neo::rom {

// How a piece's bytes are spread over the view: `width` bytes of the ROM,
// then a jump to `stride` bytes past the first of them. The lanes of a bus
// are its stride / width places side by side.
struct Bus {
  std::uint32_t stride = 1;
  std::uint32_t width = 1;

  constexpr std::uint32_t lanes() const { return stride / width; }
  // Where byte k of a piece lies, from the piece's first byte.
  constexpr std::uint64_t at(std::uint64_t k) const { return k / width * stride + k % width; }
  // The view bytes that all lanes of `length` bytes each take, for a length of whole units.
  constexpr std::uint64_t span(std::uint64_t length) const { return length / width * stride; }
  // One run without gaps.
  constexpr bool plain() const { return stride == width; }
  bool operator==(const Bus&) const = default;
};

// The buses of a NEOGEO cartridge: a plain load; a 16-bit bus of bytes
// (the C ROMs of a pair, a prototype's P ROMs); a 32-bit bus of bytes (a
// prototype's C ROMs); a 32-bit bus of 16-bit words (kof2003's P ROMs).
inline constexpr Bus kPlainBus{1, 1};
inline constexpr Bus kByteBus16{2, 1};
inline constexpr Bus kByteBus32{4, 1};
inline constexpr Bus kWordBus32{4, 2};

// `length` bytes of the ROM on a bus whose first byte is view[offset]. A
// filled piece takes nothing from the view: those bytes never reach the
// emulator's memory.
struct Piece {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  Bus bus{};
  bool filled = false;

  // The view bytes the piece spans: one past its last byte's offset.
  std::uint64_t end() const;
  bool operator==(const Piece&) const = default;
};

// The value of every byte that no source gives; the same on every run.
inline constexpr std::uint8_t kFillByte = 0xFF;

// Changes of the bytes after they are gathered, as bit flags.
enum Transform : unsigned {
  kNoTransform = 0,
  kSwapWords = 1,    // the two bytes of every 16-bit word exchanged
  kReverseBits = 2,  // a sprite image byte of a nibble-reversed tile file
  kSwapBitPairs = 4, // a sprite image byte of a word-swapped tile file
  kSwapFixColumns = 8,  // an S ROM of a word-swapped fix tile file
};

struct Plan {
  std::vector<Piece> pieces;
  unsigned transforms = kNoTransform;

  std::uint64_t size() const;
  bool has_filled() const;
  // One past the last view byte any piece reads.
  std::uint64_t end() const;
  bool operator==(const Plan&) const = default;
};

// The bytes a plan reads: a sprite image, an S ROM order, a program file.
class View {
 public:
  virtual ~View() = default;
  virtual std::uint64_t size() const = 0;
  // The piece as one run in memory, when it is one.
  virtual std::optional<std::span<const std::uint8_t>> run(const Piece& piece) const = 0;
  // Bytes [from, from + out.size()) of a piece that lies in the view.
  virtual void gather(const Piece& piece, std::uint64_t from, std::span<std::uint8_t> out) const = 0;
};

// True when every piece that reads the view lies wholly inside it.
bool fits(const View& view, const Plan& plan);

// Hands the ROM's bytes to `each` in order, a piece at most `step` bytes
// long, from the view where it can and through a buffer where it must.
void produce(const View& view, const Plan& plan, const PieceSink& each);

// The ROM's CRC32 alone: the cheap first look at a candidate.
std::uint32_t crc_of(const View& view, const Plan& plan);

// Both checksums, each piece of the ROM also handed to `each` (a writer).
Digest digest_of(const View& view, const Plan& plan, const PieceSink& each = {});

// A plain run of memory as a view, for tests and for bytes held whole.
class BytesView : public View {
 public:
  explicit BytesView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  std::optional<std::span<const std::uint8_t>> run(const Piece& piece) const override;
  void gather(const Piece& piece, std::uint64_t from, std::span<std::uint8_t> out) const override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// Gathers bytes of a piece from a plain run of memory; shared by the views.
void gather_from(const std::uint8_t* base, const Piece& piece, std::uint64_t from,
                 std::span<std::uint8_t> out);

// Applies the transforms to bytes that start at an even ROM offset.
void apply(unsigned transforms, std::span<std::uint8_t> bytes);

}  // namespace neo::rom

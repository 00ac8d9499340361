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

// `length` bytes of the ROM. Byte k lies at view[offset + (k / width) *
// stride + k % width]: stride 1 is a plain run, stride 2 one byte lane of
// a 16-bit bus (a C ROM of a pair), stride 4 one lane of a 32-bit bus;
// width 2 with stride 4 a word lane. A filled piece takes nothing from the
// view: those bytes never reach the emulator's memory.
struct Piece {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  std::uint32_t stride = 1;
  std::uint32_t width = 1;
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

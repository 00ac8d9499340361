// SPDX-License-Identifier: MIT
#include "cuts/plan.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cuts/transforms.hpp"
#include "streams.hpp"

namespace neo::rom {

namespace {

// A piece counts as one unbroken run only when it reads the view (not filled) and its bus has no
// gaps, so its bytes are view[offset, offset + length).
bool plain_run(const Piece& p) { return !p.filled && p.bus.plain(); }

}  // namespace

std::uint64_t Piece::end() const {
  // Filled and empty pieces read no view bytes, so their end is their offset. Otherwise the end is
  // one past the last byte's place: for kByteBus16 at offset 10 with length 4, at(3) = 6, so the
  // end is 17.
  if (filled || length == 0) return offset;
  return offset + bus.at(length - 1) + 1;
}

std::uint64_t Plan::size() const {
  std::uint64_t n = 0;
  // Filled pieces count too: their bytes are part of the ROM even though the view gives none.
  for (const Piece& p : pieces) n += p.length;
  return n;
}

std::uint64_t Plan::end() const {
  std::uint64_t last = 0;
  // The largest end, not the last piece's, because pieces need not lie in view order.
  for (const Piece& p : pieces) last = std::max(last, p.end());
  return last;
}

bool Plan::has_filled() const {
  return std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.filled; });
}

bool fits(const View& view, const Plan& plan) {
  for (const Piece& p : plan.pieces) {
    if (p.filled) continue;
    // A zero width would divide by zero in Bus::at, and a stride below the width is refused before
    // any end is taken.
    if (p.bus.width == 0 || p.bus.stride < p.bus.width) return false;
    // A piece's end cannot wrap: lengths and offsets come from a list that
    // caps them at 1 TiB.
    if (p.offset > view.size() || p.end() > view.size()) return false;
  }
  return true;
}

void gather_from(const std::uint8_t* base, const Piece& p, std::uint64_t from, std::span<std::uint8_t> out) {
  if (out.empty()) return;  // an empty span's data may be null, which memcpy may not take
  if (p.bus.plain()) {
    std::memcpy(out.data(), base + p.offset + from, out.size());
    return;
  }
  // Unit by unit, not a division a byte: C ROMs of a pair are gathered so.
  const std::uint32_t width = p.bus.width, stride = p.bus.stride;
  // Starts at the unit that holds byte `from`: for kWordBus32 and from = 3, that is unit 1, four
  // bytes in, at lane 1.
  const std::uint8_t* unit = base + p.offset + from / width * stride;
  std::uint8_t* to = out.data();
  std::size_t left = out.size();
  if (width == 1) {
    for (; left > 0; --left, unit += stride) *to++ = *unit;
    return;
  }
  // Only the first unit starts mid-unit, at from % width. With width 2, from 3 and 5 bytes, it
  // takes 1 byte, then 2, then 2.
  for (std::size_t lane = from % width; left > 0; lane = 0, unit += stride) {
    const std::size_t n = std::min<std::size_t>(width - lane, left);
    std::memcpy(to, unit + lane, n);
    to += n;
    left -= n;
  }
}

// The flags are applied in this fixed order, whatever order they were set in.
void apply(unsigned transforms, std::span<std::uint8_t> bytes) {
  if (transforms & kSwapWords) swap_words(bytes.data(), bytes.size());
  if (transforms & kReverseBits) reverse_bits(bytes.data(), bytes.size());
  if (transforms & kSwapBitPairs) swap_bit_pairs(bytes.data(), bytes.size());
  if (transforms & kSwapFixColumns) swap_fix_columns(bytes.data(), bytes.size());
}

void produce(const View& view, const Plan& plan, const PieceSink& each) {
  std::vector<std::uint8_t> buffer;
  for (const Piece& p : plan.pieces) {
    if (plan.transforms == kNoTransform && plain_run(p)) {
      // With no transforms and a run held in memory, slices of at most kStep bytes are handed out
      // straight from the view. Otherwise the code falls through to the buffer below.
      if (const auto run = view.run(p)) {
        for (std::size_t at = 0; at < run->size(); at += kStep)
          each(run->data() + at, std::min(kStep, run->size() - at));
        continue;
      }
    }
    for (std::uint64_t at = 0; at < p.length;) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kStep, p.length - at));
      buffer.resize(n);
      if (p.filled)
        std::fill(buffer.begin(), buffer.end(), kFillByte);
      else
        view.gather(p, at, std::span<std::uint8_t>(buffer));
      // Pieces and steps are of even lengths wherever words are swapped.
      if (!p.filled) apply(plan.transforms, std::span<std::uint8_t>(buffer));
      each(buffer.data(), n);
      at += n;
    }
  }
}

// Each slice extends the running CRC32, so the result is the CRC32 of the whole ROM's bytes in
// order.
std::uint32_t crc_of(const View& view, const Plan& plan) {
  std::uint32_t crc = 0;
  produce(view, plan, [&](const std::uint8_t* data, std::size_t n) { crc = crc32_of(data, n, crc); });
  return crc;
}

Digest digest_of(const View& view, const Plan& plan, const PieceSink& each) {
  // One run in memory: both checksums on two cores, as for any block.
  if (plan.pieces.size() == 1 && plan.transforms == kNoTransform && plain_run(plan.pieces[0]))
    if (const auto run = view.run(plan.pieces[0])) return rom::digest_of(run->data(), run->size(), each);
  Hasher hasher;
  // Each slice reaches the writer before it is hashed.
  produce(view, plan, [&](const std::uint8_t* data, std::size_t n) {
    if (each) each(data, n);
    hasher.update(data, n);
  });
  return hasher.finish();
}

std::optional<std::span<const std::uint8_t>> BytesView::run(const Piece& p) const {
  if (!plain_run(p)) return std::nullopt;
  return bytes_.subspan(static_cast<std::size_t>(p.offset), static_cast<std::size_t>(p.length));
}

void BytesView::gather(const Piece& p, std::uint64_t from, std::span<std::uint8_t> out) const {
  gather_from(bytes_.data(), p, from, out);
}

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "cuts/crc_index.hpp"

#include <zlib.h>

#include <numeric>

namespace neo::rom {

namespace {

// zlib takes lengths as a long, 32 bits on Windows: longer shifts go in steps.
constexpr std::uint64_t kLongestShift = std::uint64_t{1} << 30;
// Pieces smaller than this are too many to keep: such runs are read...
constexpr std::uint64_t kSmallestJoined = 1024;
// ...and the transforms repeat every 16 bytes of a ROM, so a run joined of
// pieces of a multiple of 16 has the CRC32 of the run transformed whole.
constexpr std::uint64_t kTransformPeriod = 16;

// crc32_combine_gen precomputes the operator for a given second length once, so crc32_combine_op
// can reuse it for many joins of that length.
uLong shift_op(std::uint64_t length) { return crc32_combine_gen(static_cast<z_off_t>(length)); }

// Gives crc(A followed by B) = shift(crc A) xor crc B, where `op` was made for B's length. Because
// xor undoes itself, the same call also recovers crc B from crc A and crc(A B).
std::uint32_t joined(std::uint32_t first, std::uint32_t second, uLong op) {
  return static_cast<std::uint32_t>(crc32_combine_op(first, second, op));
}

}  // namespace

std::uint64_t search_budget(std::uint64_t view_size) {
  constexpr std::uint64_t kBase = std::uint64_t{1} << 30;
  constexpr std::uint64_t kPasses = 16;
  // For example, a 1 MiB view gives 1073741824 + 16777216 = 1090519040 units.
  return kBase + kPasses * view_size;
}

bool CrcIndex::spend(std::uint64_t units) {
  // A cost equal to what is left also fails. The budget is then zeroed, so every later spend fails
  // too.
  if (units >= left_) {
    left_ = 0;
    return false;
  }
  left_ -= units;
  return true;
}

std::uint32_t crc_shift(std::uint32_t crc, std::uint64_t length) {
  // For example, 2^31+5 is taken as two steps of 2^30 and a last step of 5. The result is
  // crc32_combine with a zero second CRC.
  for (; length > kLongestShift; length -= kLongestShift) crc = joined(crc, 0, shift_op(kLongestShift));
  return joined(crc, 0, shift_op(length));
}

Piece CrcIndex::piece(const Bus& bus, std::uint64_t size, std::uint64_t index) {
  const std::uint32_t lanes = bus.lanes();
  // Piece `index` is lane index % lanes of block index / lanes. For example, with 2 lanes and a
  // width of 2, index 5 starts at 2*span + 2.
  return Piece{index / lanes * bus.span(size) + index % lanes * bus.width, size, bus, false};
}

// The table is cached per (stride, width, size, transforms). An empty table is cached too when the
// size does not fit or the budget runs out, so it is never retried. The view's size is charged
// once per table.
CrcIndex::Table& CrcIndex::table(const Bus& bus, std::uint64_t size, unsigned transforms) {
  const auto key = std::make_tuple(bus.stride, bus.width, size, transforms);
  if (const auto it = tables_.find(key); it != tables_.end()) return it->second;
  Table made;
  if (size != 0 && size % bus.width == 0 && spend(view_.size())) {
    // Only whole blocks count, so a partial block at the end has no pieces.
    const std::uint64_t count = view_.size() / bus.span(size) * bus.lanes();
    made.pieces.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) made.pieces.push_back(crc_of(view_, Plan{{piece(bus, size, i)}, transforms}));
  }
  return tables_.emplace(key, std::move(made)).first->second;
}

const std::vector<std::uint32_t>& CrcIndex::pieces(const Bus& bus, std::uint64_t size, unsigned transforms) {
  return table(bus, size, transforms).pieces;
}

const std::vector<std::uint32_t>& CrcIndex::prefix(const Bus& bus, std::uint64_t size, unsigned transforms) {
  Table& t = table(bus, size, transforms);
  if (t.prefix.empty()) {
    const std::uint32_t lanes = bus.lanes();
    const uLong op = shift_op(size);
    t.prefix.assign(lanes, 0);
    // Starts with `lanes` zeros, the CRC of nothing. Then prefix[i+lanes] chains piece i onto its
    // own lane, so each lane is a separate running CRC, spaced `lanes` apart.
    for (std::size_t i = 0; i < t.pieces.size(); ++i) t.prefix.push_back(joined(t.prefix[i], t.pieces[i], op));
  }
  return t.prefix;
}

void CrcIndex::places(const RunShape& shape, const Place& visit) {
  const Bus& bus = shape.bus;
  // These guards keep the walk from looping forever on a zero step.
  if (shape.step == 0 || shape.length == 0 || bus.width == 0 || bus.stride < bus.width) return;
  for (std::uint64_t at = 0;; at += shape.step) {
    bool any = false;
    for (std::uint32_t lane = 0; lane < bus.lanes(); ++lane) {
      const Piece run{bus.at(at) + lane * bus.width, shape.length, bus, false};
      if (run.end() > view_.size()) continue;
      // Each place costs kLookupCost whether or not it is read.
      if (!spend(kLookupCost)) return;
      any = true;
      if (visit(run, lane, at)) return;
    }
    // Runs further on end further on: none of them fits either.
    if (!any) return;
  }
}

void CrcIndex::each(const RunShape& shape, const RunVisit& visit) {
  // The gcd divides both the step and the length, so every run starts on a piece boundary and is
  // whole pieces. For example, a step of 4096 and a length of 12288 give pieces of 4096, 3 to a
  // run.
  const std::uint64_t size = std::gcd(shape.step, shape.length);
  const bool join = shape.length <= kLongestShift && shape.length % shape.bus.width == 0 &&
                    size >= kSmallestJoined && (size == shape.length || size % kTransformPeriod == 0);
  auto read = [&](const Piece& run) { return crc_of(view_, Plan{{run}, shape.transforms}); };
  if (!join) {
    places(shape, [&](const Piece& run, std::uint32_t, std::uint64_t) {
      // A run that is read costs its length, and a true answer from `visit` stops the walk.
      return !spend(run.length) || visit(run, read(run));
    });
    return;
  }
  const std::vector<std::uint32_t>& prefix = this->prefix(shape.bus, size, shape.transforms);
  const std::uint64_t lanes = shape.bus.lanes(), count = shape.length / size;
  const uLong op = shift_op(shape.length);
  places(shape, [&](const Piece& run, std::uint32_t lane, std::uint64_t at) {
    // Pieces of one lane are `lanes` apart. For example, with 2 lanes, size 4096, at 8192 and lane
    // 1: from = 5 and to = 11. prefix[5] and prefix[11] then give the CRC of pieces 5, 7 and 9.
    const std::uint64_t from = at / size * lanes + lane, to = from + count * lanes;
    // A run past the view's whole blocks is read.
    if (to >= prefix.size()) return !spend(run.length) || visit(run, read(run));
    return visit(run, joined(prefix[static_cast<std::size_t>(from)], prefix[static_cast<std::size_t>(to)], op));
  });
}

// With a CRC, only runs that match it are offered to `take`. Without one, every place is offered
// and no CRC is computed. The search stops at the first run `take` accepts.
std::optional<Piece> CrcIndex::find(const RunShape& shape, std::optional<std::uint32_t> crc,
                                    const std::function<bool(const Piece& run)>& take) {
  std::optional<Piece> found;
  auto offer = [&](const Piece& run) {
    if (take(run)) found = run;
    return found.has_value();
  };
  if (crc)
    each(shape, [&](const Piece& run, std::uint32_t got) { return got == *crc && offer(run); });
  else
    places(shape, [&](const Piece& run, std::uint32_t, std::uint64_t) { return offer(run); });
  return found;
}

}  // namespace neo::rom

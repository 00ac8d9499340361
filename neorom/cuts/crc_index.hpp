// SPDX-License-Identifier: MIT
// Where in a view a run of bytes of a known CRC32 lies. The CRC32 of every
// aligned piece of one size on one bus is taken once; a run of pieces is
// joined from them with zlib's crc32_combine, so each place costs a look-up
// instead of a pass over the run's bytes. The search for a ROM elsewhere,
// the arrangement search and identify's sliding window share it.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "cuts/plan.hpp"

namespace neo::rom {

// The CRC32 of bytes A followed by B, less B's own CRC32:
// crc(A B) = crc_shift(crc(A), |B|) ^ crc(B).
std::uint32_t crc_shift(std::uint32_t crc, std::uint64_t length);

// Runs of `length` bytes on a bus that start at every multiple of `step`
// bytes of a lane: at each multiple, lane after lane. Both are whole units
// of the bus. The transforms are applied to a run's bytes, as a plan's.
struct RunShape {
  Bus bus;
  std::uint64_t step = 0;
  std::uint64_t length = 0;
  unsigned transforms = kNoTransform;
};

// The searching a list can cause, in bytes hashed: a look-up of a place
// counts as a few bytes, a SHA-1 as four times its bytes. Scaled by the
// source, not by the list, so no list can make a run endless.
inline constexpr std::uint64_t kLookupCost = 256;
inline constexpr std::uint64_t kSha1Cost = 4;
std::uint64_t search_budget(std::uint64_t view_size);

class CrcIndex {
 public:
  explicit CrcIndex(const View& view) : view_(view), left_(search_budget(view.size())) {}
  CrcIndex(const View& view, std::uint64_t budget) : view_(view), left_(budget) {}

  // Takes `units` of the budget; false, and nothing more for anyone, once
  // it is spent. Tables, runs and look-ups stop then: nothing more is found.
  bool spend(std::uint64_t units);
  bool spent() const { return left_ == 0; }

  // Piece `index` of `size` bytes on the bus: lane index % lanes of block
  // index / lanes, a block being bus.span(size) bytes of the view.
  static Piece piece(const Bus& bus, std::uint64_t size, std::uint64_t index);

  // The CRC32 of every piece of `size` bytes on the bus in the view's whole
  // blocks, by index, each with the transforms applied; taken once.
  const std::vector<std::uint32_t>& pieces(const Bus& bus, std::uint64_t size, unsigned transforms = kNoTransform);

  // Every place of the shape whose run lies in the view, in order, with
  // the run's CRC32, until `visit` returns true.
  using RunVisit = std::function<bool(const Piece& run, std::uint32_t crc)>;
  void each(const RunShape& shape, const RunVisit& visit);

  // The first run of the shape whose CRC32 is `crc` that `take` accepts;
  // with no CRC32, every run is offered and no CRC32 is taken.
  std::optional<Piece> find(const RunShape& shape, std::optional<std::uint32_t> crc,
                            const std::function<bool(const Piece& run)>& take);

 private:
  struct Table {
    std::vector<std::uint32_t> pieces;
    // Lane l's first k pieces joined, at k * lanes + l; made when asked.
    std::vector<std::uint32_t> prefix;
  };
  using Place = std::function<bool(const Piece& run, std::uint32_t lane, std::uint64_t at)>;
  void places(const RunShape& shape, const Place& visit);
  Table& table(const Bus& bus, std::uint64_t size, unsigned transforms);
  const std::vector<std::uint32_t>& prefix(const Bus& bus, std::uint64_t size, unsigned transforms);

  const View& view_;
  std::uint64_t left_;
  std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint64_t, unsigned>, Table> tables_;
};

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "read_pieces.hpp"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include "platform.hpp"

namespace neo {

// A reported count of zero (unknown) or one gives a single lane.
unsigned reading_lanes() { return std::thread::hardware_concurrency() >= 2 ? 2 : 1; }

ReadPieces read_pieces(std::FILE* stream, std::uint64_t length, std::size_t piece, const PieceFn& each,
                       unsigned lanes) {
  // Half the length, rounded up, then up to a multiple of piece, which must be nonzero: length
  // 1999 with piece 64 gives 1000, then 1024; with piece 1000 it stays 1000.
  const std::uint64_t half = (length / 2 + length % 2 + piece - 1) / piece * piece;
  // When the rounded half reaches the length (63 bytes in 64-byte pieces gives 64), there is no
  // second half, and one lane reads everything.
  const bool two = lanes >= 2 && half < length;
  // Page-aligned buffers: the kernel copies into them fastest.
  const platform::ZeroedBuffer first(piece);
  // An unused second buffer asks for zero bytes, so it costs almost nothing.
  const platform::ZeroedBuffer second(two ? piece : 0);
  if (!first.ok() || (two && !second.ok())) return ReadPieces::no_memory;

  // Shared by both lanes: a failed read in either stops the other before its next piece.
  std::atomic<bool> failed{false};
  auto read_range = [&](const platform::ZeroedBuffer& buffer, std::uint64_t from, std::uint64_t to) {
    for (std::uint64_t at = from; at < to && !failed.load(std::memory_order_relaxed);) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(piece, to - at));
      if (!platform::read_at(stream, at, buffer.data(), n)) {
        failed = true;
        return;
      }
      each(buffer.data(), at, n);
      at += n;
    }
  };
  if (!two) {
    read_range(first, 0, length);
  } else {
    std::jthread lane;
    try {
      // The second half goes to its own buffer, so the two lanes never share bytes.
      lane = std::jthread([&] { read_range(second, half, length); });
    } catch (const std::system_error&) {
      // No second thread: this one reads the second half after the first.
    }
    read_range(first, 0, half);
    // An unjoinable lane means the thread was never started.
    if (lane.joinable())
      lane.join();
    else
      read_range(second, half, length);
  }
  // A file shorter than length counts here too: the read past its end fails.
  return failed ? ReadPieces::read_error : ReadPieces::ok;
}

}  // namespace neo

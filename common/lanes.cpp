// SPDX-License-Identifier: MIT
#include "lanes.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace neo {

void run_on_lanes(std::size_t count, unsigned lanes, const std::function<void(std::size_t)>& job) {
  std::atomic<std::size_t> next{0};
  std::mutex failed;
  std::exception_ptr first;
  const auto lane = [&] {
    // Each lane claims the next index atomically, so every index below count is run exactly once,
    // whichever lane takes it.
    for (std::size_t k = next++; k < count; k = next++) {
      try {
        job(k);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failed);
        // Only the first exception caught is kept; later ones are dropped, and the remaining jobs
        // still run.
        if (!first) first = std::current_exception();
      }
    }
  };
  {
    std::vector<std::jthread> others;  // joined before `first` is read
    // Zero lanes counts as one, and there are never more lanes than jobs. A count of 0 makes
    // wanted 0, so no thread starts.
    const std::size_t wanted = std::min<std::size_t>(std::max(lanes, 1u), count);
    for (std::size_t n = 1; n < wanted; ++n) {
      try {
        others.emplace_back(lane);
      } catch (const std::system_error&) {
        break;  // fewer lanes, the same jobs
      }
    }
    // This thread works as a lane too, so the jobs run even when no thread could be started.
    lane();
  }
  // The jthreads joined at the block's end, so every job has ended before this runs.
  if (first) std::rethrow_exception(first);
}

}  // namespace neo

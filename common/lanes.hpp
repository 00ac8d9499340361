// SPDX-License-Identifier: MIT
// Independent jobs shared among a few threads, this one among them.
#pragma once
#include <cstddef>
#include <functional>

namespace neo {

// Runs job(0), ..., job(count - 1), on at most `lanes` threads; where no
// thread can be had, on this one alone. Once every job has ended, the
// first exception any job threw is thrown again.
void run_on_lanes(std::size_t count, unsigned lanes, const std::function<void(std::size_t)>& job);

}  // namespace neo

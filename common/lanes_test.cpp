// SPDX-License-Identifier: MIT
#include "lanes.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace neo {
namespace {

TEST(Lanes, EveryJobRunsOnce) {
  // Zero lanes and zero jobs are both included, along with more lanes than jobs.
  for (unsigned lanes : {0u, 1u, 2u, 8u})
    for (std::size_t count : {0u, 1u, 3u, 100u}) {
      // The counters are atomic because several lanes may increment them at once.
      std::vector<std::atomic<int>> runs(count);
      run_on_lanes(count, lanes, [&](std::size_t k) { ++runs[k]; });
      for (std::size_t k = 0; k < count; ++k) ASSERT_EQ(runs[k], 1) << lanes << " lanes, job " << k << " of " << count;
    }
}

TEST(Lanes, AFailedJobIsThrownOnceAllHaveRun) {
  std::atomic<int> ran{0};
  EXPECT_THROW(run_on_lanes(50, 2,
                            [&](std::size_t k) {
                              ++ran;
                              // Jobs 3, 13, 23, 33 and 43 throw. The count of 50 shows the other
                              // jobs still ran after those failures.
                              if (k % 10 == 3) throw std::runtime_error("job failed");
                            }),
               std::runtime_error);
  EXPECT_EQ(ran, 50);
}

}  // namespace
}  // namespace neo

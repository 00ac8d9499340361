// SPDX-License-Identifier: MIT
// Times every variant of every kernel this machine runs, as the tools run
// them: the swaps in place on a 1 MiB buffer, the plane conversion from a
// 1 MiB piece into a 64 MiB image; 64 MiB in all, best of a few passes.
// Prints GB/s beside the figure each should reach on AVX2, so a slower
// kernel shows here, apart from the I/O. Last, the first touch of fresh
// memory, which pellimar and neorom pay for the image they hold: where the
// host backs memory lazily (a virtual machine), it can cost more than the
// copy of the whole file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>
#include <vector>

#include "platform.hpp"
#include "simd.hpp"
#include "streams.hpp"
#include "swaps.hpp"
#include "tile_planes.hpp"

namespace {

constexpr std::size_t kBytes = std::size_t{64} << 20;
constexpr int kPasses = 5;

template <typename Run>
double gigabytes_per_second(std::size_t bytes, Run run) {
  double best = 1e30;
  for (int pass = 0; pass < kPasses; ++pass) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - t0;
    best = std::min(best, took.count());
  }
  return static_cast<double>(bytes) / best / 1e9;
}

// `bytes` is what one run writes.
template <typename Fn, typename Run>
void report(const char* kernel, std::span<const neo::simd::Variant<Fn>> variants, std::size_t bytes,
            double target, Run run) {
  for (const auto& v : variants) {
    if (!neo::simd::supported(v.isa)) continue;
    const double rate = gigabytes_per_second(bytes, [&] { run(v.fn); });
    std::printf("kernel %-16s %-8s %6.2f GB/s", kernel, neo::simd::name(v.isa), rate);
    if (v.isa == neo::simd::Isa::avx2) std::printf("  (limit %.0f GB/s)", target);
    std::printf("\n");
  }
}

}  // namespace

int main() {
  std::vector<std::uint8_t> piece(neo::kStep), image(kBytes);
  std::uint32_t x = 1;
  for (auto& b : piece) b = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
  std::fill(image.begin(), image.end(), 0);  // touched once, outside the timing

  auto pieces = [&](auto each) {
    for (std::size_t at = 0; at < kBytes; at += neo::kStep) each(at);
  };
  report("reverse_nibbles", neo::swaps::reverse_nibbles_variants(), kBytes, 8, [&](auto fn) {
    pieces([&](std::size_t) { fn(piece.data(), piece.data(), neo::kStep / 4); });
  });
  report("fix_tile_order", neo::swaps::fix_tile_order_variants(), kBytes, 8, [&](auto fn) {
    pieces([&](std::size_t) { fn(piece.data(), piece.data(), neo::kStep / 32); });
  });
  report("planar", neo::sprites::planar_split_variants(), kBytes, 4, [&](auto fn) {
    pieces([&](std::size_t at) {
      fn(piece.data(), neo::kStep / neo::sprites::kTileBytes, image.data() + at / 2, image.data() + kBytes / 2 + at / 2);
    });
  });
  // A new buffer each pass, as each run of a tool has; one write a page.
  // Its cost varies from run to run where the host backs memory lazily,
  // so the spread is shown, not only the best.
  std::vector<double> touch_ms;
  for (int pass = 0; pass < kPasses; ++pass) {
    const auto t0 = std::chrono::steady_clock::now();
    neo::platform::ZeroedBuffer fresh(kBytes);
    if (!fresh.ok()) break;
    for (std::size_t at = 0; at < kBytes; at += 4096) fresh.data()[at] = 1;
    touch_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(touch_ms.begin(), touch_ms.end());
  if (!touch_ms.empty())
    std::printf("memory first touch of 64 MiB   %6.1f ms best, %6.1f ms worst of %zu\n", touch_ms.front(),
                touch_ms.back(), touch_ms.size());
  return 0;
}

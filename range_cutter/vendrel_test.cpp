// SPDX-License-Identifier: MIT
#include "vendrel.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "test_support.hpp"

#ifndef _WIN32
#include <sys/stat.h>

#include <csignal>
#include <thread>
#endif

namespace neo::vendrel {
namespace {

// Byte by byte: the input's byte at start + i, or zero past its end.
test::Bytes reference_cut(const test::Bytes& in, std::uint64_t start, std::uint64_t size) {
  test::Bytes out(size, 0);
  for (std::uint64_t i = 0; i < size; ++i)
    if (start + i < in.size()) out[i] = in[start + i];
  return out;
}

std::string hex_text(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
  return text;
}

// Runs vendrel on `input` and checks the output against the reference.
void check_cut(const test::ScratchFolder& scratch, const std::string& input, const test::Bytes& data,
               std::uint64_t start, std::uint64_t size) {
  SCOPED_TRACE("start " + hex_text(start) + " size " + hex_text(size) + " of " +
               std::to_string(data.size()));
  test::ConsoleFiles files;
  test::Argv argv({"vendrel", input, scratch.path("out.bin"), hex_text(start), hex_text(size)});
  ASSERT_EQ(run(argv.argc(), argv.argv(), files.console()), 0) << files.out();
  EXPECT_TRUE(test::read_file(scratch.path("out.bin")) == reference_cut(data, start, size));
  // The done line comes last, once the output is closed.
  const std::string out = files.out();
  ASSERT_GE(out.size(), 6u);
  EXPECT_EQ(out.substr(out.size() - 6), "Done.\n");
}

// Cuts at random places of random files: inside, across the end, wholly
// past it, empty, and several 1 MiB steps long.
TEST(Vendrel, RandomCutsMatchTheReference) {
  test::ScratchFolder scratch("vendrel");
  std::mt19937 rng(21);
  for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{4097},
                                   (std::size_t{3} << 20) + 5}) {
    const test::Bytes data = test::random_bytes(length, static_cast<unsigned>(length) + 1);
    ASSERT_TRUE(test::write_file(scratch.path("in.bin"), data));
    for (int round = 0; round < 4; ++round) {
      const std::uint64_t start = rng() % (length + 3000);
      const std::uint64_t size = round == 0 ? 0 : rng() % ((std::uint64_t{5} << 20) / 2);
      check_cut(scratch, scratch.path("in.bin"), data, start, size);
    }
  }
}

#ifndef _WIN32
// From a pipe, which can be neither sought nor copied by the kernel: read
// up to the start, then a step at a time.
TEST(Vendrel, CutsFromAPipeMatchTheReference) {
  std::signal(SIGPIPE, SIG_IGN);  // vendrel may stop reading before the writer ends
  test::ScratchFolder scratch("vendrel-pipe");
  const std::string fifo = scratch.path("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const test::Bytes data = test::random_bytes((std::size_t{3} << 20) + 77, 4);
  const struct {
    std::uint64_t start, size;
  } cuts[] = {{0, 100}, {(std::uint64_t{1} << 20) + 3, std::uint64_t{3} << 20}, {data.size() + 9, 50}};
  for (const auto& cut : cuts) {
    std::thread writer([&] {
      std::FILE* f = std::fopen(fifo.c_str(), "wb");
      if (f == nullptr) return;
      std::fwrite(data.data(), 1, data.size(), f);
      std::fclose(f);
    });
    check_cut(scratch, fifo, data, cut.start, cut.size);
    writer.join();
  }
}
#endif

}  // namespace
}  // namespace neo::vendrel

// SPDX-License-Identifier: MIT
#include "platform.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace neo::platform {
namespace {

namespace fs = std::filesystem;

TEST(Platform, ProcessIdIsThisProcesssOwn) {
  const std::uint64_t id = process_id();
  EXPECT_NE(id, 0u);
  EXPECT_EQ(process_id(), id);
#ifdef __linux__
  // The kernel names this process's own entry by its id.
  EXPECT_EQ(fs::read_symlink("/proc/self").string(), std::to_string(id));
#endif
}

// A scratch folder with a subfolder, for paths spelt through it.
struct Scratch : test::ScratchFolder {
  Scratch() : test::ScratchFolder("platform") { fs::create_directories(dir() / "sub"); }
};

TEST(Platform, SameFileHoweverSpelt) {
  Scratch s;
  { std::ofstream(s.dir() / "a") << "data"; }
  { std::ofstream(s.dir() / "b") << "data"; }
  std::FILE* f = std::fopen((s.dir() / "a").string().c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(same_file(f, (s.dir() / "a").string().c_str()));
  EXPECT_TRUE(same_file(f, (s.dir() / "sub" / ".." / "a").string().c_str()));
  EXPECT_FALSE(same_file(f, (s.dir() / "b").string().c_str()));
  EXPECT_FALSE(same_file(f, (s.dir() / "not-yet").string().c_str()));
  std::error_code ec;
  fs::create_hard_link(s.dir() / "a", s.dir() / "link", ec);
  if (!ec) {
    EXPECT_TRUE(same_file(f, (s.dir() / "link").string().c_str()));
  }
  std::fclose(f);
}

TEST(Platform, MeasureSeekAndDirectory) {
  Scratch s;
  { std::ofstream(s.dir() / "a", std::ios::binary) << "0123456789"; }
  std::FILE* f = std::fopen((s.dir() / "a").string().c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(measure(f), std::optional<std::uint64_t>(10));
  EXPECT_EQ(std::fgetc(f), '0');  // back at the start
  EXPECT_TRUE(seek(f, 7));
  EXPECT_EQ(std::fgetc(f), '7');
  EXPECT_TRUE(seek(f, std::uint64_t{0x90000000}));  // past 2 GiB: no wrap to a negative offset
  EXPECT_EQ(std::fgetc(f), EOF);
  EXPECT_FALSE(is_directory(f));
  std::fclose(f);
}

TEST(Platform, ZeroedBufferSmallAndLarge) {
  for (std::size_t size : {std::size_t{1}, std::size_t{4096}, std::size_t{5} << 20}) {
    ZeroedBuffer b(size);
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b.size(), size);
    EXPECT_EQ(b.data()[0], 0);
    EXPECT_EQ(b.data()[size - 1], 0);
    b.data()[size - 1] = 1;  // writable to its end
  }
}

}  // namespace
}  // namespace neo::platform

namespace neo::platform {
namespace {

TEST(Platform, ZeroedBufferReportsFailure) {
  ZeroedBuffer b(std::size_t{1} << 62);  // no host maps this much
  EXPECT_FALSE(b.ok());
}

}  // namespace
}  // namespace neo::platform

namespace neo::platform {
namespace {

// Whatever part the kernel copies, the caller's plain writes after it must
// land right behind it: the file is the range, then what was written after.
TEST(Platform, CopyRangeLeavesTheOutputRightAfterWhatItCopied) {
  test::ScratchFolder s("copy-range");
  const test::Bytes data = test::random_bytes(300000, 3);
  ASSERT_TRUE(test::write_file(s.path("in"), data));
  for (const std::uint64_t offset : {0u, 1u, 4097u, 299990u, 300000u, 400000u}) {
    std::FILE* in = std::fopen(s.path("in").c_str(), "rb");
    std::FILE* out = std::fopen(s.path("out").c_str(), "wb");
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    const std::uint64_t copied = copy_range(in, offset, out, 100000);
    const std::uint64_t available = offset < data.size() ? data.size() - offset : 0;
    EXPECT_LE(copied, std::min<std::uint64_t>(100000, available)) << offset;
    ASSERT_GE(std::fputs("end", out), 0) << offset;
    std::fclose(out);
    std::fclose(in);
    test::Bytes want(data.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(offset, data.size())),
                     data.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(offset, data.size()) + copied));
    for (char c : std::string("end")) want.push_back(static_cast<std::uint8_t>(c));
    EXPECT_EQ(test::read_file(s.path("out")), want) << offset;
  }
}

}  // namespace
}  // namespace neo::platform

namespace neo::platform {
namespace {

// A name taken by a file, a folder or a link (even one to nowhere, or to a
// file it would overwrite) is refused, and the link's target stays as it was.
TEST(Platform, CreateNewRefusesEveryTakenName) {
  Scratch s;
  { std::ofstream(s.dir() / "target") << "keep"; }
  { std::ofstream(s.dir() / "file") << "keep"; }
  std::vector<std::string> taken{"file", "sub"};
  std::error_code ec;
  fs::create_symlink(s.dir() / "target", s.dir() / "link", ec);
  if (!ec) taken.push_back("link");
  fs::create_symlink(s.dir() / "nowhere", s.dir() / "dangling", ec);
  if (!ec) taken.push_back("dangling");
  for (const std::string& name : taken) {
    const std::string path = (s.dir() / name).string();
    errno = 0;
    EXPECT_EQ(create_new_file(path.c_str()), nullptr) << name;
    EXPECT_EQ(errno, EEXIST) << name;
    errno = 0;
    EXPECT_FALSE(create_new_folder(path.c_str())) << name;
    EXPECT_EQ(errno, EEXIST) << name;
  }
  EXPECT_FALSE(fs::exists(s.dir() / "nowhere"));
  EXPECT_EQ(test::read_file((s.dir() / "target").string()), (test::Bytes{'k', 'e', 'e', 'p'}));
  std::FILE* made = create_new_file((s.dir() / "new").string().c_str());
  ASSERT_NE(made, nullptr);
  EXPECT_GE(std::fputs("data", made), 0);
  std::fclose(made);
  EXPECT_EQ(test::read_file((s.dir() / "new").string()), (test::Bytes{'d', 'a', 't', 'a'}));
  EXPECT_TRUE(create_new_folder((s.dir() / "newdir").string().c_str()));
  EXPECT_TRUE(fs::is_directory(s.dir() / "newdir"));
}

TEST(Platform, RandomBytesDiffer) {
  std::uint64_t a = 0, b = 0;
  ASSERT_TRUE(random_bytes(&a, sizeof a));
  ASSERT_TRUE(random_bytes(&b, sizeof b));
  EXPECT_NE(a, b);
  unsigned char big[600] = {};
  EXPECT_TRUE(random_bytes(big, sizeof big));
}

}  // namespace
}  // namespace neo::platform

// SPDX-License-Identifier: MIT
#include "tool_frame.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "streams.hpp"
#include "test_support.hpp"

namespace neo {
namespace {

namespace fs = std::filesystem;

// Each test gets its own scratch folder; path() gives a name inside it.
class ToolFrameTest : public ::testing::Test {
 protected:
  std::string path(const char* name) const { return scratch_.path(name); }
  test::ScratchFolder scratch_{"frame"};
};

TEST_F(ToolFrameTest, InputOpensOnlyAReadableFile) {
  { std::ofstream(path("a.bin"), std::ios::binary) << "0123456789"; }
  fs::create_directories(path("dir"));
  const std::string a = path("a.bin"), missing = path("missing"), dir = path("dir");
  InputFile in;
  // A failed open for reading must not make the missing file.
  EXPECT_EQ(in.open(missing.c_str()), InputFile::Opened::missing);
  EXPECT_FALSE(fs::exists(missing));
  InputFile folder;
  const InputFile::Opened opened = folder.open(dir.c_str());
  // A directory leaves no stream open, whatever result the host gives.
  EXPECT_EQ(folder.stream(), nullptr);
#ifdef _WIN32
  // Windows opens no directory at all: it is not found as a file.
  EXPECT_EQ(opened, InputFile::Opened::missing);
#else
  EXPECT_EQ(opened, InputFile::Opened::unreadable);
#endif
  InputFile file;
  ASSERT_EQ(file.open(a.c_str()), InputFile::Opened::ok);
  // measure() gives the 10 bytes and leaves the stream at the start, as the fgetc of '0' shows.
  EXPECT_EQ(file.measure(), std::optional<std::uint64_t>(10));
  EXPECT_EQ(std::fgetc(file.stream()), '0');
}

TEST_F(ToolFrameTest, OutputRefusesItsInputAndTruncatesOthers) {
  { std::ofstream(path("in.bin")) << "keep"; }
  { std::ofstream(path("old.bin")) << "0123456789"; }
  const std::string in_name = path("in.bin"), old = path("old.bin");
  InputFile in;
  ASSERT_EQ(in.open(in_name.c_str()), InputFile::Opened::ok);
  // The "." gives another spelling of the same path, which the check has to see through.
  const std::string other_spelling = (scratch_.dir() / "." / "in.bin").string();
  OutputFile same;
  EXPECT_EQ(same.create(other_spelling.c_str(), std::span(&in, 1)), OutputFile::Created::is_input);
  // The refused create left the input's 4 bytes alone.
  EXPECT_EQ(fs::file_size(in_name), 4u);
  OutputFile out;
  ASSERT_EQ(out.create(old.c_str(), std::span(&in, 1)), OutputFile::Created::ok);
  // An existing output that is not an input is truncated to 0 bytes.
  EXPECT_EQ(fs::file_size(old), 0u);
  const std::string nowhere = path("no/such/folder");
  OutputFile bad;
  // A folder that does not exist makes fopen fail.
  EXPECT_EQ(bad.create(nowhere.c_str(), std::span(&in, 1)), OutputFile::Created::failed);
}

TEST_F(ToolFrameTest, BinaryBytesUntranslatedAndTheDestructorCloses) {
  // CR, LF, 0x1A, NUL and 0xFF are the bytes a text-mode stream could change or stop at.
  const unsigned char bytes[] = {'\r', '\n', 0x1A, 0, '\n', 0xFF};
  const std::string name = path("b.bin");
  {
    OutputFile out;
    ASSERT_EQ(out.create(name.c_str(), {}), OutputFile::Created::ok);
    ASSERT_TRUE(out.write_all(bytes, sizeof bytes));
  }
  InputFile in;
  ASSERT_EQ(in.open(name.c_str()), InputFile::Opened::ok);
  unsigned char back[16] = {};
  // A 16-byte request gets only the 6 bytes written, and no error flag shows it was the end of the
  // file.
  EXPECT_EQ(read_up_to(in.stream(), back, sizeof back), sizeof bytes);
  EXPECT_EQ(std::memcmp(back, bytes, sizeof bytes), 0);
  EXPECT_FALSE(std::ferror(in.stream()));
}

// The done line is printed for either order, and only after a whole file.
TEST_F(ToolFrameTest, FinishPrintsTheDoneLineOnlyWhereAsked) {
  struct Row {
    DoneLine done;
    const char* printed;
  };
  // DoneLine::none prints nothing; the other two orders each print the line once.
  const Row rows[] = {{DoneLine::none, ""}, {DoneLine::before_close, "Done.\n"},
                      {DoneLine::after_close, "Done.\n"}};
  const std::string name = path("o.bin");
  for (const Row& row : rows) {
    test::ConsoleFiles files;
    OutputFile out;
    // Each round creates the same name again, truncating it, so the size check sees only that
    // round's 3 bytes.
    ASSERT_EQ(out.create(name.c_str(), {}), OutputFile::Created::ok);
    ASSERT_TRUE(out.write_all("abc", 3));
    EXPECT_TRUE(out.finish(files.console(), row.done));
    EXPECT_EQ(files.out(), row.printed);
    // finish() flushed and closed, so the 3 bytes are on disk.
    EXPECT_EQ(fs::file_size(name), 3u);
  }
}

#ifdef __GLIBC__
// Against the close: a console that notes, at each write it receives,
// whether the output file is still open.
TEST_F(ToolFrameTest, DoneLineStandsBeforeOrAfterTheClose) {
  // Kept for each console write: the text, and whether the output file's stream was open or null
  // at every write.
  struct Watch {
    const OutputFile* out;
    std::string text;
    bool open_at_every_write = true;
    bool closed_at_every_write = true;
  };
  // glibc's fopencookie turns the console's writes into calls of the lambda below.
  cookie_io_functions_t io{};
  io.write = [](void* cookie, const char* data, std::size_t size) -> ssize_t {
    auto* watch = static_cast<Watch*>(cookie);
    watch->text.append(data, size);
    // close() sets the stream to null, so a null stream here means the close came before this
    // write.
    const bool open = watch->out->stream() != nullptr;
    watch->open_at_every_write = watch->open_at_every_write && open;
    watch->closed_at_every_write = watch->closed_at_every_write && !open;
    return static_cast<ssize_t>(size);
  };
  const std::string name = path("o.bin");
  for (const DoneLine done : {DoneLine::before_close, DoneLine::after_close}) {
    OutputFile out;
    ASSERT_EQ(out.create(name.c_str(), {}), OutputFile::Created::ok);
    ASSERT_TRUE(out.write_all("abc", 3));
    // The two flags start true and can only become false.
    Watch watch{&out, ""};
    std::FILE* seen = fopencookie(&watch, "w", io);
    ASSERT_NE(seen, nullptr);
    std::setvbuf(seen, nullptr, _IONBF, 0);  // each write reaches the watch at once
    // The console prints to the watched stream; the nulls fill the console's other members.
    EXPECT_TRUE(out.finish(Console{nullptr, seen, nullptr}, done));
    std::fclose(seen);
    EXPECT_EQ(watch.text, "Done.\n");
    // before_close must print while the file is still open, after_close only once it is closed.
    if (done == DoneLine::before_close)
      EXPECT_TRUE(watch.open_at_every_write);
    else
      EXPECT_TRUE(watch.closed_at_every_write);
  }
}
#endif

TEST_F(ToolFrameTest, DiscardRemovesAHalfWrittenFile) {
  const std::string name = path("half.png");
  OutputFile out;
  ASSERT_EQ(out.create(name.c_str(), {}), OutputFile::Created::ok);
  ASSERT_TRUE(out.write_all("half", 4));
  out.discard();
  // The 4 bytes written are gone together with the name.
  EXPECT_FALSE(fs::exists(name));
}

#ifdef __linux__
// On Linux /dev/full opens, and every write to it fails because the device is full.
TEST_F(ToolFrameTest, FullDeviceIsAWriteErrorWithNoDoneLine) {
  for (DoneLine done : {DoneLine::none, DoneLine::before_close, DoneLine::after_close}) {
    test::ConsoleFiles files;
    OutputFile out;
    ASSERT_EQ(out.create("/dev/full", {}), OutputFile::Created::ok);
    // Small writes are buffered and only fail when the buffer goes out.
    out.write_all("x", 1);
    // The byte sat in the buffer, so the failure shows at finish's flush, and no order prints the
    // done line.
    EXPECT_FALSE(out.finish(files.console(), done));
    // Only the write error is printed, with the name as given.
    EXPECT_EQ(files.out(), "File /dev/full write error.\n");
  }
}
#endif

}  // namespace
}  // namespace neo

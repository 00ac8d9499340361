// SPDX-License-Identifier: MIT
#include "tool_frame.hpp"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform.hpp"
#include "streams.hpp"
#include "frame_texts.hpp"
#include "file_path.hpp"

namespace neo {

// The stream moves over and the other object is left with null, so only one destructor closes it;
// the name pointer is shared, not owned.
InputFile::InputFile(InputFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), name_(other.name_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    // The stream this object held is closed before it takes the other's, so it is not left open.
    if (file_ != nullptr) std::fclose(file_);
    file_ = std::exchange(other.file_, nullptr);
    name_ = other.name_;
  }
  return *this;
}

InputFile::~InputFile() {
  if (file_ != nullptr) std::fclose(file_);
}

InputFile::Opened InputFile::open(const char* name) {
  // The name is kept before the open, so a failure message can still print it; the caller's string
  // must outlive this object.
  name_ = name;
  file_ = std::fopen(name, "rb");
  // Any failure of fopen, not just a missing name, is reported as missing.
  if (file_ == nullptr) return Opened::missing;
  // A directory that fopen accepted is closed again, so stream() is null after any result but ok.
  if (platform::is_directory(file_)) {
    std::fclose(file_);
    file_ = nullptr;
    return Opened::unreadable;
  }
  return Opened::ok;
}

std::optional<std::uint64_t> InputFile::measure() const { return platform::measure(file_); }

OutputFile::~OutputFile() {
  if (file_ != nullptr) std::fclose(file_);
}

OutputFile::Created OutputFile::create(const char* name,
                                       std::span<const InputFile> inputs) {
  name_ = name;
  // Inputs with no open stream are skipped; the check comes before fopen, because "wb" would empty
  // a file that is also an input.
  for (const InputFile& in : inputs)
    if (in.stream() != nullptr && platform::same_file(in.stream(), name)) return Created::is_input;
  file_ = std::fopen(name, "wb");
  // A failed create leaves ok_ false, so later writes are refused and close() reports the failure.
  ok_ = file_ != nullptr;
  return ok_ ? Created::ok : Created::failed;
}

void OutputFile::unbuffered() {
  // setvbuf has to come before any other operation on the stream, hence its place right after
  // create().
  if (file_ != nullptr) std::setvbuf(file_, nullptr, _IONBF, 0);
}

bool OutputFile::write_all(const void* data, std::size_t size) {
  // Once a write fails, ok_ stays false and the later writes are skipped.
  if (ok_) ok_ = neo::write_all(file_, data, size);
  return ok_;
}

bool OutputFile::close() {
  // With no stream open, the earlier result is returned again, so calling close() twice gives the
  // same answer.
  if (file_ == nullptr) return ok_;
  // Buffered bytes that failed to go out show only at the flush or in the error flag.
  if (std::fflush(file_) != 0 || std::ferror(file_)) ok_ = false;
  // The stream is set to null before fclose returns, so the destructor cannot close it a second
  // time.
  if (std::fclose(std::exchange(file_, nullptr)) != 0) ok_ = false;
  return ok_;
}

bool OutputFile::finish(const Console& con, DoneLine done) {
  // Settled before the done line, so the line only follows a whole file.
  if (std::fflush(file_) != 0 || std::ferror(file_)) ok_ = false;
  // before_close prints only when every byte so far got through; a failed flush skips the line.
  if (ok_ && done == DoneLine::before_close) say(con, msg::kDone);
  if (!close()) {
    // Any failure reports the write error and no done line, whatever the order asked for.
    say(con, msg::kWriteError, {name_});
    return false;
  }
  // after_close prints only after a close that succeeded; DoneLine::none prints nothing.
  if (done == DoneLine::after_close) say(con, msg::kDone);
  return true;
}

void OutputFile::discard() {
  // The stream is closed before the removal, and ok_ is cleared, so a later close() returns false.
  if (file_ != nullptr) std::fclose(std::exchange(file_, nullptr));
  ok_ = false;
  std::error_code ignored;
  // The error_code overload does not throw; a device such as /dev/null or a name that is gone is
  // not removed.
  if (std::filesystem::is_regular_file(file_path(name_), ignored)) std::remove(name_);
}

bool open_input(InputFile& in, const Console& con, const char* name) {
  // Each refusal prints its own message and returns false; only ok returns true.
  switch (in.open(name)) {
    case InputFile::Opened::ok:
      return true;
    case InputFile::Opened::missing:
      say(con, msg::kNotFound, {name});
      return false;
    case InputFile::Opened::unreadable:
      say(con, msg::kReadError, {name});
      return false;
  }
  return false;
}

bool create_output(OutputFile& out, const Console& con, const char* name, const InputFile& in,
                   const char* is_input_message) {
  // The output is checked against this one input only; the refusal text is the caller's.
  switch (out.create(name, std::span(&in, 1))) {
    case OutputFile::Created::ok:
      return true;
    case OutputFile::Created::is_input:
      say(con, is_input_message, {name});
      return false;
    case OutputFile::Created::failed:
      say(con, msg::kCreateError, {name});
      return false;
  }
  return false;
}

std::unique_ptr<platform::ZeroedBuffer> open_block_files(const Console& con, int argc, char** argv,
                                                         int needed_argc, const UsageText& usage,
                                                         InputFile& in, OutputFile& out,
                                                         std::size_t buffer_bytes) {
  // With no argument at all, only the usage text is printed.
  if (argc <= 1) {
    print_usage(con, usage);
    return nullptr;
  }
  // The input is opened before the argument count is checked, so "galdrun missing" reports the
  // missing file rather than the usage.
  if (!open_input(in, con, argv[1])) return nullptr;
  if (argc < needed_argc) {
    print_usage(con, usage);
    return nullptr;
  }
  auto buffer = std::make_unique<platform::ZeroedBuffer>(buffer_bytes);
  // A buffer that could not be had stops the run before create(), so an existing output is not
  // truncated.
  if (!buffer->ok()) {
    say(con, msg::kNoBuffer, {argv[2]});
    return nullptr;
  }
  if (!create_output(out, con, argv[2], in, msg::kIsInputFile)) return nullptr;
  // setvbuf has to come right after the open, before the lines printed below.
  out.unbuffered();  // block tools write whole blocks
  say(con, msg::kInputLine, {argv[1]});
  say(con, msg::kOutputLine, {argv[2]});
  return buffer;
}

int tool_main(int argc, char** argv, int (*run)(int, char**, const Console&), int lost) {
  platform::ready_process();
  // The program gets the standard console and its status is kept until stdout is checked.
  const int status = run(argc, argv, standard_console());
  // A failure status of its own says more than that the console went away.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return status == 0 ? lost : std::max(status, lost);
  return status;
}

}  // namespace neo

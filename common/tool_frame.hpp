// SPDX-License-Identifier: MIT
// The frame every program runs in: the process made safe to start, an
// input opened and checked, an output created, written and finished, and
// one exit path. Files close in destructors, so a failure only returns.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>

#include "console.hpp"
#include "platform.hpp"

namespace neo {

// Where a tool prints its done line against the close of its output; each
// tool says its own order, as it has always been.
enum class DoneLine { none, before_close, after_close };

// A file opened for binary reading; closed when the object goes.
class InputFile {
 public:
  enum class Opened { ok, missing, unreadable };

  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  ~InputFile();

  // Opens `name`. A name that opens but cannot be read as a file (a
  // directory, which some hosts let open) is refused and left closed.
  Opened open(const char* name);

  std::FILE* stream() const { return file_; }
  const char* name() const { return name_; }
  // The length of a seekable file, back at the start; empty for a pipe.
  std::optional<std::uint64_t> measure() const;

 private:
  std::FILE* file_ = nullptr;
  const char* name_ = "";
};

// A file created (or truncated) for binary writing. The destructor closes a
// file still open, so a run that fails half-way only has to return.
class OutputFile {
 public:
  enum class Created { ok, is_input, failed };

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Refuses a name that is one of `inputs`' files however spelt, before
  // anything is opened: opening it would empty the input. Else creates it.
  Created create(const char* name, std::span<const InputFile> inputs);

  std::FILE* stream() const { return file_; }
  const char* name() const { return name_; }

  // Every write goes straight to the file, with no copy through the
  // stream's buffer: for a tool that writes in large blocks only. Right
  // after create().
  void unbuffered();

  // False once any write failed; later writes are not attempted.
  bool write_all(const void* data, std::size_t size);

  // Flushes and closes; true when every byte reached the file.
  bool close();
  // The end of a tool's output: close(), the done line where `done` puts
  // it, and the write error when a byte did not get through.
  bool finish(const Console& con, DoneLine done);
  // Closes and removes what was written, if it is a regular file: a half
  // written file would only mislead. A device or pipe is left alone.
  void discard();

 private:
  std::FILE* file_ = nullptr;
  const char* name_ = "";
  bool ok_ = true;
};

// The tools' openings, each printing the tool's message on failure.
bool open_input(InputFile& in, const Console& con, const char* name);
// `is_input_message` is the refusal for an output that is the input.
bool create_output(OutputFile& out, const Console& con, const char* name, const InputFile& in,
                   const char* is_input_message);

// The opening galdrun, ostrim and vendrel share, in the order their
// messages have always come: the usage text for no argument; the input
// looked for before too few arguments (under `needed_argc`) are noticed;
// the block buffer had before the output (argument 2) is created, so a lack
// of memory leaves an existing output as it was; then the input and output
// lines. Returns the buffer, or null once the reason is printed: the run
// then ends with 1.
std::unique_ptr<platform::ZeroedBuffer> open_block_files(const Console& con, int argc, char** argv,
                                                         int needed_argc, const UsageText& usage,
                                                         InputFile& in, OutputFile& out,
                                                         std::size_t buffer_bytes);

// A program's `main`: readies the process, runs the program on the standard
// console and returns its status. A run that could not print to its
// console (a reader that went away) has not done all it was asked: status
// `lost`, unless the program's own status is a failure already.
int tool_main(int argc, char** argv, int (*run)(int, char**, const Console&), int lost = 1);

}  // namespace neo

// SPDX-License-Identifier: MIT
// What differs between hosts: process start-up and id, file identity, 64-bit
// positioning, large buffers. Everything else in the tools is plain standard C++.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace neo::platform {

// Readies the process before any file is opened: a write to a pipe whose
// reader has gone, or past the file-size limit, fails with an error the
// tool reports instead of a signal that ends it silently; a standard
// descriptor closed at start is opened on the null device, so that no file
// takes its number and receives the messages.
void ready_process();

// This process's id, which no other process running now has: a name made
// from it is this run's own.
std::uint64_t process_id();

// True when the stream is a terminal (a console on Windows): a person
// watches it, and a line may be redrawn in place.
bool is_terminal(std::FILE* stream);

// True when the open stream is a directory (which some hosts let open).
bool is_directory(std::FILE* stream);

// True when `path` names the very file that `stream` has open, however the
// name is spelt (another relative path, a hard link). False when `path`
// does not exist yet.
bool same_file(std::FILE* stream, const char* path);

// Positions a stream at a byte offset from the start, past 2 GiB as well.
bool seek(std::FILE* stream, std::uint64_t offset);

// Reads exactly `size` bytes from byte `offset` of the file open in
// `stream`, at that position alone: threads may read one file at once.
// False at an error or the file's end. Leaves the stream's own position
// and buffer alone, so the stream is not read through stdio meanwhile.
bool read_at(std::FILE* stream, std::uint64_t offset, void* to, std::size_t size);

// The length of a seekable file, measured by a seek to its end; the
// position is put back to the start. Empty when the stream cannot seek.
std::optional<std::uint64_t> measure(std::FILE* stream);

// Copies up to `length` bytes from byte `offset` of `in` to the end of
// `out` inside the kernel, where the host can (Linux copy_file_range),
// and leaves `out` positioned after them. Returns how many it copied: 0
// where it cannot, fewer at the input's end or on an error, so the caller
// goes on from there with plain reads and writes (which see any error).
// `out` must hold no buffered bytes.
std::uint64_t copy_range(std::FILE* in, std::uint64_t offset, std::FILE* out, std::uint64_t length);

// A zero-filled block of memory for the big buffers, asking the host for
// huge pages where it can: touching fresh memory is cheaper that way.
class ZeroedBuffer {
 public:
  explicit ZeroedBuffer(std::size_t size);
  ZeroedBuffer(const ZeroedBuffer&) = delete;
  ZeroedBuffer& operator=(const ZeroedBuffer&) = delete;
  ~ZeroedBuffer();

  bool ok() const { return data_ != nullptr; }
  unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  void* mapping_ = nullptr;
  std::size_t mapped_ = 0;
};

}  // namespace neo::platform

namespace neo::platform {

// Fills `to` with bytes from the host's own random source, which no other
// user can predict. False when there is none to be had.
bool random_bytes(void* to, std::size_t size);

// Makes and opens for writing the file `path`, only if no file, folder or
// link is there already: a link planted at the name is never followed.
// Null with errno set (EEXIST when the name is taken).
std::FILE* create_new_file(const char* path);

// Makes the folder `path`, only if the name is free, for this user alone
// where the host has owners. False with errno set (EEXIST when taken).
bool create_new_folder(const char* path);

// Removes a file, or an empty folder, with calls that are safe in a
// signal handler. False when it is not removed (a folder not empty yet).
bool remove_in_handler(const char* path, bool folder) noexcept;

// From now on a signal that ends the process (SIGINT, SIGTERM, SIGHUP; on
// Windows Ctrl+C, Ctrl+Break and the console closing) first runs
// `cleanup`, which must be safe in a signal handler, then ends the process
// as it would have. A signal the process was started ignoring stays so.
// Later calls change the function only.
void clean_up_on_signals(void (*cleanup)() noexcept);

}  // namespace neo::platform

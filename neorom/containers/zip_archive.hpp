// SPDX-License-Identifier: MIT
// Opening a zip with libzip, the reason in words when it does not open;
// deflating ROMs in pieces on worker threads, and joining the deflated ROMs
// into one zip without deflating anything twice.
#pragma once
#include <zip.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace neo::rom {

// The archive, or null with `why` set.
zip_t* open_zip(const std::string& path, int flags, std::string& why);

// A deflating or joining failure, with its reason.
class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A ROM deflated into the file `path` (a raw deflate stream), and its name
// in the set.
struct DeflatedRom {
  std::string name;
  std::string path;
  std::uint64_t size = 0;        // of the ROM
  std::uint64_t compressed = 0;  // of the file
  std::uint32_t crc = 0;         // CRC32 of the ROM, as its writer computed it
};

// Writes the zip of the ROMs into `out` from its start (left open), in the
// order given, each one's deflated bytes and CRC32 copied as they are, with
// a fixed time and fixed attributes. Throws ZipError.
void join_deflated(std::FILE* out, const std::vector<DeflatedRom>& roms);
// The same into the new file `path`, made only where nothing is; on
// failure no file is left.
void join_deflated(const std::string& path, const std::vector<DeflatedRom>& roms);

// Deflates ROMs, one after another, in pieces of `piece` bytes on worker
// threads while the caller goes on writing. Each piece is deflated alone,
// primed with the 32 KiB before it, so the stream is the same whatever the
// number of threads. The caller writes the deflated pieces to each ROM's
// file in order and waits while a few are in hand, so memory stays bounded.
// Without a thread to be had, the caller deflates each piece itself.
// Throws ZipError.
class Deflater {
 public:
  static constexpr std::size_t kPiece = std::size_t{1} << 19;

  explicit Deflater(unsigned threads, std::size_t piece = kPiece);
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  // Drops the pieces not yet started and waits for the others.
  ~Deflater();

  // Starts a ROM whose deflated stream goes to the new file `path`, made
  // only where nothing is: ends the ROM before it. The ROM's number for result().
  std::size_t begin(const std::string& path);
  void write(const std::uint8_t* data, std::size_t size);
  // Ends the ROM begun last.
  void end();
  // Waits for every piece and closes every file.
  void finish();
  // A ROM's file, size and deflated size, once finished (no name, and no
  // CRC32: its writer has computed it already).
  const DeflatedRom& result(std::size_t rom) const { return roms_[rom].done; }

 private:
  struct Piece;
  struct Rom {
    DeflatedRom done;
    std::FILE* file = nullptr;
    std::vector<std::uint8_t> window;  // the last 32 KiB written so far
  };
  void submit(bool last);
  void store_ready();
  void store(Piece& piece);
  void work();

  std::size_t piece_size_;
  std::size_t in_hand_limit_;
  std::vector<Rom> roms_;
  bool open_ = false;                  // a ROM is begun and not ended
  std::vector<std::uint8_t> pending_;  // the piece being filled

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<Piece>> in_hand_;  // in order, until stored
  std::deque<Piece*> waiting_;                  // not yet started
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace neo::rom

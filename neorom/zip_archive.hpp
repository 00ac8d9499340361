// SPDX-License-Identifier: MIT
// Opening a zip with libzip, the reason in words when it does not open;
// deflating ROM files one to a zip on worker threads, and joining those
// zips into one without deflating anything twice.
#pragma once
#include <zip.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace neo::rom {

// The archive, or null with `why` set.
zip_t* open_zip(const std::string& path, int flags, std::string& why);

// A ROM deflated alone into the zip `path`, and its name in the set.
struct DeflatedRom {
  std::string name;
  std::string path;
};

// Writes the zip `path` of the ROMs, in the order given, each one's deflated
// bytes copied as they are, with a fixed time and fixed attributes. False
// with `why` set; libzip then leaves no file behind.
bool join_deflated(const std::string& path, const std::vector<DeflatedRom>& roms, std::string& why);

// Deflates ROM files into zips of their own on worker threads while the
// caller goes on to the next ROM. At most one ROM a worker is in hand: the
// caller waits while every worker has one. Without a thread to be had, the
// caller deflates each ROM itself.
class Deflater {
 public:
  explicit Deflater(unsigned threads);
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  // Drops the ROMs not yet started and waits for the others.
  ~Deflater();

  // Deflates the file `rom` into a new zip `zip`, then removes `rom`. The
  // reason of the first failure so far, if any; after one, deflates no more.
  std::optional<std::string> deflate(const std::string& rom, const std::string& zip);
  // Waits for every ROM: the reason of the first failure, if any.
  std::optional<std::string> finish();

 private:
  struct Job {
    std::string rom, zip;
  };
  void work();
  void run(const Job& job);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> waiting_;
  unsigned running_ = 0;
  std::optional<std::string> why_;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
// Opening a zip with libzip, the reason in words when it does not open;
// deflating ROMs one to a zip, on other threads, and joining those zips
// into one without deflating anything twice.
#pragma once
#include <zip.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace neo::rom {

// The archive, or null with `why` set.
zip_t* open_zip(const std::string& path, int flags, std::string& why);

// A ROM deflated alone into the zip `path`: its name in the set.
struct DeflatedRom {
  std::string name;
  std::string path;
};

// Writes the zip `path` of the ROMs, in the order given, each copied as it
// is deflated, with a fixed time and fixed attributes. libzip writes a
// temporary file beside `path` and renames it only once it is whole. False
// with `why` set.
bool join_deflated(const std::string& path, const std::vector<DeflatedRom>& roms, std::string& why);

// Deflates ROM files into zips of their own on worker threads, at most
// one a worker at a time, so the caller goes on to the next ROM meanwhile.
class Deflater {
 public:
  // Without a thread to be had, the caller deflates each ROM itself.
  explicit Deflater(unsigned threads);
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  // Drops what has not started and waits for the rest.
  ~Deflater();

  // Deflates the file `rom` into a new zip `zip`, then removes `rom`;
  // first waits while every worker has one. After a failure, does nothing.
  void deflate(const std::string& rom, const std::string& zip);
  // Waits for every ROM: the reason of the first failure, or empty.
  std::string finish();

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
  std::string why_;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace neo::rom

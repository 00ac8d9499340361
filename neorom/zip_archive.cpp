// SPDX-License-Identifier: MIT
#include "zip_archive.hpp"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

namespace neo::rom {

namespace {

// One fixed time for every entry, 1980-01-01 00:00 in MS-DOS form, and
// fixed attributes, so the same ROMs always give the same zip.
constexpr zip_uint16_t kDosTime = 0;
// The year sits in bits 9 and up, counted from 1980, so 0 is 1980; month 1 in bits 5 to 8, day 1
// in bits 0 to 4.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
// For Unix, the high 16 bits of the external attributes hold the file mode: a regular file with
// permissions 644.
constexpr zip_uint32_t kUnixMode = 0100644u << 16;

// Writes `rom` as the single entry "rom" of a new deflated zip at `path`; on failure `why` holds
// libzip's reason and the archive is discarded.
bool deflate_alone(const std::string& rom, const std::string& path, std::string& why) {
  zip_t* archive = open_zip(path, ZIP_CREATE | ZIP_TRUNCATE, why);
  if (archive == nullptr) return false;
  zip_source_t* source = zip_source_file(archive, rom.c_str(), 0, -1);
  zip_int64_t index = -1;
  if (source != nullptr) {
    index = zip_file_add(archive, "rom", source, ZIP_FL_ENC_UTF_8);
    // zip_file_add takes the source only when it succeeds, so on failure it is freed here.
    if (index < 0) zip_source_free(source);
  }
  if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0 ||
      zip_close(archive) != 0) {
    why = zip_strerror(archive);
    zip_discard(archive);
    return false;
  }
  return true;
}

}  // namespace

zip_t* open_zip(const std::string& path, int flags, std::string& why) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), flags, &code);
  if (archive == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    why = zip_error_strerror(&error);
    zip_error_fini(&error);
  }
  return archive;
}

bool join_deflated(const std::string& path, const std::vector<DeflatedRom>& roms, std::string& why) {
  zip_t* archive = open_zip(path, ZIP_CREATE | ZIP_TRUNCATE, why);
  if (archive == nullptr) return false;
  // zip_close reads every part, so all stay open until then.
  std::vector<zip_t*> parts;
  // Every exit goes through here: on failure the output is discarded, keeping a reason already
  // set; the parts are discarded only after zip_close has read them.
  auto done = [&](bool ok) {
    if (!ok) {
      if (why.empty()) why = zip_strerror(archive);
      zip_discard(archive);
    }
    for (zip_t* part : parts) zip_discard(part);
    return ok;
  };
  for (const DeflatedRom& rom : roms) {
    // On failure open_zip has set `why`, which done then keeps.
    zip_t* part = open_zip(rom.path, ZIP_RDONLY, why);
    if (part == nullptr) return done(false);
    parts.push_back(part);
    // The whole entry, so its deflated bytes are copied, not deflated again.
    zip_source_t* source = zip_source_zip(archive, part, 0, ZIP_FL_COMPRESSED, 0, -1);
    if (source == nullptr) return done(false);
    const zip_int64_t index = zip_file_add(archive, rom.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      return done(false);
    }
    const auto i = static_cast<zip_uint64_t>(index);
    if (zip_file_set_dostime(archive, i, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, kUnixMode) != 0)
      return done(false);
  }
  return done(zip_close(archive) == 0);
}

Deflater::Deflater(unsigned threads) {
  // Any thread that fails to start ends the loop, leaving however many did start.
  try {
    while (workers_.size() < threads) workers_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    // Fewer threads, or none: then the caller deflates.
  }
}

Deflater::~Deflater() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
    // Jobs not yet taken are dropped; workers finish the job they hold, then see stop_ and return.
    waiting_.clear();
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

std::optional<std::string> Deflater::deflate(const std::string& rom, const std::string& zip) {
  // With no workers the caller runs each job inline, and runs none after the first failure.
  if (workers_.empty()) {
    if (!why_) run(Job{rom, zip});
    return why_;
  }
  std::unique_lock lock(mutex_);
  // With 4 workers this waits until waiting plus running jobs number 3 or fewer, so at most 4 are
  // in hand; a failure ends the wait at once.
  changed_.wait(lock, [this] { return waiting_.size() + running_ < workers_.size() || why_.has_value(); });
  if (!why_) {
    waiting_.push_back(Job{rom, zip});
    changed_.notify_all();
  }
  return why_;
}

std::optional<std::string> Deflater::finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.empty() && running_ == 0; });
  return why_;
}

void Deflater::run(const Job& job) {
  std::string why;
  bool ok = false;
  try {
    ok = deflate_alone(job.rom, job.zip, why);
  } catch (const std::exception& e) {
    // Out of memory: the thread must not end the program.
    why = e.what();
  }
  std::error_code ec;
  // The ROM file is removed whether deflating worked or not; the error code keeps a failed removal
  // from throwing.
  std::filesystem::remove(job.rom, ec);
  const std::lock_guard lock(mutex_);
  // Only the first failure's reason is kept.
  if (!ok && !why_) why_ = why;
}

void Deflater::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
    if (stop_) return;
    const Job job = std::move(waiting_.front());
    waiting_.pop_front();
    // Read under the lock; after a failure the job is still taken off the queue and counted, but
    // not run.
    const bool failed = why_.has_value();
    ++running_;
    // Unlocked while deflating, so the caller can queue work and other workers can take it.
    lock.unlock();
    if (!failed) run(job);
    lock.lock();
    --running_;
    // Wakes the caller waiting in deflate or finish, since a slot has freed.
    changed_.notify_all();
  }
}

}  // namespace neo::rom

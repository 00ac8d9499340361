// SPDX-License-Identifier: MIT
#include "containers/zip_target.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform.hpp"

namespace neo::rom {

namespace {

struct FileTarget {
  std::FILE* file = nullptr;
  // The file is only written through this target, so the position is tracked here rather than
  // asked of the file.
  std::uint64_t at = 0;   // where the next write goes
  std::uint64_t end = 0;  // of what is written
  zip_error_t error;
};

// Records the error for ZIP_SOURCE_ERROR and returns -1, as libzip expects of a failed command.
zip_int64_t failed(FileTarget& t, int code, int system) {
  zip_error_set(&t.error, code, system);
  return -1;
}

zip_int64_t write_to(FileTarget& t, const void* data, zip_uint64_t length) {
  const auto n = static_cast<std::size_t>(length);
  if (n > 0 && std::fwrite(data, 1, n, t.file) != n) return failed(t, ZIP_ER_WRITE, errno);
  t.at += n;
  // Rewriting earlier bytes never shrinks `end`. For example, 100 bytes give at = end = 100. A
  // seek to 10 and a write of 4 give at = 14, and end stays 100.
  t.end = std::max(t.end, t.at);
  return static_cast<zip_int64_t>(n);
}

zip_int64_t seek_to(FileTarget& t, void* data, zip_uint64_t length) {
  // Works out the target from `at` and `end` according to the whence in `data`, and sets t.error
  // on bad arguments.
  const zip_int64_t to = zip_source_seek_compute_offset(t.at, t.end, data, length, &t.error);
  if (to < 0) return -1;
  if (!platform::seek(t.file, static_cast<std::uint64_t>(to))) return failed(t, ZIP_ER_SEEK, errno);
  t.at = static_cast<std::uint64_t>(to);
  return 0;
}

// Reads as an empty file, which a truncated archive never reads anyway.
zip_int64_t file_target(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto& t = *static_cast<FileTarget*>(state);
  switch (command) {
    case ZIP_SOURCE_STAT: {
      if (length < sizeof(zip_stat_t)) return failed(t, ZIP_ER_INVAL, 0);
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      // A size of 0 makes libzip treat the target as an empty archive, whatever the file held.
      st->size = 0;
      st->valid = ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:  // the caller removes the file
    case ZIP_SOURCE_REMOVE:
      // These need no work on a file that is only written.
      return 0;
    case ZIP_SOURCE_WRITE:
      return write_to(t, data, length);
    case ZIP_SOURCE_SEEK_WRITE:
      return seek_to(t, data, length);
    case ZIP_SOURCE_TELL_WRITE:
      return static_cast<zip_int64_t>(t.at);
    case ZIP_SOURCE_COMMIT_WRITE:
      // Flushes but does not close; the caller owns the file.
      return std::fflush(t.file) == 0 ? 0 : failed(t, ZIP_ER_WRITE, errno);
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&t.error, data, length);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&t.error);
      // Deletes the FileTarget made by open_zip_into, but not its file.
      delete &t;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(
          ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
          ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
          ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
          ZIP_SOURCE_REMOVE, -1);
    default:
      return failed(t, ZIP_ER_OPNOTSUPP, 0);
  }
}

}  // namespace

zip_t* open_zip_into(std::FILE* file, std::string& why) {
  // The target is freed here only if the source cannot be made. Otherwise the source owns it and
  // frees it on ZIP_SOURCE_FREE.
  auto* target = new FileTarget;
  target->file = file;
  zip_error_init(&target->error);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_function_create(file_target, target, &error);
  if (source == nullptr) {
    zip_error_fini(&target->error);
    delete target;
  }
  // ZIP_TRUNCATE, together with the size-0 stat, starts an empty archive.
  zip_t* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    why = zip_error_strerror(&error);
    // A source that zip_open_from_source did not take stays with the caller and is freed here,
    // which also deletes the target.
    if (source != nullptr) zip_source_free(source);
  }
  zip_error_fini(&error);
  return archive;
}

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "containers/store.hpp"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "console.hpp"
#include "base/texts.hpp"
#include "printed.hpp"
#include "streams.hpp"
#include "containers/zip_archive.hpp"

namespace neo::rom {

namespace fs = std::filesystem;
namespace txt = neorom_text;

namespace {

// Names are paths under `folder_`. size_of answers nullopt for anything that is not a regular
// file, and that includes a missing file and a filesystem error, because the error_code overloads
// never throw.
class FolderStore : public RomStore {
 public:
  explicit FolderStore(fs::path folder) : folder_(std::move(folder)) {}

  std::optional<std::uint64_t> size_of(const std::string& name) override {
    std::error_code ec;
    const fs::path file = folder_ / name;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const auto size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    return size;
  }

  void read(const std::string& name,
            const std::function<void(const std::uint8_t*, std::size_t)>& sink) override {
    // The unique_ptr closes the file on every way out, including when `sink` throws.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        std::fopen((folder_ / name).string().c_str(), "rb"), std::fclose);
    if (!file) throw StoreError(std::strerror(errno));
    std::vector<std::uint8_t> chunk(kStep);
    for (;;) {
      const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
      if (got > 0) sink(chunk.data(), got);
      // A short read means end of file or an error, and ferror below tells which. A file whose
      // size is a multiple of kStep therefore takes one more read, which returns 0.
      if (got < chunk.size()) break;
    }
    if (std::ferror(file.get())) throw StoreError(std::strerror(errno));
  }

 private:
  fs::path folder_;
};

class ZipStore : public RomStore {
 public:
  explicit ZipStore(const std::string& path) {
    std::string why;
    archive_ = open_zip(path, ZIP_RDONLY, why);
    // The message carries the path and libzip's own reason, which open_zip fills in `why`.
    if (archive_ == nullptr) throw StoreError(fill(txt::kPathUnreadable, {path, why}));
  }
  // zip_discard closes the archive without writing it back; nothing here changes it.
  ~ZipStore() override { zip_discard(archive_); }

  std::optional<std::uint64_t> size_of(const std::string& name) override {
    zip_stat_t st;
    zip_stat_init(&st);
    // An entry whose stat does not carry a size is reported as absent, like a missing name.
    if (zip_stat(archive_, name.c_str(), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0)
      return std::nullopt;
    return st.size;
  }

  void read(const std::string& name,
            const std::function<void(const std::uint8_t*, std::size_t)>& sink) override {
    zip_file_t* file = zip_fopen(archive_, name.c_str(), 0);
    if (file == nullptr) throw StoreError(zip_strerror(archive_));
    std::vector<std::uint8_t> chunk(kStep);
    for (;;) {
      const zip_int64_t got = zip_fread(file, chunk.data(), chunk.size());
      // A negative count is a read error. The file has no RAII guard, so it is closed by hand
      // before throwing.
      if (got < 0) {
        const std::string why = zip_file_strerror(file);
        zip_fclose(file);
        throw StoreError(why);
      }
      if (got == 0) break;
      sink(chunk.data(), static_cast<std::size_t>(got));
    }
    zip_fclose(file);
  }

 private:
  zip_t* archive_ = nullptr;
};

}  // namespace

std::unique_ptr<RomStore> open_store(const std::string& path) {
  std::error_code ec;
  // An error while checking counts as not a directory. exists() with an error code then returns
  // false, so the path is reported with ENOENT.
  if (fs::is_directory(path, ec)) return std::make_unique<FolderStore>(path);
  if (!fs::exists(path, ec))
    throw StoreError(fill(txt::kPathUnreadable, {path, std::strerror(ENOENT)}));
  // Any other existing path, whether or not it is a regular file, is tried as a zip.
  return std::make_unique<ZipStore>(path);
}

}  // namespace neo::rom

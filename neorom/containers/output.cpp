// SPDX-License-Identifier: MIT
#include "containers/output.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/texts.hpp"
#include "characters.hpp"
#include "console.hpp"
#include "containers/staging.hpp"
#include "containers/zip_archive.hpp"
#include "file_path.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace fs = std::filesystem;
namespace txt = neorom_text;

namespace {

// A few: each worker holds a piece or two in memory.
unsigned deflating_threads(unsigned asked) {
  if (asked > 0) return asked;
  return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

class FolderSink : public RomSink {
 public:
  explicit FolderSink(const std::string& path) : staging_(checked(path), path, false) {}
  FolderSink(const FolderSink&) = delete;
  FolderSink& operator=(const FolderSink&) = delete;
  ~FolderSink() override {
    if (current_ != nullptr) std::fclose(current_);
  }

  fs::path final_path(const std::string& rom_name) const override { return staging_.folder() / file_path(rom_name); }

  void begin(const std::string& rom_name) override {
    close_current();
    current_ = staging_.stage(rom_name, current_name_);
  }

  void write(const std::uint8_t* data, std::size_t size) override {
    if (size > 0 && std::fwrite(data, 1, size, current_) != size) output_failed(current_name_, std::strerror(errno));
  }

  void end(std::uint32_t) override { close_current(); }

  void commit() override {
    close_current();
    staging_.rename_all();
    staging_.done();
  }

 private:
  static fs::path checked(const std::string& path) {
    std::error_code ec;
    if (fs::exists(file_path(path), ec) && !fs::is_directory(file_path(path), ec))
      throw OutputError(fill(txt::kOutputNotFolder, {path}));
    return file_path(path);
  }

  void close_current() {
    if (current_ == nullptr) return;
    std::FILE* file = current_;
    current_ = nullptr;
    const bool ok = std::fflush(file) == 0 && !std::ferror(file);
    const int saved = errno;
    if (std::fclose(file) != 0 || !ok) output_failed(current_name_, std::strerror(ok ? errno : saved));
  }

  Staging staging_;
  std::FILE* current_ = nullptr;
  std::string current_name_;
};

class ZipSink : public RomSink {
 public:
  ZipSink(const std::string& path, unsigned threads)
      : path_(path), staging_(checked(path), path, true), deflater_(std::make_unique<Deflater>(deflating_threads(threads))) {}
  ZipSink(const ZipSink&) = delete;
  ZipSink& operator=(const ZipSink&) = delete;
  // A worker may be writing into the staging folder, which goes after it.
  ~ZipSink() override { deflater_.reset(); }

  fs::path final_path(const std::string&) const override { return file_path(path_); }

  void begin(const std::string& rom_name) override {
    // A file of its own for each try: pieces of an earlier one may still be on their way.
    const fs::path file = staging_.fresh(".deflated");
    step([&] { roms_[rom_name] = {deflater_->begin(path_text(file)), std::nullopt}; });
    current_ = rom_name;
  }

  void write(const std::uint8_t* data, std::size_t size) override {
    step([&] { deflater_->write(data, size); });
  }

  void end(std::uint32_t crc) override {
    step([&] { deflater_->end(); });
    if (auto it = roms_.find(current_); it != roms_.end()) it->second.crc = crc;
  }

  void commit() override {
    if (!roms_.empty()) write_zip();
    staging_.done();
  }

 private:
  struct Rom {
    std::size_t number;               // in deflater_
    std::optional<std::uint32_t> crc;  // given at its end
  };

  static fs::path checked(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(file_path(path), ec)) throw OutputError(fill(txt::kOutputNotFolder, {path}));
    // The zip's own folder: the zip is renamed there from a file beside it.
    const fs::path folder = file_path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
  }

  template <class Run>
  void step(Run run) {
    try {
      run();
    } catch (const ZipError& e) {
      throw OutputError(fill(txt::kZipError, {path_, e.what()}));
    }
  }

  void write_zip() {
    // std::map keeps the names sorted, so the entries are in name order.
    std::vector<DeflatedRom> roms;
    step([&] {
      deflater_->finish();
      for (const auto& [name, rom] : roms_) {
        if (!rom.crc) throw std::logic_error(name + " was begun and never ended");
        roms.push_back(deflater_->result(rom.number));
        roms.back().name = name;
        roms.back().crc = *rom.crc;
      }
    });
    // Staged under a name of its own and renamed once whole, as a folder's
    // ROMs are, although libzip stages a zip too.
    staging_.publish(path_, [&](std::FILE* part) { step([&] { join_deflated(part, roms); }); });
  }

  std::string path_;
  Staging staging_;
  std::unique_ptr<Deflater> deflater_;
  std::map<std::string, Rom> roms_;
  std::string current_;
};

}  // namespace

bool is_zip_name(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = ascii_lower(c);
  return tail == ".zip";
}

std::unique_ptr<RomSink> open_sink(const std::string& path, unsigned threads) {
  if (is_zip_name(path)) return std::make_unique<ZipSink>(path, threads);
  return std::make_unique<FolderSink>(path);
}

}  // namespace neo::rom

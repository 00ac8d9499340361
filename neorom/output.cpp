// SPDX-License-Identifier: MIT
#include "output.hpp"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include "console.hpp"
#include "neorom_texts.hpp"
#include "platform.hpp"
#include "printed.hpp"
#include "zip_archive.hpp"

namespace neo::rom {

namespace fs = std::filesystem;
namespace txt = neorom_text;

namespace {

std::string run_tag() { return ".neorom-" + decimal(platform::process_id()); }

[[noreturn]] void fail(const std::string& what, const std::string& why) {
  throw OutputError(fill(txt::kOutputUnwritable, {what, why}));
}

// One fixed time for every entry, 1980-01-01 00:00 in MS-DOS form, and
// fixed attributes, so the same ROMs always give the same zip.
constexpr zip_uint16_t kDosTime = 0;
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint32_t kUnixMode = 0100644u << 16;

}  // namespace

bool is_zip_name(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return tail == ".zip";
}

Output::Output(std::string path) : path_(std::move(path)), zip_(is_zip_name(path_)) {
  std::error_code ec;
  if (zip_) {
    if (fs::is_directory(path_, ec)) throw OutputError(fill(txt::kOutputNotFolder, {path_}));
    folder_ = fs::path(path_ + run_tag());
  } else {
    folder_ = fs::path(path_);
    if (fs::exists(folder_, ec) && !fs::is_directory(folder_, ec))
      throw OutputError(fill(txt::kOutputNotFolder, {path_}));
  }
  if (!fs::is_directory(folder_, ec)) {
    // Parents too: the user named where the set goes.
    fs::path made;
    for (const fs::path& part : folder_) {
      made /= part;
      // A drive or the root is never made: under Wine "C:" reads as missing
      // and making it fails ("File exists").
      if (!made.has_relative_path() || fs::exists(made, ec)) continue;
      if (!fs::create_directory(made, ec)) fail(path_, ec.message());
      if (!made_folder_) {
        made_folder_ = true;
        first_made_ = made;
      }
    }
  }
}

Output::~Output() {
  if (!committed_) rollback();
}

fs::path Output::final_path(const std::string& rom_name) const {
  return zip_ ? fs::path(path_) : folder_ / rom_name;
}

fs::path Output::temporary(const std::string& rom_name) const {
  return zip_ ? folder_ / rom_name : folder_ / ("." + rom_name + run_tag() + ".tmp");
}

void Output::begin(const std::string& rom_name) {
  close_current();
  const fs::path temp = temporary(rom_name);
  staged_[rom_name] = temp;
  current_ = std::fopen(temp.string().c_str(), "wb");
  if (current_ == nullptr) fail(temp.string(), std::strerror(errno));
  current_name_ = temp.string();
}

void Output::write(const std::uint8_t* data, std::size_t size) {
  if (size > 0 && std::fwrite(data, 1, size, current_) != size) fail(current_name_, std::strerror(errno));
}

void Output::end() { close_current(); }

void Output::close_current() {
  if (current_ == nullptr) return;
  std::FILE* file = current_;
  current_ = nullptr;
  const bool ok = std::fflush(file) == 0 && !std::ferror(file);
  const int saved = errno;
  if (std::fclose(file) != 0 || !ok) fail(current_name_, std::strerror(ok ? errno : saved));
}

void Output::commit() {
  close_current();
  std::error_code ec;
  if (zip_) {
    if (!staged_.empty()) write_zip();
    fs::remove_all(folder_, ec);
  } else {
    rename_all();
  }
  committed_ = true;
}

void Output::rename_all() {
  // A file a ROM replaces first moves aside, so that a rename that fails can
  // put back every ROM renamed before it and every file they replaced.
  struct Done {
    fs::path final, temp, aside;
  };
  std::vector<Done> done;
  auto undo = [&]() noexcept {
    std::error_code ec;
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
      fs::rename(it->final, it->temp, ec);
      if (!it->aside.empty()) fs::rename(it->aside, it->final, ec);
    }
  };
  for (const auto& [name, temp] : staged_) {
    Done step{folder_ / name, temp, {}};
    std::error_code ec;
    // Never a folder: rename does not replace one, so it must fail below.
    const fs::file_type type = fs::symlink_status(step.final, ec).type();
    if (type != fs::file_type::not_found && type != fs::file_type::directory && !ec) {
      step.aside = folder_ / ("." + name + run_tag() + ".old");
      fs::rename(step.final, step.aside, ec);
      if (ec) {
        undo();
        fail(step.final.string(), ec.message());
      }
    }
    fs::rename(step.temp, step.final, ec);
    if (ec) {
      const std::error_code failed = ec;
      if (!step.aside.empty()) fs::rename(step.aside, step.final, ec);
      undo();
      fail(step.final.string(), failed.message());
    }
    done.push_back(std::move(step));
  }
  std::error_code ec;
  for (const Done& step : done)
    if (!step.aside.empty()) fs::remove(step.aside, ec);
}

void Output::write_zip() {
  // Staged under a name of its own and renamed once whole, as a folder's
  // ROMs are, although libzip stages a zip too.
  const std::string part = path_ + run_tag() + ".part";
  std::string why;
  zip_t* archive = open_zip(part, ZIP_CREATE | ZIP_TRUNCATE, why);
  if (archive == nullptr) throw OutputError(fill(txt::kZipError, {path_, why}));
  auto give_up = [&](const std::string& why) {
    zip_discard(archive);
    std::error_code ec;
    fs::remove(part, ec);
    throw OutputError(fill(txt::kZipError, {path_, why}));
  };
  // std::map keeps the names sorted, so the entries are in name order.
  for (const auto& [name, temp] : staged_) {
    zip_source_t* source = zip_source_file(archive, temp.string().c_str(), 0, -1);
    if (source == nullptr) give_up(zip_strerror(archive));
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      give_up(zip_strerror(archive));
    }
    const auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 0) != 0 ||
        zip_file_set_dostime(archive, i, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, kUnixMode) != 0)
      give_up(zip_strerror(archive));
  }
  if (zip_close(archive) != 0) give_up(zip_strerror(archive));
  std::error_code ec;
  fs::rename(part, path_, ec);
  if (ec) {
    fs::remove(part, ec);
    fail(path_, ec.message());
  }
}

void Output::rollback() noexcept {
  if (current_ != nullptr) {
    std::fclose(current_);
    current_ = nullptr;
  }
  std::error_code ec;
  for (const auto& entry : staged_) fs::remove(entry.second, ec);
  if (made_folder_) fs::remove_all(first_made_, ec);
}

}  // namespace neo::rom

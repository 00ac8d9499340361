// SPDX-License-Identifier: MIT
#include "containers/output.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "characters.hpp"
#include "console.hpp"
#include "base/texts.hpp"
#include "platform.hpp"
#include "printed.hpp"
#include "containers/zip_archive.hpp"

namespace neo::rom {

namespace fs = std::filesystem;
namespace txt = neorom_text;

namespace {

std::string run_tag() { return ".neorom-" + decimal(platform::process_id()); }

[[noreturn]] void fail(const std::string& what, const std::string& why) {
  throw OutputError(fill(txt::kOutputUnwritable, {what, why}));
}

// A few: each worker holds a piece or two in memory.
unsigned deflating_threads(unsigned asked) {
  if (asked > 0) return asked;
  return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

}  // namespace

bool is_zip_name(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = ascii_lower(c);
  return tail == ".zip";
}

Output::Output(std::string path, unsigned threads) : path_(std::move(path)), zip_(is_zip_name(path_)) {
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
  if (zip_) deflater_ = std::make_unique<Deflater>(deflating_threads(threads));
}

Output::~Output() {
  if (!committed_) rollback();
}

fs::path Output::final_path(const std::string& rom_name) const {
  return zip_ ? fs::path(path_) : folder_ / rom_name;
}

fs::path Output::temporary(const std::string& rom_name) const {
  return folder_ / ("." + rom_name + run_tag() + ".tmp");
}

template <class Step>
void Output::zip_step(Step step) {
  try {
    step();
  } catch (const ZipError& e) {
    throw OutputError(fill(txt::kZipError, {path_, e.what()}));
  }
}

void Output::begin(const std::string& rom_name) {
  if (zip_) {
    // A file of its own for each try: pieces of an earlier one may still be on their way.
    const fs::path file = folder_ / (decimal(++roms_begun_) + ".deflated");
    zip_step([&] { deflated_[rom_name] = deflater_->begin(file.string()); });
    return;
  }
  close_current();
  const fs::path temp = temporary(rom_name);
  staged_[rom_name] = temp;
  current_ = std::fopen(temp.string().c_str(), "wb");
  if (current_ == nullptr) fail(temp.string(), std::strerror(errno));
  current_name_ = temp.string();
}

void Output::write(const std::uint8_t* data, std::size_t size) {
  if (zip_) return zip_step([&] { deflater_->write(data, size); });
  if (size > 0 && std::fwrite(data, 1, size, current_) != size) fail(current_name_, std::strerror(errno));
}

void Output::end() {
  if (zip_) return zip_step([&] { deflater_->end(); });
  close_current();
}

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
    if (!deflated_.empty()) write_zip();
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
  // std::map keeps the names sorted, so the entries are in name order.
  std::vector<DeflatedRom> roms;
  zip_step([&] {
    deflater_->finish();
    for (const auto& [name, number] : deflated_) {
      roms.push_back(deflater_->result(number));
      roms.back().name = name;
    }
  });
  // Staged under a name of its own and renamed once whole, as a folder's
  // ROMs are, although libzip stages a zip too.
  const std::string part = path_ + run_tag() + ".part";
  std::error_code ec;
  try {
    join_deflated(part, roms);
  } catch (const ZipError& e) {
    fs::remove(part, ec);
    throw OutputError(fill(txt::kZipError, {path_, e.what()}));
  }
  fs::rename(part, path_, ec);
  if (ec) {
    const std::error_code failed = ec;
    fs::remove(part, ec);
    fail(path_, failed.message());
  }
}

void Output::rollback() noexcept {
  // A worker may be writing into the staging folder.
  deflater_.reset();
  if (current_ != nullptr) {
    std::fclose(current_);
    current_ = nullptr;
  }
  std::error_code ec;
  for (const auto& entry : staged_) fs::remove(entry.second, ec);
  if (made_folder_) fs::remove_all(first_made_, ec);
}

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "containers/staging.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "base/texts.hpp"
#include "console.hpp"
#include "file_path.hpp"
#include "platform.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace fs = std::filesystem;
namespace txt = neorom_text;

namespace {

// A name taken again and again is no accident of chance: give up.
constexpr int kTries = 100;

}  // namespace

void output_failed(const std::string& what, const std::string& why) {
  throw OutputError(fill(txt::kOutputUnwritable, {what, why}));
}

Staging::Staging(fs::path folder, std::string output, bool scratch)
    : folder_(std::move(folder)), output_(std::move(output)) {
  try {
    make_folders();
    if (!scratch) return;
    Named made;
    take_new_name("", true, output_, made,
                  [](const fs::path& path) { return platform::create_new_folder(path_text(path).c_str()); });
    scratch_ = made.path;
    folders_.push_back(std::move(made));
  } catch (...) {
    // No destructor runs for a constructor that throws.
    undo();
    throw;
  }
}

Staging::~Staging() {
  if (!done_) undo();
}

Temporary Staging::named(const fs::path& path, bool folder) const {
  try {
    return Temporary(path_text(path), folder);
  } catch (const std::length_error& e) {
    output_failed(output_, e.what());
  }
}

void Staging::make_folders() {
  std::error_code ec;
  if (fs::is_directory(folder_, ec)) return;
  // Parents too: the user named where the set goes.
  fs::path made;
  for (const fs::path& part : folder_) {
    made /= part;
    // A drive or the root is never made: under Wine "C:" reads as missing
    // and making it fails ("File exists").
    if (!made.has_relative_path() || fs::exists(made, ec)) continue;
    Named step{made, named(made, true)};
    const bool created = fs::create_directory(made, ec);
    if (ec) output_failed(output_, ec.message());
    if (created) folders_.push_back(std::move(step));
  }
}

fs::path Staging::random_name(const char* suffix) const {
  std::uint64_t bits = 0;
  if (!platform::random_bytes(&bits, sizeof bits)) output_failed(output_, txt::kNoRandomSource);
  std::string name = ".neorom-";
  for (int shift = 60; shift >= 0; shift -= 4) name += "0123456789abcdef"[(bits >> shift) & 15];
  return folder_ / (name + suffix);
}

template <typename Make>
void Staging::take_new_name(const char* suffix, bool folder, const std::string& what, Named& made, Make make) {
  for (int tries = 1;; ++tries) {
    made.path = random_name(suffix);
    made.name = named(made.path, folder);
    if (make(made.path)) return;
    const int error = errno;
    if (error != EEXIST || tries == kTries) {
      made.name.forget();  // nothing was made under it
      output_failed(what.empty() ? path_text(made.path) : what, std::strerror(error));
    }
  }
}

std::FILE* Staging::create(const char* suffix, const std::string& what, Named& made) {
  std::FILE* file = nullptr;
  take_new_name(suffix, false, what, made, [&](const fs::path& path) {
    file = platform::create_new_file(path_text(path).c_str());
    return file != nullptr;
  });
  return file;
}

void Staging::undo() noexcept {
  std::error_code ec;
  for (const auto& entry : staged_) fs::remove(entry.second.path, ec);
  for (const Named& file : fresh_) fs::remove(file.path, ec);
  // Innermost first; a folder that holds anything not of this run stays.
  for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) fs::remove(it->path, ec);
}

std::FILE* Staging::stage(const std::string& rom_name, std::string& temp) {
  if (const auto it = staged_.find(rom_name); it != staged_.end()) {
    std::error_code ec;
    fs::remove(it->second.path, ec);
    staged_.erase(it);
  }
  Named made;
  std::FILE* file = create(".tmp", "", made);
  temp = path_text(made.path);
  staged_.emplace(rom_name, std::move(made));
  return file;
}

fs::path Staging::fresh(const std::string& suffix) {
  const fs::path path = scratch_ / (decimal(fresh_.size() + 1) + suffix);
  fresh_.push_back({path, named(path, false)});
  return path;
}

void Staging::rename_all() {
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
    Done step{folder_ / name, temp.path, {}};
    std::error_code ec;
    // Never a folder: rename does not replace one, so it must fail below.
    const fs::file_type type = fs::symlink_status(step.final, ec).type();
    if (type != fs::file_type::not_found && type != fs::file_type::directory && !ec) {
      step.aside = random_name(".old");
      fs::rename(step.final, step.aside, ec);
      if (ec) {
        undo();
        output_failed(path_text(step.final), ec.message());
      }
    }
    fs::rename(step.temp, step.final, ec);
    if (ec) {
      const std::error_code failed = ec;
      if (!step.aside.empty()) fs::rename(step.aside, step.final, ec);
      undo();
      output_failed(path_text(step.final), failed.message());
    }
    done.push_back(std::move(step));
  }
  std::error_code ec;
  for (const Done& step : done)
    if (!step.aside.empty()) fs::remove(step.aside, ec);
}

void Staging::publish(const std::string& target, const std::function<void(std::FILE* part)>& write) {
  Named part;
  std::FILE* file = create(".part", output_, part);
  std::error_code ec;
  try {
    write(file);
    if (std::fclose(std::exchange(file, nullptr)) != 0) output_failed(output_, std::strerror(errno));
  } catch (...) {
    if (file != nullptr) std::fclose(file);
    fs::remove(part.path, ec);
    throw;
  }
  fs::rename(part.path, file_path(target), ec);
  if (ec) {
    const std::error_code failed = ec;
    fs::remove(part.path, ec);
    output_failed(target, failed.message());
  }
}

void Staging::done() {
  std::error_code ec;
  for (const Named& file : fresh_) fs::remove(file.path, ec);
  if (!scratch_.empty()) fs::remove(scratch_, ec);
  // Every name left has its final one now, or is gone: none is temporary.
  staged_.clear();
  fresh_.clear();
  folders_.clear();
  done_ = true;
}

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "containers/staging.hpp"

#include <system_error>
#include <utility>
#include <vector>

#include "base/texts.hpp"
#include "console.hpp"
#include "platform.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace fs = std::filesystem;
namespace txt = neorom_text;

void output_failed(const std::string& what, const std::string& why) {
  throw OutputError(fill(txt::kOutputUnwritable, {what, why}));
}

std::string Staging::tag() { return ".neorom-" + decimal(platform::process_id()); }

Staging::Staging(fs::path folder, std::string output, bool scratch)
    : folder_(std::move(folder)), output_(std::move(output)), scratch_(scratch) {
  std::error_code ec;
  if (fs::is_directory(folder_, ec)) return;
  // Parents too: the user named where the set goes.
  fs::path made;
  for (const fs::path& part : folder_) {
    made /= part;
    // A drive or the root is never made: under Wine "C:" reads as missing
    // and making it fails ("File exists").
    if (!made.has_relative_path() || fs::exists(made, ec)) continue;
    if (!fs::create_directory(made, ec)) output_failed(output_, ec.message());
    if (first_made_.empty()) first_made_ = made;
  }
}

Staging::~Staging() {
  if (done_) return;
  std::error_code ec;
  for (const auto& entry : staged_) fs::remove(entry.second, ec);
  if (!first_made_.empty()) fs::remove_all(first_made_, ec);
}

fs::path Staging::stage(const std::string& rom_name) {
  const fs::path temp = folder_ / ("." + rom_name + tag() + ".tmp");
  staged_[rom_name] = temp;
  return temp;
}

fs::path Staging::fresh(const std::string& suffix) { return folder_ / (decimal(++fresh_) + suffix); }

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
    Done step{folder_ / name, temp, {}};
    std::error_code ec;
    // Never a folder: rename does not replace one, so it must fail below.
    const fs::file_type type = fs::symlink_status(step.final, ec).type();
    if (type != fs::file_type::not_found && type != fs::file_type::directory && !ec) {
      step.aside = folder_ / ("." + name + tag() + ".old");
      fs::rename(step.final, step.aside, ec);
      if (ec) {
        undo();
        output_failed(step.final.string(), ec.message());
      }
    }
    fs::rename(step.temp, step.final, ec);
    if (ec) {
      const std::error_code failed = ec;
      if (!step.aside.empty()) fs::rename(step.aside, step.final, ec);
      undo();
      output_failed(step.final.string(), failed.message());
    }
    done.push_back(std::move(step));
  }
  std::error_code ec;
  for (const Done& step : done)
    if (!step.aside.empty()) fs::remove(step.aside, ec);
}

void Staging::publish(const std::string& target, const std::function<void(const std::string& part)>& write) {
  const std::string part = target + tag() + ".part";
  std::error_code ec;
  try {
    write(part);
  } catch (...) {
    fs::remove(part, ec);
    throw;
  }
  fs::rename(part, target, ec);
  if (ec) {
    const std::error_code failed = ec;
    fs::remove(part, ec);
    output_failed(target, failed.message());
  }
}

void Staging::done() {
  std::error_code ec;
  if (scratch_) fs::remove_all(folder_, ec);
  done_ = true;
}

}  // namespace neo::rom

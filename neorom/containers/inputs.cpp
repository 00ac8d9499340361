// SPDX-License-Identifier: MIT
#include "containers/inputs.hpp"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <system_error>

#include "console.hpp"
#include "base/texts.hpp"
#include "printed.hpp"
#include "containers/zip_archive.hpp"

namespace neo::rom {

namespace fs = std::filesystem;
namespace txt = neorom_text;

namespace {

// A zip by its first bytes, whatever its name: an APK, an OBB, a .zip.
bool is_zip(const fs::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.string().c_str(), "rb"), std::fclose);
  unsigned char head[4] = {};
  if (!file || std::fread(head, 1, 4, file.get()) != 4) return false;
  return head[0] == 'P' && head[1] == 'K' && ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6));
}

using Zip = std::unique_ptr<zip_t, void (*)(zip_t*)>;

Zip open_package(const std::string& path) {
  std::string why;
  zip_t* archive = open_zip(path, ZIP_RDONLY, why);
  if (archive == nullptr) throw SourceError(fill(txt::kPackageUnreadable, {path, why}));
  return Zip(archive, zip_discard);
}

class Gatherer {
 public:
  void add(const std::string& given) {
    std::error_code ec;
    const fs::file_status status = fs::status(given, ec);
    if (ec || !fs::exists(status)) throw SourceError(fill(txt::kSourceUnreadable, {given, std::strerror(ENOENT)}));
    if (fs::is_directory(status)) return add_folder(given);
    add_file(given, true);
  }

  std::vector<Input> inputs;

 private:
  void count(const std::string& where) {
    if (inputs.size() >= kMostInputs) throw SourceError(fill(txt::kTooManyInputs, {where, decimal(kMostInputs)}));
  }

  void add_file(const std::string& path, bool named) {
    std::error_code ec;
    // A pipe or a device could block a read for ever: only regular files are read.
    if (!fs::is_regular_file(path, ec)) {
      if (named) throw SourceError(fill(txt::kSourceUnreadable, {path, "not a regular file"}));
      return;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
      // A file named on the command line must be readable; one met in a folder may be skipped.
      if (named) throw SourceError(fill(txt::kSourceUnreadable, {path, ec.message()}));
      return;
    }
    if (is_zip(path)) return add_package(path);
    count(path);
    inputs.push_back({printable(path), path, "", size});
  }

  void add_folder(const std::string& folder) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) throw SourceError(fill(txt::kSourceUnreadable, {folder, ec.message()}));
    std::size_t seen = 0;
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (ec) throw SourceError(fill(txt::kSourceUnreadable, {folder, ec.message()}));
      // Folders count too: a tree of empty folders is no port either.
      if (++seen > kMostInputs) throw SourceError(fill(txt::kTooManyInputs, {folder, decimal(kMostInputs)}));
      if (!it->is_regular_file(ec)) continue;
      std::string path;
      try {
        path = it->path().string();
      } catch (const std::system_error&) {
        continue;  // a name the narrow file functions cannot open (Windows)
      }
      add_file(path, false);
    }
  }

  void add_package(const std::string& path) {
    const Zip archive = open_package(path);
    const zip_int64_t n = zip_get_num_entries(archive.get(), 0);
    if (n < 0 || static_cast<std::uint64_t>(n) > kMostInputs)
      throw SourceError(fill(txt::kTooManyInputs, {path, decimal(kMostInputs)}));
    for (zip_int64_t i = 0; i < n; ++i) {
      zip_stat_t st;
      zip_stat_init(&st);
      if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
      if ((st.valid & ZIP_STAT_NAME) == 0 || (st.valid & ZIP_STAT_SIZE) == 0) continue;
      const std::string name = st.name;
      if (name.empty() || name.back() == '/') continue;
      count(path);
      inputs.push_back({printable(path) + ":" + printable(name), path, name, st.size});
    }
  }
};

}  // namespace

struct PackageEntry::Open {
  Zip archive;
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file{nullptr, zip_fclose};
};

PackageEntry::PackageEntry(const std::string& package, const std::string& entry, std::string label)
    : open_(new Open{open_package(package)}), label_(std::move(label)) {
  zip_t* archive = open_->archive.get();
  zip_stat_t st;
  zip_stat_init(&st);
  auto fail = [&](const char* why) { throw SourceError(fill(txt::kSourceUnreadable, {label_, why})); };
  if (zip_stat(archive, entry.c_str(), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) fail(zip_strerror(archive));
  size_ = st.size;
  open_->file.reset(zip_fopen(archive, entry.c_str(), 0));
  if (!open_->file) fail(zip_strerror(archive));
}

PackageEntry::~PackageEntry() = default;

void PackageEntry::read(std::span<std::uint8_t> out) {
  std::size_t got = 0;
  while (got < out.size()) {
    const zip_int64_t n = zip_fread(open_->file.get(), out.data() + got, out.size() - got);
    if (n < 0) throw SourceError(fill(txt::kSourceUnreadable, {label_, zip_file_strerror(open_->file.get())}));
    if (n == 0) throw SourceError(fill(txt::kSourceUnreadable, {label_, "it holds less than its declared size"}));
    got += static_cast<std::size_t>(n);
  }
}

void PackageEntry::finish() {
  std::uint8_t spare = 0;
  const zip_int64_t past = zip_fread(open_->file.get(), &spare, 1);
  if (past < 0) throw SourceError(fill(txt::kSourceUnreadable, {label_, zip_file_strerror(open_->file.get())}));
  if (past > 0) throw SourceError(fill(txt::kSourceUnreadable, {label_, "it holds more than its declared size"}));
}

std::vector<Input> gather_inputs(const std::vector<std::string>& paths) {
  Gatherer g;
  for (const std::string& path : paths) g.add(path);
  return std::move(g.inputs);
}

std::vector<std::uint8_t> read_input(const Input& input, std::uint64_t limit) {
  if (input.size > limit) throw SourceError(fill(txt::kInputTooLarge, {input.label, decimal(input.size)}));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(input.size));
  if (input.entry.empty()) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(input.path.c_str(), "rb"), std::fclose);
    if (!file) throw SourceError(fill(txt::kSourceUnreadable, {input.label, std::strerror(errno)}));
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    // A file that grew or shrank since it was measured is not read half.
    if (got != bytes.size() || std::fgetc(file.get()) != EOF)
      throw SourceError(fill(txt::kSourceUnreadable, {input.label, "its size changed while it was read"}));
    return bytes;
  }
  // As many bytes as the listing declared, the size the limit was checked against.
  PackageEntry entry(input.path, input.entry, input.label);
  entry.read(bytes);
  entry.finish();
  return bytes;
}

std::string printable(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

}  // namespace neo::rom

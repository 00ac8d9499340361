// SPDX-License-Identifier: MIT
#include "containers/container.hpp"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/texts.hpp"
#include "console.hpp"
#include "containers/zip_archive.hpp"
#include "file_path.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace fs = std::filesystem;
namespace txt = neorom_text;

namespace {

// Every refusal of a container or entry goes through here, so what() carries the label in the
// kSourceUnreadable wording while reason() keeps the bare cause for verify's own message.
[[noreturn]] void refuse(const std::string& label, const std::string& why) {
  throw ContainerError(fill(txt::kSourceUnreadable, {label, why}), why);
}

// The message names the path and the limit, for instance "DIR holds more than 3 files: no port
// does" for a limit of 3, while reason() is always "too many files".
[[noreturn]] void too_many(const std::string& path, std::size_t most) {
  throw ContainerError(fill(txt::kTooManyInputs, {path, decimal(most)}), "too many files");
}

// Reads a folder's file, or a file named on its own, by its path with stdio. entry_.size is the
// size measured when it was listed, and read and finish hold the file to exactly that size.
class FileReader : public EntryReader {
 public:
  // The non-blocking status check comes before fopen. A missing path passes this check, so fopen
  // then fails and errno gives the ENOENT text the tests expect. The error_code keeps filesystem
  // errors from throwing here.
  explicit FileReader(Entry entry) : entry_(std::move(entry)), file_(nullptr, std::fclose) {
    // A pipe put in a file's place could block the open for ever.
    std::error_code ec;
    if (fs::exists(file_path(entry_.name), ec) && !fs::is_regular_file(file_path(entry_.name), ec))
      refuse(entry_.label, "not a regular file");
    file_.reset(std::fopen(entry_.name.c_str(), "rb"));
    if (!file_) refuse(entry_.label, std::strerror(errno));
  }

  std::uint64_t size() const override { return entry_.size; }

  // A short count without ferror is the end of the file, so 0 is returned only there. A short
  // count with ferror is refused with errno's text.
  std::size_t read_some(std::span<std::uint8_t> out) override {
    const std::size_t got = std::fread(out.data(), 1, out.size(), file_.get());
    if (got < out.size() && std::ferror(file_.get())) refuse(entry_.label, std::strerror(errno));
    return got;
  }

  // A file that grew or shrank since it was measured is not read half.
  void read(std::span<std::uint8_t> out) override {
    // Any short fread means the file shrank. For example, a size of 101 declared for a 100-byte
    // file gets 100 bytes here and is refused.
    if (std::fread(out.data(), 1, out.size(), file_.get()) != out.size()) changed();
  }
  void finish() override {
    // One more byte after the declared size means the file grew. A size of 99 declared for a
    // 100-byte file reads whole, then fgetc returns the 100th byte and the read is refused.
    if (std::fgetc(file_.get()) != EOF) changed();
  }

 private:
  [[noreturn]] void changed() { refuse(entry_.label, "its size changed while it was read"); }

  Entry entry_;
  // Owns the stdio handle, with fclose as its deleter, so the file is closed when the reader is
  // destroyed. It is null only until the constructor's reset.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
};

// Read exactly as large as the zip declares: libzip checks the CRC32 on
// the read past the end, so nothing is inflated past the declared size.
class ZipEntryReader : public EntryReader {
 public:
  // Opens by index, not by name, so when two entries share a name the one that was listed is read.
  // A failed open is refused with the archive's error text.
  ZipEntryReader(zip_t* archive, Entry entry)
      : entry_(std::move(entry)), file_(zip_fopen_index(archive, entry_.index, 0), zip_fclose) {
    if (!file_) refuse(entry_.label, zip_strerror(archive));
  }

  std::uint64_t size() const override { return entry_.size; }

  // A negative count from zip_fread, such as a CRC mismatch found at the end, is refused with the
  // file's own error text. Otherwise the count is returned as it is, 0 at the end.
  std::size_t read_some(std::span<std::uint8_t> out) override {
    const zip_int64_t n = zip_fread(file_.get(), out.data(), out.size());
    if (n < 0) refuse(entry_.label, zip_file_strerror(file_.get()));
    return static_cast<std::size_t>(n);
  }

  // Loops because zip_fread may return fewer bytes than asked for. A 0 before the span is full
  // means the entry inflated to less than its header declared.
  void read(std::span<std::uint8_t> out) override {
    std::size_t got = 0;
    while (got < out.size()) {
      const std::size_t n = read_some(out.subspan(got));
      if (n == 0) refuse(entry_.label, "it holds less than its declared size");
      got += n;
    }
  }

  // One byte is asked for past the declared size. Data there means the entry is longer than
  // declared; a libzip error at that point is thrown by read_some with its own text.
  void finish() override {
    std::uint8_t spare = 0;
    if (read_some({&spare, 1}) > 0) refuse(entry_.label, "it holds more than its declared size");
  }

 private:
  Entry entry_;
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file_;
};

// A folder on disk: path() is the folder, each entry's name and label are its full path, and its
// index is only a running count.
class Folder : public Container {
 public:
  explicit Folder(const std::string& path) : Container(path) {}
  using Container::open;
  bool packed() const override { return false; }

  // The error_code overloads are used throughout, so failures become ContainerError naming the
  // folder instead of filesystem_error. Subfolders it cannot enter are passed over, not refused.
  void list(std::size_t most, const std::function<void(const Entry&)>& visit) override {
    std::error_code ec;
    fs::recursive_directory_iterator it(file_path(path()), fs::directory_options::skip_permission_denied, ec);
    if (ec) refuse(path(), ec.message());
    std::size_t seen = 0;
    std::uint64_t index = 0;
    // increment(ec) is used in place of ++ so that a failed step lands in ec and is refused on the
    // next turn.
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (ec) refuse(path(), ec.message());
      // Folders count too: a tree of empty folders is no port either.
      if (++seen > most) too_many(path(), most);
      // Folders, pipes and the like have already been counted against most, but only regular files
      // are visited.
      if (!it->is_regular_file(ec)) continue;
      std::string file;
      try {
        file = path_text(it->path());
      } catch (const std::system_error&) {
        continue;  // a name the narrow file functions cannot open (Windows)
      }
      // One that cannot be measured is skipped: a port's files are the rest.
      if (auto entry = measured(file)) {
        // Numbered in visiting order, 0, 1, 2 and so on, among the files actually visited. The
        // folder's find ignores this index.
        entry->index = index++;
        visit(*entry);
      }
    }
  }

  // Only folder/name is looked at. A measurable regular file is a Kind::file entry. A name that is
  // absent, a folder, or fails its status check yields nullopt, and missing() then reports ENOENT.
  // Anything else that exists becomes Kind::other.
  std::optional<Entry> find(const std::string& name) override {
    const std::string file = path_text(file_path(path()) / file_path(name));
    if (auto entry = measured(file)) return entry;
    std::error_code ec;
    const fs::file_status status = fs::status(file_path(file), ec);
    if (ec || !fs::exists(status) || fs::is_directory(status)) return std::nullopt;
    // Size 0 and Kind::other: such an entry is reported as found, but open refuses it before
    // anything is opened.
    return Entry{printable(file), file, 0, 0, Entry::Kind::other};
  }
  std::optional<Entry> find(const std::string& name, std::uint64_t) override { return find(name); }

  // The kind check comes before any fopen, so a pipe under the looked-for name is never opened and
  // never blocks.
  std::unique_ptr<EntryReader> open(const Entry& entry) override {
    if (entry.kind != Entry::Kind::file) refuse(entry.label, txt::kNotRegular);
    return open_file_entry(entry);
  }

 protected:
  // A folder lookup fails only as absence, so the reason is always ENOENT's text.
  std::string missing() override { return std::strerror(ENOENT); }

 private:
  // Returns nullopt for anything that is not a regular file, or whose size cannot be read. list
  // then skips the file, and find falls through to its status check.
  static std::optional<Entry> measured(const std::string& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file_path(file), ec)) return std::nullopt;
    const auto size = fs::file_size(file_path(file), ec);
    if (ec) return std::nullopt;
    return Entry{printable(file), file, size, 0, Entry::Kind::file};
  }
};

class Zip : public Container {
 public:
  // A null archive is turned into ContainerError here, so any Zip that is constructed holds an
  // open archive for its destructor to discard.
  explicit Zip(const std::string& path) : Container(path) {
    std::string why;
    archive_ = open_zip(path, ZIP_RDONLY, why);
    if (archive_ == nullptr) throw ContainerError(fill(txt::kPackageUnreadable, {path, why}), why);
  }
  // The buffer source is created with freep 0, so libzip never frees the caller's bytes; they must
  // outlive the Zip. When the open fails, the source is freed here. archive_ stays null if the
  // source itself cannot be made, and that null selects the throw.
  Zip(std::span<const std::uint8_t> bytes, const std::string& label) : Container(label) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source != nullptr) archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive_ == nullptr) {
      if (source != nullptr) zip_source_free(source);
      const std::string why = zip_error_strerror(&error);
      zip_error_fini(&error);
      throw ContainerError(fill(txt::kPackageUnreadable, {label, why}), why);
    }
    zip_error_fini(&error);
  }
  // Copying is deleted: two copies would each zip_discard the same archive.
  Zip(const Zip&) = delete;
  Zip& operator=(const Zip&) = delete;
  ~Zip() override { zip_discard(archive_); }
  using Container::open;
  bool packed() const override { return true; }

  // The limit is checked before anything is visited, against every entry including folders. For
  // example, 3 entries against a limit of 1 are refused even though only 2 are files. Entries
  // whose stat fails, lacks a name or size, or names a folder (a trailing '/') are skipped
  // silently.
  void list(std::size_t most, const std::function<void(const Entry&)>& visit) override {
    const zip_int64_t n = zip_get_num_entries(archive_, 0);
    if (n < 0 || static_cast<std::uint64_t>(n) > most) too_many(path(), most);
    for (zip_int64_t i = 0; i < n; ++i) {
      zip_stat_t st;
      zip_stat_init(&st);
      if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
      if ((st.valid & ZIP_STAT_NAME) == 0 || (st.valid & ZIP_STAT_SIZE) == 0) continue;
      const std::string name = st.name;
      if (name.empty() || name.back() == '/') continue;
      // The zip's own index is kept, so after a skipped folder entry at 0 the listed files carry
      // indices 1 and 2.
      visit({label_of(name), name, st.size, static_cast<std::uint64_t>(i)});
    }
  }

  std::optional<Entry> find(const std::string& name) override {
    // A name that is not found leaves libzip's own not-found error in the archive for missing(). A
    // name that is found is built through the indexed find, so both paths produce the same Entry.
    const zip_int64_t i = zip_name_locate(archive_, name.c_str(), 0);
    if (i < 0) return std::nullopt;
    return find(name, static_cast<std::uint64_t>(i));
  }

  // The index must still hold exactly this name. Otherwise the archive error is set to
  // ZIP_ER_NOENT so that missing() reports absence, for instance for an index past the last entry.
  std::optional<Entry> find(const std::string& name, std::uint64_t index) override {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, index, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0 ||
        (st.valid & ZIP_STAT_NAME) == 0 || name != st.name) {
      zip_error_set(zip_get_error(archive_), ZIP_ER_NOENT, 0);
      return std::nullopt;
    }
    return Entry{label_of(name), name, st.size, index};
  }

  // No kind check is needed: both zip finds and list build Entries with the default Kind::file.
  std::unique_ptr<EntryReader> open(const Entry& entry) override {
    return std::make_unique<ZipEntryReader>(archive_, entry);
  }

 protected:
  std::string missing() override { return zip_strerror(archive_); }

 private:
  // The label is "ZIP:ENTRY" with both parts made printable, for example PATH + ":assets/b.bin".
  std::string label_of(const std::string& name) const { return printable(path()) + ":" + printable(name); }

  zip_t* archive_ = nullptr;
};

}  // namespace

std::unique_ptr<EntryReader> open_file_entry(const Entry& entry) { return std::make_unique<FileReader>(entry); }

// The caller's label replaces the listed one, so every later refusal names the source as the
// report does, for example "PORT:rom.bin".
std::unique_ptr<EntryReader> Container::open(const std::string& name, const std::string& label) {
  std::optional<Entry> entry = find(name);
  if (!entry) refuse(label, missing());
  entry->label = label;
  return open(*entry);
}

std::unique_ptr<EntryReader> Container::open(const std::string& name, std::uint64_t index, const std::string& label) {
  std::optional<Entry> entry = find(name, index);
  if (!entry) refuse(label, missing());
  entry->label = label;
  return open(*entry);
}

// An unopenable file, or one shorter than 4 bytes, simply is not a zip; nothing is thrown.
bool starts_as_zip(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  std::uint8_t head[4] = {};
  if (!file || std::fread(head, 1, 4, file.get()) != 4) return false;
  return starts_as_zip(head);
}

// Only the first four bytes decide. A span shorter than 4, like a 2-byte entry holding 'P','K', is
// never taken for a zip.
bool starts_as_zip(std::span<const std::uint8_t> head) {
  return head.size() >= 4 && head[0] == 'P' && head[1] == 'K' &&
         ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6));
}

std::unique_ptr<Container> open_folder(const std::string& path) { return std::make_unique<Folder>(path); }

std::unique_ptr<Container> open_zip_package(const std::string& path) { return std::make_unique<Zip>(path); }

std::unique_ptr<Container> open_zip_bytes(std::span<const std::uint8_t> bytes, const std::string& label) {
  return std::make_unique<Zip>(bytes, label);
}

// Anything that exists and is not a folder goes to the zip opener, so a plain file that is not a
// zip is refused with libzip's reason. Only a missing path gets ENOENT.
std::unique_ptr<Container> open_container(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(file_path(path), ec)) return open_folder(path);
  if (!fs::exists(file_path(path), ec)) refuse(path, std::strerror(ENOENT));
  return open_zip_package(path);
}

// Replaces one byte for one, so the length is kept. Only bytes below 0x20 and 0x7F change; bytes
// of 0x80 and up stay, so UTF-8 names print unchanged. For example "a\tb" becomes "a?b".
std::string printable(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

}  // namespace neo::rom

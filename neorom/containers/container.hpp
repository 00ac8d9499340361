// SPDX-License-Identifier: MIT
// A folder or a zip read the same way: its files listed, each read in
// pieces. It serves both a port's files and the ROM files verify checks.
// Nothing is unpacked to disk, and no name read from a zip ever becomes a
// path.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/errors.hpp"

namespace neo::rom {

// A container or an entry that cannot be read. what() says it as a port's
// source is reported; reason() is why alone, for verify's own words.
class ContainerError : public SourceError {
 public:
  ContainerError(const std::string& message, std::string reason)
      : SourceError(message), reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

struct Entry {
  // A folder may hold a pipe, a device or a link to one under the name
  // looked for: found, but never opened, as a read of it could wait for ever.
  enum class Kind { file, other };

  std::string label;  // as the report names it: the path, or ZIP:ENTRY
  std::string name;   // a folder's file: its path; a zip's entry: its name
  std::uint64_t size = 0;
  std::uint64_t index = 0;  // a zip's entry: its number in the zip
  Kind kind = Kind::file;
};

// One entry, read in order. Throws ContainerError naming the entry by its
// label.
class EntryReader {
 public:
  virtual ~EntryReader() = default;
  // The size the listing declared.
  virtual std::uint64_t size() const = 0;
  // Up to out.size() bytes; 0 at the end.
  virtual std::size_t read_some(std::span<std::uint8_t> out) = 0;
  // Exactly out.size() bytes: an entry that ends first is refused.
  virtual void read(std::span<std::uint8_t> out) = 0;
  // After the declared size: the entry ends there (a zip's: its CRC32 is right).
  virtual void finish() = 0;
};

// A file read as an entry: `entry.name` is its path.
std::unique_ptr<EntryReader> open_file_entry(const Entry& entry);

class Container {
 public:
  virtual ~Container() = default;
  const std::string& path() const { return path_; }
  // A zip's entries are named inside it; a folder's files by their paths.
  virtual bool packed() const = 0;

  // Every file in the order met: a folder's walked through its subfolders,
  // a zip's entries (not its folders). Past `most` files (a folder counts
  // its subfolders too) throws ContainerError.
  virtual void list(std::size_t most, const std::function<void(const Entry&)>& visit) = 0;
  // The file of exactly that name: in a folder, folder/name (not looked for
  // deeper; a folder is none), of Kind::other when it is there but no
  // regular file; in a zip, the entry.
  virtual std::optional<Entry> find(const std::string& name) = 0;
  // As listed: in a zip, the entry of that index if it still has that name
  // (two entries may share one); in a folder, the file of that name.
  virtual std::optional<Entry> find(const std::string& name, std::uint64_t index) = 0;
  // Its reader; the container must outlive it. Throws ContainerError for
  // an entry of Kind::other.
  virtual std::unique_ptr<EntryReader> open(const Entry& entry) = 0;

  // The entry of that name, opened and named `label`; one that is missing
  // is refused with the reason.
  std::unique_ptr<EntryReader> open(const std::string& name, const std::string& label);
  // The same for the entry listed with that index.
  std::unique_ptr<EntryReader> open(const std::string& name, std::uint64_t index, const std::string& label);

 protected:
  explicit Container(std::string path) : path_(std::move(path)) {}
  // Why an entry looked for was not found.
  virtual std::string missing() = 0;

 private:
  std::string path_;
};

// A zip by its first bytes, whatever its name: an APK, an OBB, a .zip.
bool starts_as_zip(const std::string& path);
bool starts_as_zip(std::span<const std::uint8_t> head);

std::unique_ptr<Container> open_folder(const std::string& path);
// Throws ContainerError: "cannot read PATH as a zip package: WHY".
std::unique_ptr<Container> open_zip_package(const std::string& path);
// A zip held in memory, named `label`; the bytes must outlive it. Throws
// ContainerError as open_zip_package does.
std::unique_ptr<Container> open_zip_bytes(std::span<const std::uint8_t> bytes, const std::string& label);
// A folder when `path` is one, else a zip. Throws ContainerError, for a
// path that is not there too.
std::unique_ptr<Container> open_container(const std::string& path);

// A name as it may be printed: control characters shown as '?'.
std::string printable(std::string_view name);

}  // namespace neo::rom

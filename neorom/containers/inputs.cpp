// SPDX-License-Identifier: MIT
#include "containers/inputs.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/texts.hpp"
#include "console.hpp"
#include "file_path.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace fs = std::filesystem;
namespace txt = neorom_text;

namespace {

class Gatherer {
 public:
  void add(const std::string& given) {
    std::error_code ec;
    const fs::file_status status = fs::status(file_path(given), ec);
    if (ec || !fs::exists(status)) throw SourceError(fill(txt::kSourceUnreadable, {given, std::strerror(ENOENT)}));
    if (fs::is_directory(status)) {
      // A file met in a folder that cannot be measured is skipped there.
      const auto folder = open_folder(given);
      return folder->list(kMostInputs, [&](const Entry& file) { add_file(input_of(*folder, file)); });
    }
    // A file named on the command line must be readable.
    // A pipe or a device could block a read for ever: only regular files are read.
    if (!fs::is_regular_file(file_path(given), ec)) throw SourceError(fill(txt::kSourceUnreadable, {given, "not a regular file"}));
    const auto size = fs::file_size(file_path(given), ec);
    if (ec) throw SourceError(fill(txt::kSourceUnreadable, {given, ec.message()}));
    add_file({printable(given), given, "", size});
  }

  std::vector<Input> inputs;

 private:
  void count(const std::string& where) {
    if (inputs.size() >= kMostInputs) throw SourceError(fill(txt::kTooManyInputs, {where, decimal(kMostInputs)}));
  }

  void add_file(Input file) {
    if (starts_as_zip(file.path)) return add_package(file.path);
    count(file.path);
    inputs.push_back(std::move(file));
  }

  void add_package(const std::string& path) {
    const auto package = open_zip_package(path);
    package->list(kMostInputs, [&](const Entry& entry) {
      count(path);
      Input in = input_of(*package, entry);
      in.package = holds_zip(*package, entry);
      inputs.push_back(std::move(in));
    });
  }

  // Its first bytes alone are read: an entry that cannot be is no package.
  static bool holds_zip(Container& package, const Entry& entry) {
    if (entry.size < 4) return false;
    try {
      std::uint8_t head[4] = {};
      const auto reader = package.open(entry);
      std::size_t got = 0;
      while (got < 4) {
        const std::size_t n = reader->read_some(std::span(head).subspan(got));
        if (n == 0) return false;
        got += n;
      }
      return starts_as_zip(head);
    } catch (const ContainerError&) {
      return false;
    }
  }
};

}  // namespace

Input input_of(const Container& files, const Entry& entry) {
  if (files.packed()) return {entry.label, files.path(), entry.name, entry.size, entry.index};
  return {entry.label, entry.name, "", entry.size};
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
    const auto file = open_file_entry({input.label, input.path, input.size, 0});
    file->read(bytes);
    file->finish();
    return bytes;
  }
  // As many bytes as the listing declared, the size the limit was checked against.
  const auto package = open_zip_package(input.path);
  const auto entry = package->open(input.entry, input.index, input.label);
  entry->read(bytes);
  entry->finish();
  return bytes;
}

}  // namespace neo::rom

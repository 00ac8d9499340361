// SPDX-License-Identifier: MIT
// Where built ROMs go: a folder, or a zip when the name ends in ".zip".
// Every ROM is first written under a temporary name and only takes its
// final name once the whole set has been written, so a failed run leaves
// nothing behind and never a half-written file under a ROM's name. For a
// zip, each ROM is deflated as it is written, in pieces on worker threads,
// into a file of the staging folder, and commit() joins them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "base/errors.hpp"

namespace neo::rom {

class Deflater;

bool is_zip_name(const std::string& path);

class Output {
 public:
  // Makes the folder (or, for a zip, a staging folder beside it). Throws
  // OutputError. `threads`: how many pieces of a zip's ROMs are deflated at
  // once (0: one a core, up to 4); the zip is the same whatever the number.
  explicit Output(std::string path, unsigned threads = 0);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  // Without commit(), removes everything this run made.
  ~Output();

  // The file a ROM will have when the set is committed (for a zip, the zip).
  std::filesystem::path final_path(const std::string& rom_name) const;

  // Starts (or starts again) the temporary file of a ROM.
  void begin(const std::string& rom_name);
  void write(const std::uint8_t* data, std::size_t size);
  void end();

  // Gives every ROM written its final name, or writes and renames the zip.
  void commit();

 private:
  std::filesystem::path temporary(const std::string& rom_name) const;
  void close_current();
  void rollback() noexcept;
  void rename_all();
  void write_zip();
  template <class Step>
  void zip_step(Step step);

  std::string path_;
  bool zip_ = false;
  std::filesystem::path folder_;   // the output folder, or the zip's staging folder
  bool made_folder_ = false;
  std::filesystem::path first_made_;  // the outermost folder this run made
  std::map<std::string, std::filesystem::path> staged_;  // ROM name -> temporary file
  std::FILE* current_ = nullptr;
  std::string current_name_;
  std::unique_ptr<Deflater> deflater_;       // for a zip
  std::map<std::string, std::size_t> deflated_;  // ROM name -> its number in deflater_
  std::uint64_t roms_begun_ = 0;
  bool committed_ = false;
};

}  // namespace neo::rom

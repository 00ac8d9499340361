// SPDX-License-Identifier: MIT
// What the unit tests and the fuzzers share: a scratch folder, file
// contents, random bytes, argument vectors, a console of temporary files and
// the bit-by-bit reading of the planar tile layout.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console.hpp"

namespace neo::test {

using Bytes = std::vector<std::uint8_t>;

// A folder of one test's own, removed with what it holds at the end. The
// name is unique: CTest runs tests side by side, and Windows cannot remove
// a folder while another test holds a file in it open.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& label);
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  const std::filesystem::path& dir() const { return dir_; }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

// Writes `data` to the file `path`; false when it could not.
bool write_file(const std::string& path, const Bytes& data);
// The whole file; empty when it cannot be read.
Bytes read_file(const std::string& path);
// Everything an open stream holds, read from its start.
std::string contents(std::FILE* stream);

// `n` bytes from a fixed seed, the same on every host.
Bytes random_bytes(std::size_t n, unsigned seed);

// A program's argument vector, argv[argc] null, from plain strings.
class Argv {
 public:
  explicit Argv(std::vector<std::string> args);
  int argc() const { return static_cast<int>(args_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> args_;
  std::vector<char*> pointers_;
};

// The three standard streams as files of a scratch folder, closed and
// removed at the end.
class ConsoleFiles {
 public:
  ConsoleFiles();
  ConsoleFiles(const ConsoleFiles&) = delete;
  ConsoleFiles& operator=(const ConsoleFiles&) = delete;
  ~ConsoleFiles();

  const Console& console() const { return con_; }
  std::string out() const { return contents(con_.out); }
  std::string err() const { return contents(con_.err); }

 private:
  ScratchFolder folder_;  // before con_: its files are made in it
  Console con_;
};

// The planar tile layout read bit by bit: bit b of pixel p in row r lands
// in byte 64h + 4r + q of its tile as bit p % 8, h = 1 for pixels 0-7,
// q = 0, 2, 1, 3 for b = 0..3. Missing bytes of a partial tile read as zero.
void reference_planar(const std::uint8_t* in, std::uint8_t* out, std::size_t length);
Bytes reference_planar(const Bytes& in);

}  // namespace neo::test

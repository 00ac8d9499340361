// SPDX-License-Identifier: MIT
#include "test_support.hpp"

#include <cstring>
#include <random>
#include <stdexcept>

namespace neo::test {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& label)
    : dir_(fs::temp_directory_path() /
           ("neo-" + label + "-" + std::to_string(std::random_device{}()) + "-" +
            std::to_string(std::random_device{}()))) {
  // The folder is emptied first in case a leftover of the same name exists, then made with any
  // missing parents. Both calls throw std::filesystem::filesystem_error on failure, so a test
  // cannot start without its folder.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
}

ScratchFolder::~ScratchFolder() {
  // The error_code overload keeps a failed removal, such as a file another test still holds open,
  // from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

bool write_file(const std::string& path, const Bytes& data) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  // Empty data skips fwrite, so no pointer from an empty vector reaches it; the file is still
  // made, with zero bytes.
  const bool written = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // fclose is checked too, since buffered bytes are only written there and a failure would
  // otherwise go unseen.
  return std::fclose(f) == 0 && written;
}

Bytes read_file(const std::string& path) {
  Bytes data;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return data;
  for (int c; (c = std::fgetc(f)) != EOF;) data.push_back(static_cast<std::uint8_t>(c));
  std::fclose(f);
  return data;
}

std::string contents(std::FILE* stream) {
  // rewind clears the stream's end and error flags as well as its position, so a stream just
  // written can be read in full. The position stays at the end afterwards.
  std::rewind(stream);
  std::string s;
  for (int c; (c = std::fgetc(stream)) != EOF;) s.push_back(static_cast<char>(c));
  return s;
}

Bytes random_bytes(std::size_t n, unsigned seed) {
  // mt19937 is fully defined by the standard, so a seed gives the same sequence everywhere; each
  // byte is the low 8 bits of one draw.
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

Argv::Argv(std::vector<std::string> args) : args_(std::move(args)) {
  // The pointers point into the strings held in args_, so args_ must not change after this.
  for (std::string& a : args_) pointers_.push_back(a.data());
  // The trailing null is argv[argc], as a program's argument vector has.
  pointers_.push_back(nullptr);
}

// Files of a folder of its own, not tmpfile(): Windows' tmpfile() names
// clash between tests run side by side, and then gives no file at all.
ConsoleFiles::ConsoleFiles()
    : folder_("console"),
      con_{std::fopen(folder_.path("in").c_str(), "w+b"), std::fopen(folder_.path("out").c_str(), "w+b"),
           std::fopen(folder_.path("err").c_str(), "w+b")} {
  if (con_.in == nullptr || con_.out == nullptr || con_.err == nullptr)
    throw std::runtime_error("cannot make the console's files in " + folder_.dir().string());
}

ConsoleFiles::~ConsoleFiles() {
  for (std::FILE* f : {con_.in, con_.out, con_.err})
    if (f != nullptr) std::fclose(f);
}

void reference_planar(const std::uint8_t* in, std::uint8_t* out, std::size_t length) {
  constexpr std::size_t kTile = 128;
  static const int lane[4] = {0, 2, 1, 3};
  // Bits are ORed into out below, so it must start at zero.
  if (length != 0) std::memset(out, 0, length);
  for (std::size_t t = 0; t < length; t += kTile)
    for (std::size_t r = 0; r < 16; ++r)
      for (std::size_t p = 0; p < 16; ++p) {
        // For example, pixel 9 of row 15 in tile 0 reads the high nibble of byte 120 + 4 = 124.
        // Its bit 2 goes to byte 0 + 0 + 60 + lane[2] = 61 as bit 1, which is 0x02.
        const std::size_t at = t + 8 * r + p / 2;
        const int byte = at < length ? in[at] : 0;
        const int pixel = p % 2 == 0 ? byte & 15 : byte >> 4;
        for (int b = 0; b < 4; ++b) {
          const std::size_t to = t + 64 * (p < 8 ? 1 : 0) + 4 * r + static_cast<std::size_t>(lane[b]);
          // The check `to < length` drops bits that would land past the end of a partial last
          // tile.
          if ((pixel >> b & 1) && to < length) out[to] = static_cast<std::uint8_t>(out[to] | 1 << (p % 8));
        }
      }
}

Bytes reference_planar(const Bytes& in) {
  Bytes out(in.size());
  reference_planar(in.data(), out.data(), in.size());
  return out;
}

}  // namespace neo::test

// SPDX-License-Identifier: MIT
// Turns MAME's dumps of a cartridge's memory regions back into the files a
// port ships, so that neorom can be checked against what MAME loads.
//
//   mame_port_files DUMPDIR OUTDIR
//     DUMPDIR/maincpu.bin       -> OUTDIR/game_m68k   (as is)
//     DUMPDIR/sprites.bin       -> OUTDIR/game_tiles  (planar image back to port tiles)
//     DUMPDIR/fixed.bin         -> OUTDIR/game_sfix   (S ROM order back to row order)
//     DUMPDIR/audiocpu.bin      -> OUTDIR/game_m1     (without MAME's first 64 KiB window)
//     DUMPDIR/NAME.bin          -> OUTDIR/game_NAME   (as is)
//
// The inverse conversions are read off neorom's own forward functions, so a
// change there changes them too.
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "swaps.hpp"
#include "tile_planes.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Larger than any region of a NEOGEO cartridge (sprites reach 0x4000000).
constexpr std::uintmax_t kMaxDump = std::uintmax_t{256} << 20;
// The M1 sits at 0x10000 of the audiocpu region; the first 64 KiB are a copy.
constexpr std::size_t kAudioWindow = 0x10000;

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Bytes read_dump(const fs::path& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) throw Failure(path.string() + ": " + error.message());
  if (size == 0) throw Failure(path.string() + ": empty");
  if (size > kMaxDump) throw Failure(path.string() + ": " + std::to_string(size) + " bytes, more than any region");
  Bytes data(static_cast<std::size_t>(size));
  std::FILE* file = std::fopen(path.string().c_str(), "rb");
  if (file == nullptr) throw Failure(path.string() + ": " + std::strerror(errno));
  const std::size_t got = std::fread(data.data(), 1, data.size(), file);
  const bool more = std::fgetc(file) != EOF;
  std::fclose(file);
  if (got != data.size() || more) throw Failure(path.string() + ": changed size while read");
  return data;
}

void write_file(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  if (file == nullptr) throw Failure(path.string() + ": " + std::strerror(errno));
  const bool written = std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) throw Failure(path.string() + ": write failed");
}

// What neorom does to one port tile: its nibbles reversed, then planar,
// stored as the interleaved image (even bytes, odd bytes).
std::array<std::uint8_t, neo::sprites::kTileBytes> forward_tile(const std::uint8_t* tile) {
  constexpr std::size_t n = neo::sprites::kTileBytes;
  std::array<std::uint8_t, n> work{};
  std::array<std::uint8_t, n / 2> even{}, odd{};
  neo::swaps::reverse_nibbles(tile, work.data(), n / neo::swaps::kGroupBytes);
  neo::sprites::to_planar_split(work.data(), n, even.data(), odd.data());
  std::array<std::uint8_t, n> image{};
  for (std::size_t i = 0; i < n / 2; ++i) {
    image[2 * i] = even[i];
    image[2 * i + 1] = odd[i];
  }
  return image;
}

// For each bit of a port tile, the bit of the image it lands on. The forward
// conversion must move bits only; anything else is an error here.
std::vector<std::uint16_t> tile_bit_sources() {
  constexpr std::size_t bits = neo::sprites::kTileBytes * 8;
  std::vector<std::uint16_t> source(bits);
  std::vector<bool> taken(bits, false);
  std::array<std::uint8_t, neo::sprites::kTileBytes> tile{};
  if (forward_tile(tile.data()) != tile) throw Failure("the tile conversion does not keep a blank tile blank");
  for (std::size_t b = 0; b < bits; ++b) {
    tile.fill(0);
    tile[b / 8] = static_cast<std::uint8_t>(1u << (b % 8));
    const auto image = forward_tile(tile.data());
    int found = -1;
    for (std::size_t p = 0; p < bits; ++p)
      if ((image[p / 8] >> (p % 8) & 1) != 0) {
        if (found >= 0) throw Failure("the tile conversion spreads one bit over several");
        found = static_cast<int>(p);
      }
    if (found < 0 || taken[static_cast<std::size_t>(found)])
      throw Failure("the tile conversion is not a bit permutation");
    taken[static_cast<std::size_t>(found)] = true;
    source[b] = static_cast<std::uint16_t>(found);
  }
  return source;
}

void tiles_from_image(const std::uint8_t* image, std::uint8_t* tile, const std::vector<std::uint16_t>& source) {
  std::memset(tile, 0, neo::sprites::kTileBytes);
  for (std::size_t b = 0; b < source.size(); ++b) {
    const unsigned p = source[b];
    tile[b / 8] |= static_cast<std::uint8_t>((image[p / 8] >> (p % 8) & 1) << (b % 8));
  }
}

Bytes port_tiles(const Bytes& image) {
  constexpr std::size_t n = neo::sprites::kTileBytes;
  if (image.size() % n != 0) throw Failure("sprites: " + std::to_string(image.size()) + " bytes, not whole tiles");
  const auto source = tile_bit_sources();
  Bytes tiles(image.size());
  for (std::size_t at = 0; at < image.size(); at += n) tiles_from_image(image.data() + at, tiles.data() + at, source);
  // The inverse, put through the forward conversion, gives the image back.
  for (std::size_t at = 0; at < image.size(); at += n * 4099) {
    const auto again = forward_tile(tiles.data() + at);
    if (std::memcmp(again.data(), image.data() + at, n) != 0) throw Failure("sprites: the inverse tile conversion is wrong");
  }
  return tiles;
}

// fix_tile_order moves whole bytes within a tile: push the numbers 0..31
// through it and read off where each byte comes from.
Bytes port_fix(const Bytes& rom) {
  constexpr std::size_t n = neo::swaps::kFixTileBytes;
  if (rom.size() % n != 0) throw Failure("fixed: " + std::to_string(rom.size()) + " bytes, not whole tiles");
  std::array<std::uint8_t, n> counting{}, order{};
  for (std::size_t i = 0; i < n; ++i) counting[i] = static_cast<std::uint8_t>(i);
  neo::swaps::fix_tile_order(counting.data(), order.data(), 1);
  std::array<bool, n> taken{};
  for (std::uint8_t from : order) {
    if (from >= n || taken[from]) throw Failure("the fix tile order is not a byte permutation");
    taken[from] = true;
  }
  Bytes rows(rom.size());
  for (std::size_t at = 0; at < rom.size(); at += n)
    for (std::size_t j = 0; j < n; ++j) rows[at + order[j]] = rom[at + j];
  Bytes again(rom.size());
  neo::swaps::fix_tile_order(rows.data(), again.data(), rows.size() / n);
  if (again != rom) throw Failure("fixed: the inverse fix tile order is wrong");
  return rows;
}

// Region names become file names: only letters, digits and '_' pass.
bool plain_name(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

void convert(const fs::path& dumps, const fs::path& out) {
  std::error_code error;
  if (!fs::is_directory(dumps, error)) throw Failure(dumps.string() + ": not a folder");
  if (!fs::is_directory(out, error)) throw Failure(out.string() + ": not a folder");
  std::map<std::string, fs::path> found;
  for (const auto& entry : fs::directory_iterator(dumps)) {
    const fs::path& path = entry.path();
    if (path.extension() != ".bin") continue;
    const std::string name = path.stem().string();
    if (!plain_name(name)) throw Failure(path.string() + ": not a region dump name");
    if (!entry.is_regular_file()) throw Failure(path.string() + ": not a file");
    found[name] = path;
  }
  if (found.empty()) throw Failure(dumps.string() + ": no region dumps (*.bin)");
  for (const auto& [name, path] : found) {
    const Bytes data = read_dump(path);
    std::string file = "game_" + name;
    if (name == "maincpu") {
      file = "game_m68k";
      write_file(out / file, data.data(), data.size());
    } else if (name == "sprites") {
      file = "game_tiles";
      const Bytes tiles = port_tiles(data);
      write_file(out / file, tiles.data(), tiles.size());
    } else if (name == "fixed") {
      file = "game_sfix";
      const Bytes rows = port_fix(data);
      write_file(out / file, rows.data(), rows.size());
    } else if (name == "audiocpu") {
      file = "game_m1";
      if (data.size() <= kAudioWindow)
        throw Failure("audiocpu: " + std::to_string(data.size()) + " bytes, no M1 after the first 64 KiB");
      write_file(out / file, data.data() + kAudioWindow, data.size() - kAudioWindow);
    } else {
      write_file(out / file, data.data(), data.size());
    }
    std::printf("%s -> %s\n", path.filename().string().c_str(), file.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mame_port_files DUMPDIR OUTDIR\n");
    return 1;
  }
  try {
    convert(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mame_port_files: %s\n", e.what());
    return 1;
  }
  return 0;
}

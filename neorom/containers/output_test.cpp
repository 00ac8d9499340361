// SPDX-License-Identifier: MIT
#include "containers/output.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <string>
#include <utility>
#include <vector>

#include "base/checksums.hpp"
#include "test_support.hpp"
#include "containers/zip_archive.hpp"
#include "platform.hpp"

namespace neo::rom {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using Entries = std::vector<std::pair<std::string, Bytes>>;

// Every entry of the zip, in its order, with its bytes; empty when it does
// not open or an entry does not read back whole.
Entries zip_entries(const std::string& path) {
  Entries found;
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive == nullptr) return found;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t st;
    zip_file_t* file = nullptr;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        (file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0)) == nullptr) {
      found.clear();
      break;
    }
    // Read to the end, where libzip checks the CRC32: a failure there comes
    // only from a read that finds nothing before it.
    Bytes bytes;
    std::uint8_t buffer[4096];
    zip_int64_t n = 0;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    zip_fclose(file);
    if (n < 0) {
      found.clear();
      break;
    }
    found.emplace_back(st.name, bytes);
  }
  zip_discard(archive);
  return found;
}

std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::uint32_t crc_of(const Bytes& bytes) { return crc32_of(bytes.data(), bytes.size()); }

void write_rom(RomSink& out, const std::string& name, const Bytes& bytes) {
  out.begin(name);
  out.write(bytes.data(), bytes.size());
  out.end(crc_of(bytes));
}

// A full path (on Windows one with a drive letter) whose folders are missing.
TEST(Output, MakesTheMissingFoldersOfAFullPath) {
  const Bytes rom = test::random_bytes(5000, 1);
  for (const char* name : {"set.zip", "set"}) {
    const test::ScratchFolder scratch("output-folders");
    const fs::path path = scratch.dir() / "new" / "deeper" / name;
    ASSERT_TRUE(path.is_absolute());
    {
      const auto out = open_sink(path.string());
      write_rom(*out, "a.bin", rom);
      out->commit();
    }
    if (is_zip_name(name)) {
      EXPECT_EQ(zip_entries(path.string()), (Entries{{"a.bin", rom}}));
    } else {
      EXPECT_EQ(listing(path), std::vector<std::string>{"a.bin"});
      EXPECT_EQ(test::read_file((path / "a.bin").string()), rom);
    }
    EXPECT_EQ(listing(path.parent_path()), std::vector<std::string>{name}) << name;
  }
}

// The ROMs of a set, by name: empty, tiny, compressible, incompressible.
std::map<std::string, Bytes> sample_roms() {
  std::map<std::string, Bytes> roms;
  roms["e-empty.bin"] = {};
  roms["d-tiny.bin"] = {1, 2, 3};
  Bytes pattern(300000);
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i % 251 ^ i >> 9);
  roms["a-pattern.c1"] = pattern;
  roms["c-random.p1"] = test::random_bytes((std::size_t{1} << 20) + 7, 7);
  roms["b-again.c2"] = test::random_bytes(70000, 8);
  return roms;
}

// Writes the ROMs in pieces, in an order that is not the names',
// b-again.c2 twice (the first try with other bytes).
void write_set(RomSink& out, const std::map<std::string, Bytes>& roms) {
  write_rom(out, "b-again.c2", test::random_bytes(90000, 9));
  for (const char* name : {"c-random.p1", "e-empty.bin", "a-pattern.c1", "d-tiny.bin", "b-again.c2"}) {
    const Bytes& bytes = roms.at(name);
    out.begin(name);
    for (std::size_t at = 0; at < bytes.size(); at += 65536)
      out.write(bytes.data() + at, std::min<std::size_t>(65536, bytes.size() - at));
    out.end(crc_of(bytes));
  }
}

TEST(Output, ZipIsTheSameWhateverTheNumberOfThreads) {
  const test::ScratchFolder scratch("output-threads");
  const auto roms = sample_roms();
  const Entries want(roms.begin(), roms.end());
  Bytes first;
  for (const unsigned threads : {1u, 2u, 3u}) {
    const std::string path = scratch.path("set" + std::to_string(threads) + ".zip");
    {
      const auto out = open_sink(path, threads);
      write_set(*out, roms);
      out->commit();
    }
    EXPECT_EQ(zip_entries(path), want) << threads << " threads";
    const Bytes zip = test::read_file(path);
    if (threads == 1)
      first = zip;
    else
      EXPECT_EQ(zip, first) << threads << " threads give another zip";
  }
  EXPECT_EQ(listing(scratch.dir()), (std::vector<std::string>{"set1.zip", "set2.zip", "set3.zip"}));
}

// Dropped before commit() while the workers may be deflating: nothing is
// left but what was there, and the old zip is untouched.
TEST(Output, ZipNotCommittedLeavesNothing) {
  const test::ScratchFolder scratch("output-dropped");
  const std::string path = scratch.path("set.zip");
  const Bytes old = test::random_bytes(1000, 3);
  ASSERT_TRUE(test::write_file(path, old));
  for (const unsigned threads : {1u, 2u}) {
    {
      const auto out = open_sink(path, threads);
      write_set(*out, sample_roms());
    }
    EXPECT_EQ(listing(scratch.dir()), std::vector<std::string>{"set.zip"}) << threads;
    EXPECT_EQ(test::read_file(path), old) << threads;
  }
}

// What an output holds: a folder's files or a zip's entries, in name order.
Entries contents_of(const std::string& path) {
  if (is_zip_name(path)) return zip_entries(path);
  Entries found;
  for (const std::string& name : listing(path)) found.emplace_back(name, test::read_file((fs::path(path) / name).string()));
  return found;
}

const char* const kKinds[] = {"set", "set.zip"};

// Each ROM's last try is kept, under its name, and nothing else is left.
TEST(RomSink, BothKindsHoldTheLastTryOfEachRomAndNothingElse) {
  const auto roms = sample_roms();
  for (const char* kind : kKinds) {
    const test::ScratchFolder scratch("sink-kinds");
    const std::string path = scratch.path(kind);
    {
      const auto out = open_sink(path, 2);
      EXPECT_EQ(out->final_path("d-tiny.bin"), is_zip_name(kind) ? fs::path(path) : fs::path(path) / "d-tiny.bin");
      write_set(*out, roms);
      out->commit();
    }
    EXPECT_EQ(contents_of(path), Entries(roms.begin(), roms.end())) << kind;
    EXPECT_EQ(listing(scratch.dir()), std::vector<std::string>{kind}) << kind;
  }
}

// Dropped before commit(): a file an earlier run wrote stays as it was, and
// the folders the sink made go.
TEST(RomSink, BothKindsNotCommittedLeaveWhatWasThere) {
  const Bytes old = test::random_bytes(1000, 3);
  for (const char* kind : kKinds) {
    const test::ScratchFolder scratch("sink-dropped");
    const std::string path = scratch.path(kind);
    const std::string old_file = is_zip_name(kind) ? path : (fs::path(path) / "d-tiny.bin").string();
    fs::create_directories(fs::path(old_file).parent_path());
    ASSERT_TRUE(test::write_file(old_file, old));
    for (const std::string& where : {path, (scratch.dir() / "new" / kind).string()}) {
      const auto out = open_sink(where);
      write_set(*out, sample_roms());
    }
    EXPECT_EQ(listing(scratch.dir()), std::vector<std::string>{kind}) << kind;
    EXPECT_EQ(contents_of(path), is_zip_name(kind) ? Entries{} : (Entries{{"d-tiny.bin", old}})) << kind;
    EXPECT_EQ(test::read_file(old_file), old) << kind;
  }
}

// A ROM's name taken by a folder: its rename fails, and the ROMs renamed
// before it and the files they replaced are put back.
TEST(RomSink, AFolderRenameThatFailsPutsEverythingBack) {
  const test::ScratchFolder scratch("sink-rename");
  const fs::path path = scratch.dir() / "set";
  fs::create_directories(path / "c-random.p1");
  const Bytes old = test::random_bytes(1000, 4);
  ASSERT_TRUE(test::write_file((path / "a-pattern.c1").string(), old));
  {
    const auto out = open_sink(path.string());
    write_set(*out, sample_roms());
    EXPECT_THROW(out->commit(), OutputError);
  }
  EXPECT_EQ(listing(path), (std::vector<std::string>{"a-pattern.c1", "c-random.p1"}));
  EXPECT_EQ(test::read_file((path / "a-pattern.c1").string()), old);
}

// The zip records the CRC32 it is given and computes none: a wrong one
// fails libzip's check of the entry.
TEST(RomSink, AZipRecordsTheCrcItIsGiven) {
  const Bytes rom = test::random_bytes(100000, 5);
  for (const bool right : {true, false}) {
    const test::ScratchFolder scratch("sink-crc");
    const std::string path = scratch.path("set.zip");
    {
      const auto out = open_sink(path, 1);
      out->begin("a.bin");
      out->write(rom.data(), rom.size());
      out->end(right ? crc_of(rom) : crc_of(rom) ^ 1);
      out->commit();
    }
    EXPECT_EQ(zip_entries(path), right ? (Entries{{"a.bin", rom}}) : Entries{}) << right;
  }
}

// Links planted at the names a run once took for its temporary files
// (its process id is no secret) send nothing outside the output, and the
// names a run takes now are short, random, and gone at the end.
TEST(Output, TemporaryNamesAreUnforeseeableAndNeverFollowALink) {
  const Bytes rom = test::random_bytes(70000, 3);
  const std::string pid = std::to_string(platform::process_id());
  for (const char* name : {"set", "set.zip"}) {
    const test::ScratchFolder scratch("output-links");
    const fs::path outside = scratch.dir() / "outside";
    fs::create_directories(outside / "folder");
    ASSERT_TRUE(test::write_file((outside / "file").string(), {1, 2, 3}));
    const fs::path out = scratch.dir() / name;
    std::error_code ec;
    fs::create_directory(scratch.dir() / "set", ec);
    for (const std::string& planted : {"set/.a.bin.neorom-" + pid + ".tmp", "set.zip.neorom-" + pid + ".part"})
      fs::create_symlink(outside / "file", scratch.dir() / planted, ec);
    fs::create_directory_symlink(outside / "folder", scratch.dir() / ("set.zip.neorom-" + pid), ec);
    std::vector<std::string> seen[2];
    for (std::vector<std::string>& names : seen) {
      const auto sink = open_sink(out.string(), 1);
      sink->begin("a.bin");
      sink->write(rom.data(), rom.size());
      // Now a temporary file is there, under a name of its own.
      for (const std::string& n : listing(is_zip_name(name) ? scratch.dir() : out))
        if (n.rfind(".neorom-", 0) == 0) names.push_back(n);
      sink->end(crc_of(rom));
      sink->commit();
    }
    EXPECT_EQ(test::read_file((outside / "file").string()), (Bytes{1, 2, 3})) << name;
    EXPECT_TRUE(fs::is_empty(outside / "folder")) << name;
    ASSERT_EQ(seen[0].size(), 1u) << name;
    ASSERT_EQ(seen[1].size(), 1u) << name;
    EXPECT_NE(seen[0][0], seen[1][0]) << name;
    EXPECT_LE(seen[0][0].size(), 32u) << seen[0][0];
    if (is_zip_name(name))
      EXPECT_EQ(zip_entries(out.string()), (Entries{{"a.bin", rom}}));
    else
      EXPECT_EQ(test::read_file((out / "a.bin").string()), rom);
    for (const std::string& n : listing(is_zip_name(name) ? scratch.dir() : out))
      EXPECT_NE(n.rfind(".neorom-", 0), 0u) << name << " left " << n;
  }
}

// A run that fails, at whatever step, leaves no folder it made: here the
// last name is longer than any file system takes.
TEST(Output, AFailedRunLeavesNoFolderItMade) {
  for (const char* tail : {"", ".zip"}) {
    const test::ScratchFolder scratch("output-unmade");
    const std::string path = (scratch.dir() / "new" / "sub" / (std::string(300, 'a') + tail)).string();
    try {
      const auto out = open_sink(path);
      write_rom(*out, "a.bin", {1, 2, 3});
      out->commit();
      ADD_FAILURE() << tail << ": no error";
    } catch (const OutputError&) {
    }
    EXPECT_TRUE(listing(scratch.dir()).empty()) << tail;
  }
}

// ROMs deflated in pieces, some pieces smaller than deflate's 32 KiB
// reach: each ROM reads back whole from the joined zip (libzip checks its
// CRC32), and the zip is the same whatever the number of threads (none: the
// caller deflates).
TEST(Deflater, PiecesJoinIntoTheSameZipWhateverTheNumberOfThreads) {
  for (const std::size_t piece : {std::size_t{1000}, std::size_t{40000}}) {
    Bytes pattern(2 * piece + piece / 2);
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i % 97 * (i / 300 % 5));
    const Entries roms{{"empty", {}},
                       {"one", {42}},
                       {"exactly-three-pieces", test::random_bytes(3 * piece, 11)},
                       {"pattern", pattern},
                       {"a-piece-and-one", test::random_bytes(piece + 1, 12)}};
    Bytes first;
    for (const unsigned threads : {0u, 1u, 2u, 3u}) {
      const test::ScratchFolder scratch("deflater-pieces");
      std::vector<DeflatedRom> done;
      {
        Deflater deflater(threads, piece);
        std::vector<std::size_t> numbers;
        for (std::size_t r = 0; r < roms.size(); ++r) {
          numbers.push_back(deflater.begin(scratch.path(std::to_string(r))));
          const Bytes& bytes = roms[r].second;
          // Uneven writes, across the pieces' bounds.
          for (std::size_t at = 0; at < bytes.size(); at += 777)
            deflater.write(bytes.data() + at, std::min<std::size_t>(777, bytes.size() - at));
        }
        deflater.finish();
        for (std::size_t r = 0; r < roms.size(); ++r) {
          done.push_back(deflater.result(numbers[r]));
          done.back().name = roms[r].first;
          done.back().crc = crc_of(roms[r].second);
          EXPECT_EQ(done.back().size, roms[r].second.size()) << piece << ' ' << threads << ' ' << roms[r].first;
        }
      }
      const std::string zip = scratch.path("set.zip");
      join_deflated(zip, done);
      EXPECT_EQ(zip_entries(zip), roms) << piece << ' ' << threads;
      const Bytes bytes = test::read_file(zip);
      if (threads == 0)
        first = bytes;
      else
        EXPECT_EQ(bytes, first) << piece << ' ' << threads << " threads give another zip";
    }
  }
}

// A ROM whose file cannot be made: the reason, on the caller's thread as
// on workers.
TEST(Deflater, AFileThatCannotBeMadeIsReported) {
  for (const unsigned threads : {0u, 2u}) {
    const test::ScratchFolder scratch("deflater-unmade");
    Deflater deflater(threads);
    const std::string path = scratch.path("missing/0.deflated");
    try {
      deflater.begin(path);
      ADD_FAILURE() << threads << ": no error";
    } catch (const ZipError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << threads << ": " << e.what();
    }
  }
}

// A deflated file that is missing or not of the size deflating gave fails
// the join and leaves no zip.
TEST(JoinDeflated, AMissingOrWrongSizedFileFailsAndLeavesNoZip) {
  const test::ScratchFolder scratch("join-wrong");
  DeflatedRom good;
  {
    Deflater deflater(1);
    const std::size_t n = deflater.begin(scratch.path("a.deflated"));
    const Bytes bytes = test::random_bytes(3000, 6);
    deflater.write(bytes.data(), bytes.size());
    deflater.finish();
    good = deflater.result(n);
    good.name = "a.bin";
    good.crc = crc_of(bytes);
  }
  DeflatedRom missing = good;
  missing.name = "b.bin";
  missing.path = scratch.path("b.deflated");
  DeflatedRom longer = good, shorter = good;
  longer.name = shorter.name = "b.bin";
  longer.compressed += 1;
  shorter.compressed -= 1;
  for (const DeflatedRom& wrong : {missing, longer, shorter}) {
    EXPECT_THROW(join_deflated(scratch.path("set.zip"), {good, wrong}), ZipError) << wrong.compressed;
    EXPECT_EQ(listing(scratch.dir()), std::vector<std::string>{"a.deflated"});
  }
  join_deflated(scratch.path("set.zip"), {good});
  EXPECT_EQ(zip_entries(scratch.path("set.zip")).size(), 1u);
}

}  // namespace
}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "containers/container.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "containers/inputs.hpp"
#include "containers/test_zips.hpp"
#include "test_support.hpp"

namespace neo::rom {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

using test::make_zip;

// The whole entry through its reader, as a source is loaded.
Bytes read_whole(EntryReader& reader) {
  // The buffer takes the declared size, and read is followed by finish, so an entry that is too
  // short and one that is too long are both refused.
  Bytes bytes(static_cast<std::size_t>(reader.size()));
  reader.read(bytes);
  reader.finish();
  return bytes;
}

std::vector<Entry> listed(Container& container) {
  std::vector<Entry> entries;
  container.list(kMostInputs, [&](const Entry& e) { entries.push_back(e); });
  return entries;
}

// Returns what() of a ContainerError, or "no error" when run returns normally. Any other exception
// passes through and fails the test.
std::string what_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const ContainerError& e) {
    return e.what();
  }
  return "no error";
}

// The tree holds a.bin, sub/b.bin and the empty sub/empty. Entries are sorted because directory
// iteration order is unspecified.
TEST(Container, AFolderListsItsFilesWalkedAndFindsOnlyItsOwnByName) {
  const test::ScratchFolder scratch("container-folder");
  const Bytes a = test::random_bytes(3000, 1), b = test::random_bytes(70000, 2);
  fs::create_directories(scratch.dir() / "sub" / "empty");
  ASSERT_TRUE(test::write_file(scratch.path("a.bin"), a));
  ASSERT_TRUE(test::write_file((scratch.dir() / "sub" / "b.bin").string(), b));
  const auto folder = open_container(scratch.dir().string());

  std::vector<Entry> entries = listed(*folder);
  std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) { return x.name < y.name; });
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, scratch.path("a.bin"));
  EXPECT_EQ(entries[0].label, entries[0].name);
  EXPECT_EQ(entries[1].name, (scratch.dir() / "sub" / "b.bin").string());
  EXPECT_EQ(entries[1].size, b.size());
  EXPECT_EQ(read_whole(*folder->open(entries[1])), b);

  // Looked up by name the way verify does: only folder/name.
  const auto found = folder->find("a.bin");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->size, a.size());
  EXPECT_EQ(read_whole(*folder->open(*found)), a);
  // sub/b.bin was listed, but find looks only at folder/name, so it is not found by its bare name.
  EXPECT_FALSE(folder->find("b.bin"));
  EXPECT_FALSE(folder->find("sub"));
  // Past `most`, subfolders counted too.
  EXPECT_EQ(what_of([&] { folder->list(3, [](const Entry&) {}); }),
            scratch.dir().string() + " holds more than 3 files: no port does");
}

TEST(Container, AZipListsItsEntriesButNotItsFoldersAndReadsEachByIndex) {
  const test::ScratchFolder scratch("container-zip");
  const Bytes a = test::random_bytes(5000, 3);
  Bytes b(200000);
  // A patterned, compressible content (i % 7 times i / 1000, cut to a byte), as opposed to a's
  // random bytes.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i % 7 * (i / 1000));
  const std::string path = scratch.path("port.apk");
  // The folder entry "assets/" takes index 0 and is not listed, so the files listed carry indices
  // 1 and 2.
  ASSERT_TRUE(make_zip(path, {{"assets/", {}}, {"assets/b.bin", b}, {"a.bin", a}}));
  ASSERT_TRUE(starts_as_zip(path));
  const auto zip = open_container(path);

  const std::vector<Entry> entries = listed(*zip);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].label, path + ":assets/b.bin");
  EXPECT_EQ(entries[0].name, "assets/b.bin");
  EXPECT_EQ(entries[0].index, 1u);
  EXPECT_EQ(entries[1].index, 2u);
  EXPECT_EQ(entries[1].size, a.size());
  EXPECT_EQ(read_whole(*zip->open(entries[0])), b);

  // In pieces to the end, as verify reads.
  const auto reader = zip->open(*zip->find("a.bin"));
  // Pieces of 777 bytes do not divide 5000: six full pieces and 338 more, then a 0 ends the loop.
  Bytes pieces, piece(777);
  while (const std::size_t n = reader->read_some(piece)) pieces.insert(pieces.end(), piece.begin(), piece.begin() + n);
  EXPECT_EQ(pieces, a);

  EXPECT_FALSE(zip->find("b.bin"));
  EXPECT_EQ(what_of([&] { zip->open("b.bin", "LABEL"); }), "cannot read LABEL: No such file");
  EXPECT_EQ(what_of([&] { zip->list(1, [](const Entry&) {}); }), path + " holds more than 1 files: no port does");
}

// Patches a field of a one-entry zip in both of its headers: `local` and
// `central` are the field's offsets in the local and central headers.
void patch(Bytes& zip, std::size_t local, std::size_t central, const std::function<void(std::uint8_t*)>& change) {
  // Assumes a one-entry zip: its local header starts at offset 0, and the first central-header
  // signature found is the only one.
  static const std::uint8_t kCentral[] = {'P', 'K', 1, 2};
  const auto at = std::search(zip.begin(), zip.end(), std::begin(kCentral), std::end(kCentral));
  ASSERT_NE(at, zip.end());
  change(zip.data() + local);
  change(&*at + central);
}

// Adds delta to a little-endian 32-bit field, wrapping on overflow. For example, bytes A0 0F 00 00
// (4000) with a delta of -1 become 9F 0F 00 00 (3999).
void add_to_le32(std::uint8_t* field, int delta) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = v << 8 | field[k];
  v += static_cast<std::uint32_t>(delta);
  for (int k = 0; k < 4; ++k) field[k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// The reason reading the entry stops, step by step with libzip: as large
// as the zip declares, then one byte more. "" when it reads whole.
std::string libzip_reason(const std::string& path, const char* name) {
  // An independent reference built from bare libzip calls, in ZipEntryReader's order, so the
  // expected wording is whatever the installed libzip reports.
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
  if (archive == nullptr) return "did not open";
  zip_stat_t st;
  zip_file_t* file = zip_stat(archive, name, 0, &st) == 0 ? zip_fopen(archive, name, 0) : nullptr;
  std::string why = file == nullptr ? "did not open" : "";
  Bytes bytes(file == nullptr ? 0 : static_cast<std::size_t>(st.size));
  std::size_t got = 0;
  while (why.empty() && got < bytes.size()) {
    const zip_int64_t n = zip_fread(file, bytes.data() + got, bytes.size() - got);
    if (n < 0) why = zip_file_strerror(file);
    if (n == 0) why = "it holds less than its declared size";
    got += static_cast<std::size_t>(std::max<zip_int64_t>(n, 0));
  }
  std::uint8_t spare = 0;
  // The extra byte is asked for only after a whole read, just as finish follows read.
  const zip_int64_t past = why.empty() ? zip_fread(file, &spare, 1) : 0;
  if (past < 0) why = zip_file_strerror(file);
  if (past > 0) why = "it holds more than its declared size";
  if (file != nullptr) zip_fclose(file);
  zip_discard(archive);
  return why;
}

TEST(Container, AZipEntryThatLiesIsRefusedNamingIt) {
  const test::ScratchFolder scratch("container-lying");
  const Bytes rom = test::random_bytes(4000, 5);
  const std::string good = scratch.path("good.zip");
  ASSERT_TRUE(make_zip(good, {{"rom.bin", rom}}));
  struct Case {
    const char* what;
    std::size_t local, central;
    int delta;
    const char* reason;  // null: as libzip's versions differ
  };
  // Offsets of the CRC32 and the size in the two headers.
  const Case cases[] = {{"shorter", 22, 24, -1, nullptr}, {"longer", 22, 24, +1, nullptr}, {"crc", 14, 16, +1, "CRC error"}};
  for (const Case& c : cases) {
    Bytes bytes = test::read_file(good);
    patch(bytes, c.local, c.central, [&](std::uint8_t* field) { add_to_le32(field, c.delta); });
    const std::string path = scratch.path(std::string(c.what) + ".zip");
    ASSERT_TRUE(test::write_file(path, bytes));
    const std::string reason = c.reason ? c.reason : libzip_reason(path, "rom.bin");
    // Every corruption must be caught somewhere, either during the read or on the byte past its
    // end.
    ASSERT_FALSE(reason.empty()) << c.what;
    EXPECT_EQ(libzip_reason(path, "rom.bin"), reason) << c.what;
    const auto zip = open_zip_package(path);
    EXPECT_EQ(what_of([&] { read_whole(*zip->open("rom.bin", "PORT:rom.bin")); }), "cannot read PORT:rom.bin: " + reason)
        << c.what;
    // A port's input reads the same.
    const Input input{"PORT:rom.bin", path, "rom.bin", zip->find("rom.bin")->size};
    EXPECT_EQ(what_of([&] { read_input(input, 1 << 20); }), "cannot read PORT:rom.bin: " + reason) << c.what;
  }
  // A zip cut short does not open.
  Bytes cut = test::read_file(good);
  // Half of the zip leaves no end-of-central-directory record, so the zip cannot be opened at all.
  cut.resize(cut.size() / 2);
  ASSERT_TRUE(test::write_file(scratch.path("cut.zip"), cut));
  try {
    open_container(scratch.path("cut.zip"));
    ADD_FAILURE() << "a cut zip opened";
  } catch (const ContainerError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read " + scratch.path("cut.zip") + " as a zip package: " + e.reason());
    EXPECT_FALSE(e.reason().empty());
  }
}

// libzip keeps both entries of one name; each is read as itself.
TEST(Container, TwoEntriesOfOneNameAreEachReadByIndex) {
  const test::ScratchFolder scratch("container-twins");
  const Bytes first(3000, 'x'), second(2000, 'y');
  const std::string path = scratch.path("twins.apk");
  ASSERT_TRUE(make_zip(path, {{"a1", first}, {"a2", second}}));
  // rename_entry gives the second entry the first one's name, so a lookup by name alone could not
  // tell the two apart.
  ASSERT_TRUE(test::rename_entry(path, "a2", "a1"));
  const auto zip = open_zip_package(path);
  const std::vector<Entry> entries = listed(*zip);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].name, "a1");
  EXPECT_EQ(read_whole(*zip->open("a1", entries[1].index, "L")), second);
  // No entry has index 5, so the indexed find returns nullopt.
  EXPECT_FALSE(zip->find("a1", 5));
  const std::vector<Input> inputs = gather_inputs({path});
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(read_input(inputs[0], 1 << 20), first);
  EXPECT_EQ(read_input(inputs[1], 1 << 20), second);
}

// An entry that is a zip itself is marked so, from its first bytes alone.
TEST(Container, AZipInsideAZipIsMarked) {
  const test::ScratchFolder scratch("container-nested");
  const std::string inner = scratch.path("inner.obb");
  ASSERT_TRUE(make_zip(inner, {{"rom.bin", test::random_bytes(100, 1)}}));
  const std::string outer = scratch.path("outer.apk");
  // main.obb is a whole zip. "PK" holds only 2 bytes and is therefore too short to be checked.
  // rom.bin's 50 bytes do not start like a zip.
  ASSERT_TRUE(make_zip(outer, {{"main.obb", test::read_file(inner)}, {"PK", {'P', 'K'}}, {"rom.bin", Bytes(50, 1)}}));
  const std::vector<Input> inputs = gather_inputs({outer});
  ASSERT_EQ(inputs.size(), 3u);
  EXPECT_TRUE(inputs[0].package);
  EXPECT_FALSE(inputs[1].package);
  EXPECT_FALSE(inputs[2].package);
  // The same zip held in memory lists and reads alike.
  const Bytes held = test::read_file(inner);
  const auto zip = open_zip_bytes(held, "HELD");
  const std::vector<Entry> entries = listed(*zip);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].label, "HELD:rom.bin");
  EXPECT_EQ(read_whole(*zip->open(entries[0])), test::random_bytes(100, 1));
  // Only the prefix is checked, because the reason after it is libzip's own wording.
  EXPECT_EQ(what_of([&] { open_zip_bytes(Bytes(10, 'P'), "JUNK"); }).rfind("cannot read JUNK as a zip package: ", 0), 0u);
}

TEST(Container, AFileThatChangedSizeOrIsMissingIsRefusedNamingIt) {
  const test::ScratchFolder scratch("container-file");
  const std::string path = scratch.path("rom.bin");
  ASSERT_TRUE(test::write_file(path, test::random_bytes(100, 6)));
  // 101 fails in read, where fread comes up short; 99 fails in finish, where one byte remains.
  for (const std::uint64_t size : {99u, 101u})
    EXPECT_EQ(what_of([&] { read_input({"ROM", path, "", size}, 1000); }),
              "cannot read ROM: its size changed while it was read")
        << size;
  EXPECT_EQ(what_of([&] { open_container(scratch.path("none")); }),
            "cannot read " + scratch.path("none") + ": " + std::strerror(ENOENT));
  // The missing file passes the status check, so fopen fails and errno supplies the ENOENT text.
  EXPECT_EQ(what_of([&] { open_file_entry({"ROM", scratch.path("none"), 0, 0}); }),
            std::string("cannot read ROM: ") + std::strerror(ENOENT));
}

}  // namespace
}  // namespace neo::rom

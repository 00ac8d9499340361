// SPDX-License-Identifier: MIT
// verify reads each ROM file once: identify's read is the check's when no
// set is named, and a file is read again only to say why it is bad.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/exit_status.hpp"
#include "base/texts.hpp"
#include "containers/test_zips.hpp"
#include "identify/identify.hpp"
#include "list/sets.hpp"
#include "program/commands.hpp"
#include "set/verify.hpp"
#include "test_support.hpp"

namespace neo::rom {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using Files = std::vector<std::pair<std::string, Bytes>>;

// The container's entries opened, counted by file name.
class Counting : public Container {
 public:
  explicit Counting(std::unique_ptr<Container> inner) : Container(inner->path()), inner_(std::move(inner)) {}
  bool packed() const override { return inner_->packed(); }
  void list(std::size_t most, const std::function<void(const Entry&)>& visit) override { inner_->list(most, visit); }
  std::optional<Entry> find(const std::string& name) override { return inner_->find(name); }
  std::optional<Entry> find(const std::string& name, std::uint64_t index) override { return inner_->find(name, index); }
  std::unique_ptr<EntryReader> open(const Entry& entry) override {
    ++opened[fs::path(entry.name).filename().string()];
    return inner_->open(entry);
  }
  using Container::open;

  std::map<std::string, int> opened;

 protected:
  std::string missing() override { return "missing"; }

 private:
  std::unique_ptr<Container> inner_;
};

std::string rom(const std::string& name, const Bytes& bytes, const std::string& region, std::size_t offset) {
  const Digest d = digest_of(bytes.data(), bytes.size());
  return "<rom name=\"" + name + "\" size=\"" + std::to_string(bytes.size()) + "\" crc=\"" + crc_text(d.crc) +
         "\" sha1=\"" + sha1_text(d.sha1) + "\" region=\"cslot1:" + region + "\" offset=\"" + std::to_string(offset) +
         "\"/>\n";
}

// A list of two sets, and alpha's ROM files.
class Verify : public ::testing::Test {
 protected:
  Verify() : dir_("verify") {
    files_ = {{"a-p1.p1", test::random_bytes(0x10000, 1)},
              {"a-p2.p2", test::random_bytes(0x10000, 2)},
              {"a-m1.m1", test::random_bytes(0x10000, 3)}};
    std::string xml = "<?xml version=\"1.0\"?>\n<mame build=\"test\">\n"
                      "<machine name=\"alpha\" romof=\"neogeo\"><description>A</description>" +
                      rom("a-p1.p1", files_[0].second, "maincpu", 0) +
                      rom("a-p2.p2", files_[1].second, "maincpu", 0x10000) +
                      rom("a-m1.m1", files_[2].second, "audiocpu", 0) +
                      "</machine>\n<machine name=\"beta\" romof=\"neogeo\"><description>B</description>" +
                      rom("b-p1.p1", test::random_bytes(0x10000, 4), "maincpu", 0) +
                      rom("b-m1.m1", test::random_bytes(0x10000, 5), "audiocpu", 0) + "</machine>\n</mame>\n";
    list_ = dir_.path("list.xml");
    EXPECT_TRUE(test::write_file(list_, Bytes(xml.begin(), xml.end())));
  }

  std::string folder(const std::string& name, const Files& files) {
    fs::create_directories(dir_.dir() / name);
    for (const auto& [file, bytes] : files) EXPECT_TRUE(test::write_file((dir_.dir() / name / file).string(), bytes));
    return dir_.path(name);
  }

  std::string zip(const std::string& name, const Files& files) {
    const std::string path = dir_.path(name);
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    EXPECT_NE(z, nullptr);
    for (const auto& [file, bytes] : files)
      EXPECT_GE(zip_file_add(z, file.c_str(), zip_source_buffer(z, bytes.data(), bytes.size(), 0), 0), 0);
    EXPECT_EQ(zip_close(z), 0);
    return path;
  }

  // verify of the path, its status, and how often it opened each file.
  std::pair<int, std::map<std::string, int>> run(const std::string& path, std::optional<std::string> game = {}) {
    Counting files(open_container(path));
    const test::ConsoleFiles con;
    const int status = verify({list_, std::move(game), path}, files, con.console());
    return {status, files.opened};
  }

  test::ScratchFolder dir_;
  Files files_;
  std::string list_;
};

TEST_F(Verify, AGoodSetIsReadOnceWhetherTheSetIsNamedOrFound) {
  const std::map<std::string, int> once{{"a-p1.p1", 1}, {"a-p2.p2", 1}, {"a-m1.m1", 1}};
  const std::string in_folder = folder("set", files_);
  // The walk names a folder's files as the check looks them up, however the folder is given.
  for (const std::string& path : {zip("set.zip", files_), in_folder, in_folder + "/"}) {
    // Found by identify, which reads each file whole: the check reads none again.
    EXPECT_EQ(run(path), std::make_pair(int{kAllOk}, std::map<std::string, int>{})) << path;
    EXPECT_EQ(run(path, "alpha"), std::make_pair(int{kAllOk}, once)) << path;
  }
}

TEST_F(Verify, OnlyABadFileIsReadAgainToNameItsSlip) {
  Files swapped = files_;
  Bytes& p1 = swapped[0].second;
  for (std::size_t i = 0; i + 1 < p1.size(); i += 2) std::swap(p1[i], p1[i + 1]);
  const std::vector<Game> sets = sets_of_list(list_, "alpha");
  for (const std::string& path : {zip("bad.zip", swapped), folder("bad", swapped)}) {
    KnownDigests known;
    const std::vector<Input> inputs = gather_inputs({path});
    identify(sets_of_list(list_, std::nullopt), inputs, {}, true, &known);
    for (const bool identified : {true, false}) {
      Counting files(open_container(path));
      const std::vector<Verdict> verdicts = check_files(sets[0], files, path, identified ? &known : nullptr);
      ASSERT_EQ(verdicts.size(), 3u);
      EXPECT_EQ(verdicts[0].word, Word::bad);
      EXPECT_EQ(verdicts[0].reason, neorom_text::kWhySwapped);
      EXPECT_EQ(verdicts[1].word, Word::ok);
      // Unread before, each file is read to be planned; the bad one again for its slip.
      std::map<std::string, int> opened{{"a-p1.p1", 1}};
      if (!identified) opened = {{"a-p1.p1", 2}, {"a-p2.p2", 1}, {"a-m1.m1", 1}};
      EXPECT_EQ(files.opened, opened)
          << path << identified;
    }
  }
}

// An entry that holds far more than it declares is read no further than
// one byte past its declared size, and said to be unreadable.
TEST_F(Verify, AnEntryThatHoldsMoreThanItDeclaresIsNotInflatedPastIt) {
  Files longer = files_;
  longer[0].second = Bytes(0x400000, 0);  // deflates to little, inflates to 4 MiB
  const std::string path = zip("longer.zip", longer);
  ASSERT_TRUE(test::declare_size(path, "a-p1.p1", 0x10000));
  Counting files(open_container(path));
  const std::vector<Verdict> verdicts = check_files(sets_of_list(list_, "alpha")[0], files, path);
  ASSERT_EQ(verdicts.size(), 3u);
  EXPECT_EQ(verdicts[0].word, Word::bad);
  EXPECT_EQ(verdicts[0].reason, "cannot be read: it holds more than its declared size");
  EXPECT_EQ(verdicts[1].word, Word::ok);
}

}  // namespace
}  // namespace neo::rom

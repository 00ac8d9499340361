// SPDX-License-Identifier: MIT
#include "program/cli.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_error.hpp"
#include "test_support.hpp"

namespace neo::rom {
namespace {

// Puts "neorom" in front as argv[0], so each case lists only what a user would type after the
// program name.
Request read(std::vector<std::string> args) {
  args.insert(args.begin(), "neorom");
  test::Argv argv(std::move(args));
  return read_command_line(argv.argc(), argv.argv());
}

// The usage error's message, or "" when the command line was read.
std::string refusal(std::vector<std::string> args) {
  try {
    read(std::move(args));
  } catch (const ProgramError& e) {
    // A ProgramError of another kind is recorded as a failure, yet its message is still returned,
    // so the caller's own comparison reports the case as well.
    EXPECT_EQ(e.kind(), ProgramError::Kind::usage);
    return e.what();
  }
  // Reached only when the line was read; no expected message is empty, so a line that is wrongly
  // accepted fails its comparison.
  return "";
}

// The three lines ask for the same build: options before the command, after it, and mixed, in the
// separate (--fix f), joined (--fix=f) and attached (-oout) forms. All must give one request.
TEST(CommandLine, OptionsComeBeforeOrAfterTheCommandInEitherForm) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"build", "x.xml", "--tiles", "t", "--fix=f", "--region", "audiocpu=m", "-o", "out", "--split"},
           {"--tiles=t", "--split", "build", "--fix", "f", "x.xml", "--output=out", "--region=audiocpu=m"},
           {"-oout", "--region", "audiocpu=m", "--fix", "f", "--tiles", "t", "--split", "build", "x.xml"}}) {
    const Request r = read(args);
    ASSERT_EQ(r.what, Request::What::build) << args[0];
    EXPECT_EQ(r.build.list, "x.xml");
    EXPECT_EQ(r.build.out, "out");
    EXPECT_TRUE(r.build.split);
    EXPECT_FALSE(r.build.game);
    ASSERT_EQ(r.build.sources.size(), 3u);
    // Sources are checked by region, not by position, because the three lines add them in
    // different orders.
    for (const SourceOption& s : r.build.sources) {
      if (s.region == "sprites") {
        EXPECT_EQ(s.path, "t");
        EXPECT_EQ(s.kind, SourceKind::sprites);
      } else if (s.region == "fixed") {
        EXPECT_EQ(s.path, "f");
        EXPECT_EQ(s.kind, SourceKind::fix);
      } else {
        EXPECT_EQ(s.region, "audiocpu");
        EXPECT_EQ(s.path, "m");
        EXPECT_EQ(s.kind, SourceKind::plain);
      }
    }
  }
  // Arguments other than the list stay in order as ports, and "more/" keeps its trailing slash as
  // given.
  const Request ports = read({"build", "x.xml", "port.apk", "more/", "-o", "out", "--tiles", "t"});
  EXPECT_EQ(ports.build.ports, (std::vector<std::string>{"port.apk", "more/"}));
  // x.xml is no file here. It becomes the list only because it comes first, ends in .xml and is
  // missing, which leaves a and b as ports.
  const Request named = read({"identify", "--game", "g", "x.xml", "a", "b", "--program", "p"});
  ASSERT_EQ(named.what, Request::What::identify);
  EXPECT_EQ(named.identify.ports, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(named.identify.game, "g");
  ASSERT_EQ(named.identify.sources.size(), 1u);
  // --game given before the command still reaches verify.
  const Request v = read({"--game", "mslugx", "verify", "x.xml", "set.zip"});
  ASSERT_EQ(v.what, Request::What::verify);
  EXPECT_EQ(v.verify.list, "x.xml");
  EXPECT_EQ(v.verify.game, "mslugx");
  EXPECT_EQ(v.verify.path, "set.zip");
  // --region splits at the first '=' only, so ymsnd:adpcma=v=1 gives region ymsnd:adpcma and file
  // v=1. --program comes first because sources keep the order the options were read in.
  const Request p = read({"build", "x.xml", "--program", "p", "--region=ymsnd:adpcma=v=1", "-o", "o"});
  ASSERT_EQ(p.build.sources.size(), 2u);
  EXPECT_EQ(p.build.sources[0].region, "maincpu");
  EXPECT_EQ(p.build.sources[1].region, "ymsnd:adpcma");
  EXPECT_EQ(p.build.sources[1].path, "v=1");
  // -o=OUT as --output=OUT: the '=' is no part of the name.
  EXPECT_EQ(read({"build", "x.xml", "a", "-o=s.zip"}).build.out, "s.zip");
}

// After --, words that begin with a dash are positionals. "-x.xml" comes first, ends in .xml and
// is missing, so it is the list.
TEST(CommandLine, TwoDashesLetListsAndPathsBeginWithADash) {
  const Request v = read({"verify", "--", "-x.xml", "-set"});
  ASSERT_EQ(v.what, Request::What::verify);
  EXPECT_EQ(v.verify.list, "-x.xml");
  EXPECT_EQ(v.verify.path, "-set");
  // Options that come before the command still hold when -- follows it.
  const Request b = read({"--tiles", "t", "-o", "out", "build", "--", "-x.xml"});
  ASSERT_EQ(b.what, Request::What::build);
  EXPECT_EQ(b.build.list, "-x.xml");
  // After --, "-o" is a port's file, not the option.
  EXPECT_EQ(refusal({"build", "--", "x.xml", "-o", "out"}), "build needs -o OUT");
  // After --, "-port" comes after the list and becomes a port's file.
  const Request p = read({"-o", "out", "build", "--", "x.xml", "-port"});
  ASSERT_EQ(p.build.ports, std::vector<std::string>{"-port"});
  // Right after -o's value too, as the manual says.
  const Request q = read({"build", "x.xml", "-o", "out", "--", "-name"});
  // -o takes its value before the --, and "-name" after it stays a port.
  EXPECT_EQ(q.build.out, "out");
  EXPECT_EQ(q.build.ports, std::vector<std::string>{"-name"});
}

TEST(CommandLine, TheListIsToldByItsContentAnywhereOrBuiltIn) {
  test::ScratchFolder dir("cli-list");
  const std::string list = dir.path("neogeo.dat"), port = dir.path("port.apk");
  const std::string xml = "<datafile><game name=\"a\"/></datafile>";
  // Real files are written so that the list must be found by its content, not its place. Here it
  // comes after the port.
  ASSERT_TRUE(test::write_file(list, test::Bytes(xml.begin(), xml.end())));
  // A short file that exists and is no list, so only its place decides what it is.
  ASSERT_TRUE(test::write_file(port, test::Bytes{'P', 'K', 3, 4}));
  const Request after = read({"build", port, list, "-o", "out"});
  EXPECT_EQ(after.build.list, list);
  EXPECT_EQ(after.build.ports, std::vector<std::string>{port});
  // With no list among the arguments, the list is left empty, which means the one built in.
  const Request none = read({"identify", port});
  EXPECT_EQ(none.identify.list, "");
  EXPECT_EQ(none.identify.ports, std::vector<std::string>{port});
  // A single argument to verify becomes the path, and the list built in serves.
  const Request set = read({"verify", port});
  EXPECT_EQ(set.verify.list, "");
  EXPECT_EQ(set.verify.path, port);
  // A list named second is still found by its content, and the other argument stays the path.
  const Request both = read({"verify", port, list});
  EXPECT_EQ(both.verify.list, list);
  EXPECT_EQ(both.verify.path, port);
  // A list named first that is not there is still the list, for its reader to say so.
  EXPECT_EQ(read({"verify", "gone.xml", port}).verify.list, "gone.xml");
}

// -h and --version are honoured even after a command and its arguments. Between --version and an
// unknown option, whichever comes first decides the outcome.
TEST(CommandLine, HelpAndVersion) {
  EXPECT_EQ(read({"--help"}).what, Request::What::help);
  EXPECT_EQ(read({"build", "-h"}).what, Request::What::help);
  EXPECT_EQ(read({"verify", "x.xml", "--version"}).what, Request::What::version);
  EXPECT_EQ(read({"--version", "--colour"}).what, Request::What::version);
  EXPECT_EQ(refusal({"--colour", "--version"}), "unknown option '--colour'");
}

TEST(CommandLine, RefusesWrongCommandLinesInTheProgramsWords) {
  // Each case pairs a command line with the exact message expected, in the program's own words.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "no command given: build, verify, identify or dat"},
      {{"--game", "g"}, "no command given: build, verify, identify or dat"},
      {{"make", "x.xml"}, "unknown command 'make': build, verify, identify or dat"},
      {{"build"}, "build needs -o OUT"},  // no list: the one built in
      {{"build", "x.xml", "--tiles", "t"}, "build needs -o OUT"},
      {{"build", "x.xml", "-o", "out"},
       "build needs at least one source: a port's files, folder or package, or --tiles, --fix, --program or --region"},
      {{"identify", "x.xml"}, "identify needs at least one source: a port's files, folder or package"},
      {{"identify", "x.xml", "port", "-o", "out"}, "option '-o' is for build, not identify"},
      {{"identify", "x.xml", "port", "--split"}, "option '--split' is for build, not identify"},
      {{"build", "x.xml", "--tiles", "a", "--tiles", "b", "-o", "out"}, "option '--tiles' given twice"},
      {{"build", "x.xml", "--tiles", "a", "--region", "sprites=b"}, "option '--region sprites' given twice"},
      {{"build", "x.xml", "-o", "a", "--output", "b"}, "option '--output' given twice"},
      {{"build", "x.xml", "--split", "--split"}, "option '--split' given twice"},
      {{"--game", "a", "build", "x.xml", "--game=b"}, "option '--game' given twice"},
      {{"build", "x.xml", "--region", "audiocpu", "-o", "out"}, "--region takes NAME=FILE, not 'audiocpu'"},
      {{"build", "x.xml", "--region", "=m"}, "--region takes NAME=FILE, not '=m'"},
      {{"build", "x.xml", "--region", "audiocpu="}, "--region takes NAME=FILE, not 'audiocpu='"},
      {{"build", "x.xml", "--colour", "red"}, "unknown option '--colour'"},
      {{"build", "x.xml", "--split=yes"}, "unknown option '--split=yes'"},
      {{"build", "x.xml", "--game"}, "option '--game' needs a value"},
      {{"build", "x.xml", "--game", "--tiles", "t"}, "option '--game' needs a value"},
      {{"build", "x.xml", "--output="}, "option '--output' needs a value"},
      {{"build", "x.xml", "--tiles", "t", "-o"}, "option '-o' needs a value"},
      {{"verify", "x.xml"}, "verify needs the folder or zip to check"},
      {{"verify", "x.xml", "set", "--tiles", "t"}, "option '--tiles' is for build, not verify"},
      {{"-o", "out", "verify", "x.xml", "set"}, "option '-o' is for build, not verify"},
      {{"verify", "x.xml", "set", "--split"}, "option '--split' is for build, not verify"},
      {{"verify", "x.xml", "a", "b"}, "unexpected argument 'b'"},
      {{"verify", "x.xml", "a", "build"}, "unexpected argument 'build'"},
  };
  // PrintToString puts the failing case's arguments into the test output.
  for (const auto& c : cases) EXPECT_EQ(refusal(c.args), c.message) << testing::PrintToString(c.args);
}

TEST(Run, UsageErrorsPointAtHelpAndEndWithStatusTwo) {
  // Runs the whole program on captured output and error text, and returns its status.
  const auto run_neorom = [](std::vector<std::string> args, std::string& out, std::string& err) {
    args.insert(args.begin(), "neorom");
    test::Argv argv(std::move(args));
    test::ConsoleFiles files;
    const int status = run(argv.argc(), argv.argv(), files.console());
    out = files.out();
    err = files.err();
    return status;
  };
  std::string out, err;
  // A usage error puts its message and the --help hint on the error stream, leaves standard output
  // empty, and ends with status 2.
  EXPECT_EQ(run_neorom({"build", "x.xml", "--bogus"}, out, err), 2);
  EXPECT_EQ(err, "neorom: unknown option '--bogus'\nTry 'neorom --help'.\n");
  EXPECT_EQ(out, "");
  // Help goes to standard output with status 0 and nothing on the error stream.
  EXPECT_EQ(run_neorom({"--help"}, out, err), 0);
  EXPECT_EQ(out.rfind("usage: neorom build [LIST]", 0), 0u);
  EXPECT_EQ(err, "");
  // A failure of the work is no usage error: no pointer at --help.
  EXPECT_EQ(run_neorom({"verify", "no such list.xml", "set"}, out, err), 2);
  // "no such list.xml" is taken as the list because it comes first, ends in .xml and is missing.
  // Reading it then fails during the work, so the message comes from the list reader.
  EXPECT_EQ(err.rfind("neorom: cannot read the list no such list.xml: ", 0), 0u) << err;
  EXPECT_EQ(err.find("--help"), std::string::npos);
}

}  // namespace
}  // namespace neo::rom

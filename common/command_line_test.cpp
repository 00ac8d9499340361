// SPDX-License-Identifier: MIT
#include "command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_error.hpp"
#include "test_support.hpp"

namespace neo {
namespace {

using Asked = CommandLine::Asked;

// Both command texts are null, so Probe adds no commands and any word that is not an option is an
// argument.
constexpr CommandLine::Texts kPlain = {"unknown option '%s'", "unexpected argument '%s'",
                                       "option '%s' needs a value", nullptr, nullptr};
// Both command texts are set, which is what makes Probe add the copy and show commands.
constexpr CommandLine::Texts kWithCommands = {"unknown option '%s'", "unexpected argument '%s'",
                                              "option '%s' needs a value", "no command given",
                                              "unknown command '%s'"};

// A command line of two valued options, a pair, a flag and, with commands,
// `copy FROM TO` and `show WHAT`; every option read is logged in order.
struct Probe {
  // The texts decide whether commands exist: Probe adds copy and show only when no_command is set.
  explicit Probe(const CommandLine::Texts& texts = kPlain) : line(texts) {
    // Each lambda keeps the name as registered, so "-oc" and "-o=d" both log under "-o". The log's
    // order is the order the options were read.
    for (const char* name : {"--name", "-o", "--output"})
      line.value(name, [this, name](const std::string& v) { log.push_back(std::string(name) + "=" + v); });
    // Each value found is appended after a space. A --pair that finds no value logs just "--pair".
    line.values("--pair", 2, [this](const std::vector<std::string>& v) {
      std::string entry = "--pair";
      for (const std::string& s : v) entry += " " + s;
      log.push_back(entry);
    });
    line.flag("--quick", [this] { log.push_back("--quick"); });
    // copy takes two positionals (from, to) and show takes one (what). Extra words past those are
    // refused.
    if (texts.no_command) {
      CLI::App& copy = line.command("copy");
      copy.add_option("from", from);
      copy.add_option("to", to);
      line.command("show").add_option("what", what);
    }
  }

  // The error's message, or "" when there was none.
  std::string parse(std::vector<std::string> args) {
    // The program name fills argv[0], so the test's own words start at argv[1].
    args.insert(args.begin(), "probe");
    test::Argv argv(std::move(args));
    try {
      asked = line.parse(argv.argc(), argv.argv());
    } catch (const ProgramError& e) {
      // Every refusal must be a usage error. Its text is returned so each test compares the exact
      // message.
      EXPECT_EQ(e.kind(), ProgramError::Kind::usage);
      return e.what();
    }
    return "";
  }

  // Empty when parse chose no command, or when it has not run.
  std::string command() const { return line.chosen() ? line.chosen()->get_name() : ""; }

  CommandLine line;
  std::vector<std::string> log;
  std::string from, to, what;
  // Set only when parse returns, so it stays run after an error.
  Asked asked = Asked::run;
};

TEST(CommandLine, ReadsValuesInEitherFormInOrder) {
  Probe p;
  // "-oc" gives c from the attached short form. "--name=y=z" splits at the first '=' and gives
  // "y=z". "-o==e" gives "=e".
  EXPECT_EQ(p.parse({"--output=a.png", "--name", "x", "-o", "b", "-oc", "--name=y=z", "-o=d", "-o==e"}), "");
  EXPECT_EQ(p.log, (std::vector<std::string>{"--output=a.png", "--name=x", "-o=b", "-o=c", "--name=y=z", "-o=d",
                                             "-o==e"}));
  EXPECT_EQ(p.asked, Asked::run);
  // A value may look like a negative number.
  Probe n;
  // "-1" is taken as the value of --name, not as an unknown option.
  EXPECT_EQ(n.parse({"--name", "-1"}), "");
  EXPECT_EQ(n.log, std::vector<std::string>{"--name=-1"});
}

TEST(CommandLine, AValueMissingOrEmptyIsAnErrorNamingTheOptionAsGiven) {
  // These cases cover a missing value, an empty one after '=', an empty word, and an option where
  // the value should be. The last case shows that the first error wins.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--name"}, {"--name="}, {"--name", ""}, {"--name", "--quick"}, {"--name=", "-o", "x"}})
    EXPECT_EQ(Probe().parse(args), "option '--name' needs a value") << args.size();
  // Short options, and a valued option at the very end, follow the same rule.
  EXPECT_EQ(Probe().parse({"-o", "--name", "x"}), "option '-o' needs a value");
  EXPECT_EQ(Probe().parse({"-o="}), "option '-o' needs a value");
  EXPECT_EQ(Probe().parse({"--name", "a", "--output"}), "option '--output' needs a value");
}

TEST(CommandLine, ThePairTakesWhatComesBeforeTheNextOption) {
  Probe p;
  // "--pair e --quick" stops at the next option with one value. A final bare "--pair" is accepted.
  EXPECT_EQ(p.parse({"--pair", "a", "b", "--pair=c", "d", "--pair", "e", "--quick", "--pair"}), "");
  EXPECT_EQ(p.log, (std::vector<std::string>{"--pair a b", "--pair c d", "--pair e", "--quick", "--pair"}));
  // "c" lies past the pair's two values and no argument is defined, so it is unexpected.
  EXPECT_EQ(Probe().parse({"--pair", "a", "b", "c"}), "unexpected argument 'c'");
}

TEST(CommandLine, RefusesWhatNoOptionTakesAsGiven) {
  // Unknown options are named as written, with any "=value" kept. A flag given "=yes" is therefore
  // unknown, not a flag.
  EXPECT_EQ(Probe().parse({"--name", "x", "--colour", "red"}), "unknown option '--colour'");
  EXPECT_EQ(Probe().parse({"--colour=red"}), "unknown option '--colour=red'");
  EXPECT_EQ(Probe().parse({"-q"}), "unknown option '-q'");
  // "extra" stands first, so its error wins over the unknown option after it.
  EXPECT_EQ(Probe().parse({"extra", "--colour"}), "unexpected argument 'extra'");
  EXPECT_EQ(Probe().parse({"--quick=yes"}), "unknown option '--quick=yes'");
  // After "--", "--name" is a plain word, and no argument is defined.
  EXPECT_EQ(Probe().parse({"--", "--name", "x"}), "unexpected argument '--name'");
}

TEST(CommandLine, OneArgumentAnywhereAmongTheOptionsAndNoSecond) {
  // The argument is taken before the options, after them, or after "--", and the option is logged
  // the same each time.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"set.zip", "-o", "a"}, {"-o", "a", "set.zip"}, {"-o", "a", "--", "set.zip"}}) {
    Probe p;
    std::string got;
    p.line.argument("input", [&got](const std::string& v) { got = v; });
    EXPECT_EQ(p.parse(args), "") << args[0];
    EXPECT_EQ(got, "set.zip") << args[0];
    EXPECT_EQ(p.log, std::vector<std::string>{"-o=a"}) << args[0];
  }
  Probe two;
  two.line.argument("input", [](const std::string&) {});
  // Only one argument is allowed; the second is named in the error.
  EXPECT_EQ(two.parse({"a.zip", "b.zip"}), "unexpected argument 'b.zip'");
}

TEST(CommandLine, HelpAndVersionEndTheReading) {
  for (const char* help : {"-h", "--help"}) {
    Probe p;
    // After the help option, neither the unknown option nor the bare "--name" is seen. Only what
    // came before is logged.
    EXPECT_EQ(p.parse({"--name", "x", help, "--colour", "--name"}), "");
    EXPECT_EQ(p.asked, Asked::help);
    EXPECT_EQ(p.log, std::vector<std::string>{"--name=x"});
  }
  Probe v;
  // Whichever of --version and --help comes first decides what is asked.
  EXPECT_EQ(v.parse({"--version", "--help"}), "");
  EXPECT_EQ(v.asked, Asked::version);
  Probe h;
  EXPECT_EQ(h.parse({"--help", "--version"}), "");
  EXPECT_EQ(h.asked, Asked::help);
  // An error before them wins.
  EXPECT_EQ(Probe().parse({"--colour", "--help"}), "unknown option '--colour'");
  EXPECT_EQ(Probe().parse({"--name", "--help"}), "option '--name' needs a value");
  EXPECT_EQ(Probe().parse({"stray", "--version"}), "unexpected argument 'stray'");
}

TEST(CommandLine, OptionsGoBeforeOrAfterTheCommandAndItsArguments) {
  Probe p(kWithCommands);
  // Options may come before the command, between its arguments and after them, and they are logged
  // in reading order.
  EXPECT_EQ(p.parse({"--name", "n", "copy", "a", "-o", "out", "b", "--quick"}), "");
  EXPECT_EQ(p.command(), "copy");
  EXPECT_EQ(p.from, "a");
  EXPECT_EQ(p.to, "b");
  EXPECT_EQ(p.log, (std::vector<std::string>{"--name=n", "-o=out", "--quick"}));
  Probe s(kWithCommands);
  // The second word is show's argument, not a second command.
  EXPECT_EQ(s.parse({"show", "copy"}), "");  // a command's name as an argument
  EXPECT_EQ(s.command(), "show");
  EXPECT_EQ(s.what, "copy");
}

TEST(CommandLine, TwoDashesEndTheOptions) {
  Probe p(kWithCommands);
  // After "--", even words shaped like options become copy's positionals, and no option is logged.
  EXPECT_EQ(p.parse({"copy", "--", "-a", "--quick"}), "");
  EXPECT_EQ(p.from, "-a");
  EXPECT_EQ(p.to, "--quick");
  EXPECT_TRUE(p.log.empty());
  Probe t(kWithCommands);
  EXPECT_EQ(t.parse({"copy", "a", "--", "--b"}), "");
  EXPECT_EQ(t.to, "--b");
  Probe u(kWithCommands);
  // show takes one argument, so the second word after "--" is unexpected.
  EXPECT_EQ(u.parse({"show", "--", "-x", "-y"}), "unexpected argument '-y'");
  // Past the command's arguments too.
  EXPECT_EQ(Probe(kWithCommands).parse({"copy", "a", "b", "--", "--quick"}), "unexpected argument '--quick'");
  // Right after an option's value or values, and past the command's arguments.
  Probe w(kWithCommands);
  // "--" right after an option's value still ends the options for the rest of the command's
  // arguments.
  EXPECT_EQ(w.parse({"copy", "a", "-o", "out", "--", "-b"}), "");
  EXPECT_EQ(w.to, "-b");
  EXPECT_EQ(w.log, std::vector<std::string>{"-o=out"});
  Probe x(kWithCommands);
  // "--" right after --pair's two values does the same.
  EXPECT_EQ(x.parse({"copy", "--pair", "p", "q", "--", "-a", "-b"}), "");
  EXPECT_EQ(x.from, "-a");
  EXPECT_EQ(x.to, "-b");
  // Without commands or an argument, every word after "--" is unexpected, "-o=x" included, and it
  // is named as given.
  EXPECT_EQ(Probe().parse({"-o", "out", "--", "-b"}), "unexpected argument '-b'");
  EXPECT_EQ(Probe().parse({"-o", "out", "--", "-o=x"}), "unexpected argument '-o=x'");
  // The mark that keeps the -- is nothing a user can give.
  EXPECT_EQ(Probe().parse({"--@end-of-options"}), "unknown option '--@end-of-options'");
  // A user who gives the internal mark is refused, even when "--" follows.
  EXPECT_EQ(Probe().parse({"--@end-of-options", "--", "a"}), "unknown option '--@end-of-options'");
  // Before the command it still lets the command be read.
  Probe v(kWithCommands);
  // A "--" before the command does not hide the command's name.
  EXPECT_EQ(v.parse({"--", "copy", "a", "b"}), "");
  EXPECT_EQ(v.command(), "copy");
  EXPECT_EQ(v.to, "b");
}

TEST(CommandLine, RefusesAMissingUnknownOrSecondCommand) {
  // With commands defined, an empty line and a line of options alone both lack a command.
  EXPECT_EQ(Probe(kWithCommands).parse({}), "no command given");
  EXPECT_EQ(Probe(kWithCommands).parse({"--name", "x"}), "no command given");
  EXPECT_EQ(Probe(kWithCommands).parse({"make", "x"}), "unknown command 'make'");
  // The unknown option stands first, so it wins over the unknown command.
  EXPECT_EQ(Probe(kWithCommands).parse({"--colour", "make"}), "unknown option '--colour'");
  // Once show is chosen, a later command name is only an extra argument.
  EXPECT_EQ(Probe(kWithCommands).parse({"show", "a", "copy"}), "unexpected argument 'copy'");
  EXPECT_EQ(Probe(kWithCommands).parse({"show", "a", "b"}), "unexpected argument 'b'");
  // Unknown options first, as they are read before the arguments are counted.
  EXPECT_EQ(Probe(kWithCommands).parse({"show", "a", "b", "--colour"}), "unknown option '--colour'");
  Probe h(kWithCommands);
  // Help is answered even though commands are defined and none was given.
  EXPECT_EQ(h.parse({"--help"}), "");  // help needs no command
  EXPECT_EQ(h.asked, Asked::help);
}

// report writes the first text, filled with the message, to err and returns the status in the
// third field. Only a usage error adds the second text.
TEST(ProgramError, UsageErrorsPointAtHelpAndEveryErrorEndsWithTheProgramsStatus) {
  const ErrorTexts texts = {"probe: %s\n", "Try 'probe --help'.\n", 7};
  {
    test::ConsoleFiles files;
    EXPECT_EQ(report(files.console(), texts, usage_error("unknown option '-q'")), 7);
    EXPECT_EQ(files.err(), "probe: unknown option '-q'\nTry 'probe --help'.\n");
    EXPECT_EQ(files.out(), "");
  }
  {
    test::ConsoleFiles files;
    EXPECT_EQ(report(files.console(), texts, failure("x: cannot open the file")), 7);
    EXPECT_EQ(files.err(), "probe: x: cannot open the file\n");
    EXPECT_EQ(files.out(), "");
  }
}

}  // namespace
}  // namespace neo

// SPDX-License-Identifier: MIT
// CLI11 set up the one way neorom and tileview read their command lines:
// NAME VALUE and NAME=VALUE, options before or after a command and its
// arguments, -- ending the options, each option handled as it is read (so
// errors come in the order given), and every error a usage ProgramError
// in the program's own words.
#pragma once
#include <CLI/CLI.hpp>

#include <functional>
#include <list>
#include <string>
#include <vector>

namespace neo {

class CommandLine {
 public:
  // Each %s is filled with the argument or option name as given.
  struct Texts {
    const char* unknown_option;
    const char* unexpected;
    const char* needs_value;
    const char* no_command;       // for a program with commands, else null
    const char* unknown_command;  // for a program with commands, else null
  };
  enum class Asked { run, help, version };

  explicit CommandLine(const Texts& texts);
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // A command, which takes its arguments as positionals added to it. The
  // program's options are read after it as well as before.
  CLI::App& command(const std::string& name);
  // The command given, once parse() has run; null when none was.
  const CLI::App* chosen() const;

  // An option with one value; missing or empty, it is an error.
  void value(const std::string& name, std::function<void(const std::string&)> take);
  // An option with up to `count` values: `take` gets those found before the
  // next option or the end, maybe fewer.
  void values(const std::string& name, int count,
              std::function<void(const std::vector<std::string>&)> take);
  // An option without a value.
  void flag(const std::string& name, std::function<void()> take);
  // One argument of a program without commands, not an option; a second
  // one is unexpected.
  void argument(const std::string& name, std::function<void(const std::string&)> take);

  // Reads the command line and refuses whatever no option or command took.
  // -h/--help and --version end the reading where they stand, so an error
  // before them wins and one after them is not seen.
  Asked parse(int argc, char** argv);

 private:
  // CLI11's App, which keeps whether each word it left stood as an option.
  class Reader : public CLI::App {
   public:
    struct Left {
      std::string text;
      bool option;
    };
    std::vector<Left> left() const;
  };

  // The words to hand CLI11, in its reversed order, mended where it reads
  // them otherwise than the manual says.
  std::vector<std::string> words(int argc, char** argv);

  Reader app_;
  Texts texts_;
  std::vector<std::string> short_values_;  // -o and the like, for -o=VALUE
  int keepers_ = 0;                        // the flag that keeps a --, put in
  int marks_ = 0;                          // and met
  // Each command's words past its arguments. While this last slot stays
  // open, CLI11 keeps reading the command's words after a -- as arguments.
  std::list<std::vector<std::string>> extra_;
};

}  // namespace neo

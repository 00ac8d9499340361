// SPDX-License-Identifier: MIT
#include "cli.hpp"

#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "commands.hpp"
#include "console.hpp"
#include "neorom_texts.hpp"
#include "output.hpp"
#include "store.hpp"
#include "printed.hpp"

#ifndef NEOROM_VERSION
#define NEOROM_VERSION "0"
#endif

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// The same value as kError in exit_status.hpp.
constexpr int kFailed = 2;

// Kept apart from the Error types so that run adds kTryHelp only for command-line mistakes.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Parsed {
  bool help = false;
  bool version = false;
  std::string command;
  std::vector<std::string> positional;
  std::optional<std::string> game;
  std::optional<std::string> out;
  std::vector<SourceOption> sources;
  bool split = false;
  // Every build-only option, in the order seen, so a verify can name the first one.
  std::vector<std::string> build_options;  // seen, for a verify that got them
};

// Regions must be unique across all source options: --tiles and --region sprites=x both map to
// "sprites", so the second raises kTwice.
void add_source(Parsed& p, const std::string& option, const std::string& region,
                const std::string& path, SourceKind kind) {
  for (const SourceOption& s : p.sources)
    if (s.region == region) throw UsageError(fill(txt::kTwice, {option}));
  p.sources.push_back({region, path, kind});
  p.build_options.push_back(option);
}

// The first non-option word is the command and later ones are positional. A lone "-" counts as a
// word, and after "--" every argument does.
Parsed parse(int argc, char** argv) {
  Parsed p;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      if (p.command.empty())
        p.command = arg;
      else
        p.positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      p.help = true;
      continue;
    }
    if (arg == "--version") {
      p.version = true;
      continue;
    }
    if (arg == "--split") {
      if (p.split) throw UsageError(fill(txt::kTwice, {arg}));
      p.split = true;
      p.build_options.push_back(arg);
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    // Only a long option that starts with "--" splits at its first '='. So "-o=x" stays whole and
    // fails as an unknown option.
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    static const char* const kValued[] = {"--game", "--tiles", "--fix", "--program", "--region",
                                          "-o", "--output"};
    bool known = false;
    for (const char* v : kValued) known = known || name == v;
    if (!known) throw UsageError(fill(txt::kUnknownOption, {arg}));
    if (!value) {
      if (i + 1 >= argc) throw UsageError(fill(txt::kNeedsValue, {name}));
      // The next argument is taken as the value even when it starts with '-'.
      value = argv[++i];
    }
    // An empty value is refused whether it came from "--game=" or from a separate empty argument.
    if (value->empty()) throw UsageError(fill(txt::kNeedsValue, {name}));
    if (name == "--game") {
      if (p.game) throw UsageError(fill(txt::kTwice, {name}));
      p.game = *value;
    } else if (name == "-o" || name == "--output") {
      if (p.out) throw UsageError(fill(txt::kTwice, {name}));
      p.out = *value;
      p.build_options.push_back(name);
    } else if (name == "--tiles") {
      add_source(p, name, "sprites", *value, SourceKind::sprites);
    } else if (name == "--fix") {
      add_source(p, name, "fixed", *value, SourceKind::fix);
    } else if (name == "--program") {
      add_source(p, name, "maincpu", *value, SourceKind::plain);
    } else {
      // Splits at the first '=' only. "audiocpu=m1=a.bin" gives region audiocpu and file
      // "m1=a.bin", recorded under the option name "--region audiocpu".
      const auto eq = value->find('=');
      if (eq == 0 || eq == std::string::npos || eq + 1 == value->size())
        throw UsageError(fill(txt::kRegionForm, {*value}));
      add_source(p, "--region " + value->substr(0, eq), value->substr(0, eq), value->substr(eq + 1),
                 SourceKind::plain);
    }
  }
  return p;
}

// Checks run in a fixed order, so the first problem found is the one reported: command, list, then
// per-command arguments.
int run_command(const Parsed& p, const Console& con) {
  if (p.command.empty()) throw UsageError(txt::kNoCommand);
  if (p.command != "build" && p.command != "verify")
    throw UsageError(fill(txt::kUnknownCommand, {p.command}));
  if (p.positional.empty()) throw UsageError(txt::kNoList);
  if (p.command == "build") {
    if (p.positional.size() > 1) throw UsageError(fill(txt::kExtra, {p.positional[1]}));
    if (!p.out) throw UsageError(txt::kNoOutput);
    if (p.sources.empty()) throw UsageError(txt::kNoSource);
    return build({p.positional[0], p.game, p.sources, *p.out, p.split}, con);
  }
  // A verify refuses build options before it counts its positionals.
  if (!p.build_options.empty()) throw UsageError(fill(txt::kNotForVerify, {p.build_options[0]}));
  if (p.positional.size() < 2) throw UsageError(txt::kNoPath);
  if (p.positional.size() > 2) throw UsageError(fill(txt::kExtra, {p.positional[2]}));
  return verify({p.positional[0], p.game, p.positional[1]}, con);
}

void error(const Console& con, const std::string& text) { say(con.err, txt::kError, {text}); }

}  // namespace

// The whole command line is parsed before --help or --version act, so a bad option still fails.
// When both are given, --help wins.
int run(int argc, char** argv, const Console& con) {
  try {
    const Parsed p = parse(argc, argv);
    if (p.help) {
      say(con.out, txt::kUsage);
      return 0;
    }
    if (p.version) {
      say(con.out, txt::kVersion, {NEOROM_VERSION});
      return 0;
    }
    return run_command(p, con);
  } catch (const UsageError& e) {
    error(con, e.what());
    say(con.err, txt::kTryHelp);
  } catch (const ListError& e) {
    error(con, e.what());
  } catch (const SourceError& e) {
    error(con, e.what());
  } catch (const OutputError& e) {
    error(con, e.what());
  } catch (const StoreError& e) {
    error(con, e.what());
  } catch (const std::bad_alloc&) {
    error(con, txt::kNoMemory);
  }
  return kFailed;
}

}  // namespace neo::rom

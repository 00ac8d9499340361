// SPDX-License-Identifier: MIT
#include "program/cli.hpp"

#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors.hpp"
#include "base/exit_status.hpp"
#include "base/regions.hpp"
#include "containers/container.hpp"
#include "containers/output.hpp"
#include "command_line.hpp"
#include "program/commands.hpp"
#include "console.hpp"
#include "base/texts.hpp"
#include "characters.hpp"
#include "file_path.hpp"
#include "list/rom_list.hpp"
#include "program_error.hpp"
#include "progress.hpp"

#ifndef NEOROM_VERSION
#define NEOROM_VERSION "0"
#endif

namespace neo::rom {

namespace fs = std::filesystem;

namespace txt = neorom_text;

namespace {

constexpr ErrorTexts kErrors = {txt::kError, txt::kTryHelp, kError};
constexpr CommandLine::Texts kLineTexts = {txt::kUnknownOption, txt::kExtra, txt::kNeedsValue,
                                           txt::kNoCommand, txt::kUnknownCommand};

// Everything the options gave, before the command says what it takes.
struct Given {
  std::optional<std::string> game;
  std::optional<std::string> out;
  std::vector<SourceOption> sources;
  bool split = false;
  bool verbose = false;
  bool quiet = false;
  bool unzipped = false;
  bool force = false;
  std::vector<std::string> build_options;  // as named, for a verify that got them
  std::vector<std::string> args;  // the list, if given, and the ports or the path
};

std::string lower_extension(const std::string& path) {
  std::string ext = path_text(file_path(path).extension());
  for (char& c : ext) c = ascii_lower(c);
  return ext;
}

bool named_like_list(const std::string& arg) {
  const std::string ext = lower_extension(arg);
  return ext == ".xml" || ext == ".dat";
}

// The list among the arguments, told by its content wherever it stands;
// else a first argument that names no file but a list's, for the reader to
// say it is missing; else none, and the list built in serves.
std::string take_list(std::vector<std::string>& args) {
  for (auto it = args.begin(); it != args.end(); ++it)
    if (holds_list(*it)) {
      std::string list = std::move(*it);
      args.erase(it);
      return list;
    }
  std::error_code ec;
  if (!args.empty() && named_like_list(args[0]) && !fs::exists(file_path(args[0]), ec)) {
    std::string list = std::move(args[0]);
    args.erase(args.begin());
    return list;
  }
  return "";
}

// An archive neorom does not write: never made as a folder of that name.
std::string archive_extension(const std::string& out) {
  const std::string ext = lower_extension(out);
  for (const char* other : {".7z", ".rar", ".tar", ".gz", ".tgz", ".bz2", ".xz", ".zst"})
    if (ext == other) return ext;
  return "";
}

void add_source(Given& g, const std::string& option, std::string_view region, const std::string& path,
                SourceKind kind) {
  for (const SourceOption& s : g.sources)
    if (s.region == region) throw usage_error(fill(txt::kTwice, {option}));
  g.sources.push_back({std::string(region), path, kind});
  g.build_options.push_back(option);
}

void add_options(CommandLine& line, Given& g) {
  line.value("--game", [&g](const std::string& v) {
    if (g.game) throw usage_error(fill(txt::kTwice, {"--game"}));
    g.game = v;
  });
  for (const char* name : {"-o", "--output"})
    line.value(name, [&g, name](const std::string& v) {
      if (g.out) throw usage_error(fill(txt::kTwice, {name}));
      g.out = v;
      g.build_options.push_back(name);
    });
  line.value("--tiles",
             [&g](const std::string& v) { add_source(g, "--tiles", region::kSprites, v, SourceKind::sprites); });
  line.value("--fix", [&g](const std::string& v) { add_source(g, "--fix", region::kFixed, v, SourceKind::fix); });
  line.value("--program",
             [&g](const std::string& v) { add_source(g, "--program", region::kMainCpu, v, SourceKind::plain); });
  line.value("--region", [&g](const std::string& v) {
    const auto eq = v.find('=');
    if (eq == 0 || eq == std::string::npos || eq + 1 == v.size())
      throw usage_error(fill(txt::kRegionForm, {v}));
    const std::string region = v.substr(0, eq);
    add_source(g, "--region " + region, region, v.substr(eq + 1), SourceKind::plain);
  });
  for (const char* name : {"-v", "--verbose"})
    line.flag(name, [&g] { g.verbose = true; });
  for (const char* name : {"-q", "--quiet"})
    line.flag(name, [&g] { g.quiet = true; });
  for (const auto& [name, flag] : {std::pair{"--unzipped", &g.unzipped}, std::pair{"--force", &g.force}})
    line.flag(name, [&g, name = name, flag = flag] {
      *flag = true;
      g.build_options.push_back(name);
    });
  line.flag("--split", [&g] {
    if (g.split) throw usage_error(fill(txt::kTwice, {"--split"}));
    g.split = true;
    g.build_options.push_back("--split");
  });
}

// A report that did not reach standard output (a full disk) leaves the
// run undone, and says so where it can still be read.
int reported(int status, const Console& con) {
  if (std::fflush(con.out) == 0 && !std::ferror(con.out)) return status;
  say(con.err, txt::kError, {txt::kReportLost});
  return kError;
}

// A list given is named by the user; the one built in is said, once.
void say_list(const std::string& list, const Console& con) {
  if (list.empty()) say(con.out, txt::kUsingBuiltin, {txt::kBuiltinList});
}

// Error text names files as given, and a name may hold terminal escapes.
ProgramError said(const ProgramError& e) { return ProgramError(e.kind(), printable(e.what())); }

}  // namespace

Request read_command_line(int argc, char** argv) {
  Given g;
  CommandLine line(kLineTexts);
  add_options(line, g);
  // Two positionals, as CLI11 reads them best after options and --; which
  // is the list is told after, by content.
  std::string first, second;
  std::vector<std::string> rest;
  CLI::App& build = line.command("build");
  build.add_option("first", first);
  build.add_option("rest", rest);
  CLI::App& verify = line.command("verify");
  verify.add_option("first", first);
  verify.add_option("second", second);
  CLI::App& identify = line.command("identify");
  identify.add_option("first", first);
  identify.add_option("rest", rest);
  CLI::App& dat = line.command("dat");
  dat.add_option("first", first);
  dat.add_option("rest", rest);

  Request r;
  switch (line.parse(argc, argv)) {
    case CommandLine::Asked::help:
      r.what = Request::What::help;
      return r;
    case CommandLine::Asked::version:
      r.what = Request::What::version;
      return r;
    case CommandLine::Asked::run:
      break;
  }
  const std::string command = line.chosen()->get_name();
  for (std::string* arg : {&first, &second})
    if (!arg->empty()) g.args.push_back(std::move(*arg));
  g.args.insert(g.args.end(), rest.begin(), rest.end());
  const std::string list = take_list(g.args);
  if (g.quiet && g.verbose) throw usage_error(txt::kQuietVerbose);
  if (command == "build") {
    if (!g.out) throw usage_error(txt::kNoOutput);
    if (const std::string ext = archive_extension(*g.out); !ext.empty())
      throw usage_error(fill(txt::kOtherArchive, {*g.out, ext}));
    if (g.unzipped && is_zip_name(*g.out)) throw usage_error(fill(txt::kUnzippedZip, {*g.out}));
    if (g.sources.empty() && g.args.empty()) throw usage_error(txt::kNoSource);
    r.what = Request::What::build;
    r.build = {list, g.game, g.sources, g.args, *g.out, g.split, g.verbose, g.quiet, g.unzipped, g.force};
    return r;
  }
  if (command == "identify") {
    for (const std::string& option : g.build_options)
      if (option == "-o" || option == "--output" || option == "--split" || option == "--unzipped" ||
          option == "--force")
        throw usage_error(fill(txt::kNotForIdentify, {option}));
    if (g.quiet) throw usage_error(txt::kQuietNotForIdentify);
    if (g.sources.empty() && g.args.empty()) throw usage_error(txt::kNoSourceToIdentify);
    r.what = Request::What::identify;
    r.identify = {list, g.game, g.sources, g.args, g.verbose};
    return r;
  }
  if (command == "dat") {
    if (g.game) throw usage_error(fill(txt::kNotForDat, {"--game"}));
    if (g.quiet || g.verbose) throw usage_error(fill(txt::kNotForDat, {g.quiet ? "-q" : "-v"}));
    if (!g.build_options.empty()) throw usage_error(fill(txt::kNotForDat, {g.build_options[0]}));
    // A file that is no list is the reader's to name.
    r.dat.list = !list.empty() || g.args.empty() ? list : g.args[0];
    if (g.args.size() > (list.empty() ? 1u : 0u)) throw usage_error(fill(txt::kExtra, {g.args.back()}));
    r.what = Request::What::dat;
    return r;
  }
  if (!g.build_options.empty()) throw usage_error(fill(txt::kNotForVerify, {g.build_options[0]}));
  if (g.args.empty()) throw usage_error(txt::kNoPath);
  if (g.args.size() > 1) throw usage_error(fill(txt::kExtra, {g.args[1]}));
  r.what = Request::What::verify;
  r.verify = {list, g.game, g.args[0], g.verbose, g.quiet};
  return r;
}

int run(int argc, char** argv, const Console& con) {
  // Progress for a person watching; wiped at the end, whatever the end.
  progress::show_on(con.err);
  struct Wiped {
    ~Wiped() { progress::clear(); }
  } wiped;
  // The one way out for every error: its message, and status 2.
  try {
    const Request r = read_command_line(argc, argv);
    switch (r.what) {
      case Request::What::help:
        say(con.out, txt::kUsage);
        return kAllOk;
      case Request::What::version:
        say(con.out, txt::kVersion, {NEOROM_VERSION});
        return kAllOk;
      case Request::What::build:
        if (!r.build.quiet) say_list(r.build.list, con);
        return reported(build(r.build, con), con);
      case Request::What::verify:
        if (!r.verify.quiet) say_list(r.verify.list, con);
        return reported(verify(r.verify, con), con);
      case Request::What::identify:
        say_list(r.identify.list, con);
        return reported(identify(r.identify, con), con);
      case Request::What::dat:
        return reported(dat(r.dat, con), con);
    }
  } catch (const ProgramError& e) {
    return report(con, kErrors, said(e));
  } catch (const Error& e) {
    return report(con, kErrors, said(failure(e.what())));
  } catch (const std::bad_alloc&) {
    return report(con, kErrors, failure(txt::kNoMemory));
  }
  return kErrors.failed;
}

}  // namespace neo::rom

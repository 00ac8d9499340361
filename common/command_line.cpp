// SPDX-License-Identifier: MIT
#include "command_line.hpp"

#include <algorithm>

#include "program_error.hpp"

namespace neo {

namespace {

// Thrown out of CLI11 by -h/--help and --version, which end the reading.
struct Stop {
  CommandLine::Asked asked;
};

// A flag of our own put in front of the first --: CLI11 drops a -- right
// after an option's values as the end of them, and then reads the words
// after it as options.
constexpr const char* kKeeper = "--@end-of-options";

}  // namespace

std::vector<CommandLine::Reader::Left> CommandLine::Reader::left() const {
  // The commands leave nothing here (they fall through to the program)
  // but the -- that CLI11 keeps, which is no argument.
  std::vector<Left> left;
  for (const auto& [kind, text] : missing_) {
    if (kind == CLI::detail::Classifier::POSITIONAL_MARK) continue;
    left.push_back({text, kind != CLI::detail::Classifier::NONE});
  }
  return left;
}

CommandLine::CommandLine(const Texts& texts) : texts_(texts) {
  // CLI11's own help would print its generated text; ours is the program's.
  app_.set_help_flag();
  // What no option takes is kept, to be refused in the program's words.
  app_.allow_extras();
  app_.require_subcommand(0, 1);
  flag("-h", [] { throw Stop{Asked::help}; });
  flag("--help", [] { throw Stop{Asked::help}; });
  flag("--version", [] { throw Stop{Asked::version}; });
  flag(kKeeper, [this] { ++marks_; });
}

CLI::App& CommandLine::command(const std::string& name) {
  CLI::App* command = app_.add_subcommand(name);
  command->allow_extras();
  command->fallthrough();  // the program's options after the command
  return *command;
}

const CLI::App* CommandLine::chosen() const {
  // parsed(), not get_subcommands(): CLI11 leaves a command read after --
  // out of the latter.
  for (const CLI::App* command : app_.get_subcommands([](const CLI::App*) { return true; }))
    if (command->parsed()) return command;
  return nullptr;
}

void CommandLine::value(const std::string& name, std::function<void(const std::string&)> take) {
  if (name.size() == 2) short_values_.push_back(name);
  // Zero to one value: CLI11 then stops at an option instead of taking it
  // as the value, and an option without one reaches `take` as "".
  app_.add_option(name,
                  [this, name, take](const CLI::results_t& results) {
                    if (results.empty() || results[0].empty())
                      throw usage_error(fill(texts_.needs_value, {name}));
                    take(results[0]);
                    return true;
                  })
      ->expected(0, 1)
      ->trigger_on_parse();
}

void CommandLine::values(const std::string& name, int count,
                         std::function<void(const std::vector<std::string>&)> take) {
  if (name.size() == 2) short_values_.push_back(name);
  app_.add_option(name,
                  [take](const CLI::results_t& results) {
                    std::vector<std::string> found;
                    for (const std::string& r : results)
                      if (!r.empty()) found.push_back(r);
                    take(found);
                    return true;
                  })
      ->expected(0, count)
      ->trigger_on_parse();
}

void CommandLine::flag(const std::string& name, std::function<void()> take) {
  app_.add_option(name,
                  [this, name, take](const CLI::results_t& results) {
                    // CLI11 hands a flag "true", or the text after its '='.
                    for (const std::string& r : results)
                      if (r != "true") throw usage_error(fill(texts_.unknown_option, {name + "=" + r}));
                    take();
                    return true;
                  })
      ->expected(0)
      ->trigger_on_parse();
}

void CommandLine::argument(const std::string& name, std::function<void(const std::string&)> take) {
  app_.add_option(name,
                  [take](const CLI::results_t& results) {
                    if (!results.empty()) take(results[0]);
                    return true;
                  })
      ->expected(1);
}

std::vector<std::string> CommandLine::words(int argc, char** argv) {
  std::vector<std::string> words;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (options && word == "--") {
      options = false;
      words.push_back(kKeeper);
      ++keepers_;
    } else if (options && word.size() > 2 && word[2] == '=' &&
               std::find(short_values_.begin(), short_values_.end(), word.substr(0, 2)) != short_values_.end()) {
      word.erase(2, 1);  // -o=VALUE as -oVALUE, not a value that begins with '='
    }
    words.push_back(std::move(word));
  }
  std::reverse(words.begin(), words.end());
  return words;
}

CommandLine::Asked CommandLine::parse(int argc, char** argv) {
  for (CLI::App* command : app_.get_subcommands([](const CLI::App*) { return true; })) {
    // A command whose last argument takes any number of values has no extra ones.
    const auto options = command->get_options(
        [](const CLI::Option* o) { return o->get_positional() && o->get_items_expected_max() > 1; });
    if (options.empty()) command->add_option("unexpected_arguments", extra_.emplace_back());
  }
  Asked asked = Asked::run;
  try {
    app_.parse(words(argc, argv));
  } catch (const Stop& stop) {
    asked = stop.asked;
  } catch (const CLI::ParseError& e) {
    // The options above leave CLI11 nothing to refuse; should it still
    // refuse something, its own words are better than none.
    throw usage_error(e.what());
  }
  // Ours alone: one given by hand is as unknown as any other.
  if (marks_ > keepers_) throw usage_error(fill(texts_.unknown_option, {kKeeper}));
  const auto left = app_.left();
  if (asked == Asked::run && texts_.no_command && !chosen()) {
    if (left.empty()) throw usage_error(texts_.no_command);
    if (!left[0].option) throw usage_error(fill(texts_.unknown_command, {left[0].text}));
  }
  if (!left.empty())
    throw usage_error(fill(left[0].option ? texts_.unknown_option : texts_.unexpected, {left[0].text}));
  for (const std::vector<std::string>& extra : extra_)
    if (!extra.empty()) throw usage_error(fill(texts_.unexpected, {extra[0]}));
  return asked;
}

}  // namespace neo

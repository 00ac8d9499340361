// SPDX-License-Identifier: MIT
// The one error type of the programs with options (neorom, tileview) and
// the one place that turns it into what the user reads and the status the
// program ends with.
#pragma once
#include <stdexcept>
#include <string>

#include "console.hpp"

namespace neo {

class ProgramError : public std::runtime_error {
 public:
  // usage: the command line is wrong, so the message points at --help;
  // failure: the command line was right but the work could not be done.
  enum class Kind { usage, failure };

  ProgramError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const noexcept { return kind_; }

 private:
  Kind kind_;
};

inline ProgramError usage_error(const std::string& message) {
  return ProgramError(ProgramError::Kind::usage, message);
}

inline ProgramError failure(const std::string& message) {
  return ProgramError(ProgramError::Kind::failure, message);
}

// A program's own texts for its errors and its failure status.
struct ErrorTexts {
  const char* error;     // "NAME: %s\n", the message filled in
  const char* try_help;  // "Try 'NAME --help'.\n"
  int failed;            // the status of every error
};

// Prints the error on con.err, the pointer at --help after a usage error,
// and returns the program's failure status.
int report(const Console& con, const ErrorTexts& texts, const ProgramError& error);

}  // namespace neo

// SPDX-License-Identifier: MIT
#include "program_error.hpp"

namespace neo {

// Only a usage error adds the try-help line; both kinds return the same texts.failed status.
int report(const Console& con, const ErrorTexts& texts, const ProgramError& error) {
  say(con.err, texts.error, {error.what()});
  if (error.kind() == ProgramError::Kind::usage) say(con.err, texts.try_help);
  return texts.failed;
}

}  // namespace neo

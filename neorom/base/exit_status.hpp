// SPDX-License-Identifier: MIT
// neorom's exit statuses, the same for every command.
#pragma once

namespace neo::rom {

enum ExitStatus : int {
  kAllOk = 0,     // every ROM ok, or its parent's, the BIOS set's or without a dump
  kNotAllOk = 1,  // some ROM is not ok, or no set is wholly proven
  kError = 2,     // nothing done: an error, a wrong command line, a report lost
};

}  // namespace neo::rom

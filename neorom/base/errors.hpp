// SPDX-License-Identifier: MIT
// The errors that stop a command with nothing done. Each text names the
// file and says why; the program reports them all in one place (status 2).
#pragma once
#include <stdexcept>

namespace neo::rom {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A list that cannot be used: unreadable, malformed, hostile, or without
// the machine asked for.
class ListError : public Error {
 public:
  using Error::Error;
};

// A source that cannot be used: unreadable, a folder, or too big for memory.
class SourceError : public Error {
 public:
  using Error::Error;
};

// An output that cannot be made or written.
class OutputError : public Error {
 public:
  using Error::Error;
};

// A folder or zip of ROM files to check that cannot be read.
class StoreError : public Error {
 public:
  using Error::Error;
};

}  // namespace neo::rom

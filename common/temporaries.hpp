// SPDX-License-Identifier: MIT
// The temporary files and folders a run has made and not yet renamed or
// removed. A signal that ends the run removes them first (see
// platform::clean_up_on_signals): files, then folders, the deeper first.
#pragma once
#include <string>

namespace neo {

// One name in the table from construction until forget() or destruction,
// which leave the file or folder itself alone. Register a name before
// making it, so that no moment leaves it made and unknown.
class Temporary {
 public:
  Temporary() = default;
  // Throws std::length_error when the table is full.
  Temporary(const std::string& path, bool folder);
  Temporary(Temporary&& other) noexcept;
  Temporary& operator=(Temporary&& other) noexcept;
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() { forget(); }

  void forget() noexcept;

 private:
  int slot_ = -1;
};

// Removes every name in the table, as a signal does; safe in a signal
// handler. The names stay taken: the process is about to end.
void remove_temporaries() noexcept;

}  // namespace neo

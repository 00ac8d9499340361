// SPDX-License-Identifier: MIT
#include "temporaries.hpp"

#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform.hpp"

namespace neo {

namespace {

// A slot belongs to the run's threads while free or busy, and to the
// handler once taken: a name is never read while it is being written.
enum State : int { kFree, kBusy, kFile, kFolder, kTaken };

struct Slot {
  std::atomic<int> state{kFree};
  char* path = nullptr;
};

// Far more than a set's ROMs and their tries.
constexpr int kSlots = 1024;
Slot slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the table");

}  // namespace

Temporary::Temporary(const std::string& path, bool folder) {
  static std::once_flag installed;
  std::call_once(installed, [] { platform::clean_up_on_signals(remove_temporaries); });
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kBusy)) continue;
    slots[i].path = new char[path.size() + 1];
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].state.store(folder ? kFolder : kFile);
    slot_ = i;
    return;
  }
  throw std::length_error("too many temporary files");
}

Temporary::Temporary(Temporary&& other) noexcept : slot_(std::exchange(other.slot_, -1)) {}

Temporary& Temporary::operator=(Temporary&& other) noexcept {
  if (this != &other) {
    forget();
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

void Temporary::forget() noexcept {
  if (slot_ < 0) return;
  Slot& slot = slots[slot_];
  slot_ = -1;
  int state = slot.state.load();
  // Taken: a handler is at work and the process is ending; leave it be.
  if (state == kTaken || !slot.state.compare_exchange_strong(state, kBusy)) return;
  delete[] slot.path;
  slot.path = nullptr;
  slot.state.store(kFree);
}

void remove_temporaries() noexcept {
  bool folders[kSlots] = {};
  for (int i = 0; i < kSlots; ++i) {
    for (const int kind : {kFile, kFolder}) {
      int expected = kind;
      if (!slots[i].state.compare_exchange_strong(expected, kTaken)) continue;
      if (kind == kFile)
        platform::remove_in_handler(slots[i].path, false);
      else
        folders[i] = true;
    }
  }
  // A folder goes once emptied, maybe of a folder further on in the table.
  for (bool removed = true; removed;) {
    removed = false;
    for (int i = 0; i < kSlots; ++i) {
      if (!folders[i] || !platform::remove_in_handler(slots[i].path, true)) continue;
      folders[i] = false;
      removed = true;
    }
  }
}

}  // namespace neo

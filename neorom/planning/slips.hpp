// SPDX-License-Identifier: MIT
// The known slips of a port's files, as transforms of a ROM's bytes, in one
// table beside the words that name them. Each transform is its own
// inverse, so a slip is tried by applying it and undone the same way.
#pragma once
#include <span>

#include "cuts/plan.hpp"
#include "sources/sources.hpp"

namespace neo::rom {

struct Slip {
  // The sources it is tried on when building.
  bool sprites;
  bool fix;
  bool plain;
  unsigned transforms;
  // The reason when building undoes it; %s is the source's file.
  const char* mended;
  // The reason when a ROM file checked carries it; none where no ROM
  // file can show it on its own.
  const char* found;
};

// Every slip, in the order they are tried.
std::span<const Slip> slips();

bool tried_on(const Slip& slip, SourceKind kind);

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
// A long run's progress, for a person at a terminal: one line on standard
// error, redrawn in place a few times a second and wiped before any other
// output and at the end. Where the stream is no terminal (a pipe, a file,
// a script's capture) nothing is drawn at all.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace neo::progress {

// From now on, progress is drawn on `stream` when it is a terminal; null
// stops it.
void show_on(std::FILE* stream);

// A long step begins; `what` says it ("reading the list").
void step(std::string_view what);

// How far the step is.
void advance(std::uint64_t done, std::uint64_t total);

// Wipes the line, if one is drawn.
void clear();

}  // namespace neo::progress

// SPDX-License-Identifier: MIT
// A whole file read a piece at a time for a transform that works on each
// piece while it is in the cache: with two cores, two halves at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace neo {

// `each(piece, offset, n)`: the n bytes of the file from `offset`, in a
// buffer the callee may change. It is called from two threads at once, each
// with its own offsets and buffer, so it must touch only what belongs to
// its own offsets, and must not throw.
using PieceFn = std::function<void(std::uint8_t*, std::uint64_t, std::size_t)>;

enum class ReadPieces { ok, read_error, no_memory };

// How many threads read_pieces uses here: two where there are two cores.
unsigned reading_lanes();

// Reads bytes [0, length) of the seekable file open in `stream`, `piece`
// bytes at a time (the last piece of each half may be shorter). The halves
// split at a multiple of `piece`. A file that ends before `length`, or
// fails to read, is a read_error; the buffers are had before any read.
ReadPieces read_pieces(std::FILE* stream, std::uint64_t length, std::size_t piece, const PieceFn& each,
                       unsigned lanes = reading_lanes());

}  // namespace neo

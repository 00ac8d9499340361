// SPDX-License-Identifier: MIT
#include "planning/slips.hpp"

#include "base/texts.hpp"

namespace neo::rom {
namespace {

namespace txt = neorom_text;

// The order here is the order in which slips() hands slips out and so tries them. The first three
// flags pick the sources: the word swap is tried only on plain sources, the fix-column swap only
// on fix, and the other three only on sprites.
constexpr Slip kSlips[] = {
    {false, false, true, kSwapWords, txt::kMendedSwapped, txt::kWhySwapped},
    {false, true, false, kSwapFixColumns, txt::kMendedSwapped, nullptr},
    {true, false, false, kReverseBits, txt::kMendedNibbles, txt::kWhyNibbles},
    {true, false, false, kSwapBitPairs, txt::kMendedSwapped, nullptr},
    {true, false, false, kReverseBits | kSwapBitPairs, txt::kMendedNibblesSwapped, txt::kWhyNibblesSwapped},
};

}  // namespace

std::span<const Slip> slips() { return kSlips; }

bool tried_on(const Slip& slip, SourceKind kind) {
  switch (kind) {
    case SourceKind::sprites: return slip.sprites;
    case SourceKind::fix: return slip.fix;
    case SourceKind::plain: return slip.plain;
  }
  // A kind outside the three enumerators is never tried.
  return false;
}

}  // namespace neo::rom

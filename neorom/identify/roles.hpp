// SPDX-License-Identifier: MIT
// Which input feeds which region of one set, by what the cheap cuts proved.
#pragma once
#include <vector>

#include "identify/evidence.hpp"
#include "identify/identify.hpp"

namespace neo::rom {

// The sources for set `s`: the given ones first, then the ROM files as they
// stand, the inputs the cheap cuts proved, and the tile files.
Candidate choose(const Game& game, std::size_t s, const Evidence& evidence, const std::vector<Input>& inputs,
                 const std::vector<SourceOption>& given);

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
// What an input's name and size say it may be. Names only order the
// trying: the ports name their files so, but bytes decide.
#pragma once
#include <string>
#include <string_view>

#include "containers/inputs.hpp"

namespace neo::rom {

std::string lower(std::string_view text);
std::string base_name(const Input& input);  // lower-case, without its folder
bool named_tiles(const Input& input);
bool named_fix(const Input& input);
bool named_program(const Input& input);
bool tile_sized(const Input& input);
bool fix_sized(const Input& input);

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
// XML written by neorom: a DAT, and a text DAT's XML twin.
#pragma once
#include <string>
#include <string_view>

namespace neo::rom {

// The text with the characters XML reserves escaped.
void append_escaped(std::string& out, std::string_view text);
// ` key="value"`, the value escaped.
void append_attribute(std::string& out, std::string_view key, std::string_view value);

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "list/xml_out.hpp"

namespace neo::rom {

// Apostrophes pass through, which suits values always written inside double quotes.
void append_escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

// For key "name" and value a&b, this appends name="a&amp;b" with a leading space.
void append_attribute(std::string& out, std::string_view key, std::string_view value) {
  out += ' ';
  out += key;
  out += "=\"";
  append_escaped(out, value);
  out += '"';
}

}  // namespace neo::rom

#include "text.hpp"

#include <cinttypes>
#include <cstdio>

namespace neo::rom {

std::string fill_text(const char* format, std::initializer_list<std::string> values) {
  std::string text;
  auto next = values.begin();
  for (const char* p = format; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 's' && next != values.end()) {
      text += *next++;
      ++p;
    } else {
      text.push_back(*p);
    }
  }
  return text;
}

std::string decimal(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%" PRIu64, value);
  return text;
}

std::string hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%" PRIX64, value);
  return text;
}

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include "progress.hpp"

#include <algorithm>
#include <chrono>
#include <string>

#include "platform.hpp"

namespace neo::progress {

namespace {

using Clock = std::chrono::steady_clock;

// A step is drawn as it begins; a long one is redrawn ten times a second.
constexpr auto kEvery = std::chrono::milliseconds(100);
// Short of a narrow terminal's width: a line that wraps cannot be redrawn.
constexpr std::size_t kWidest = 72;

struct State {
  std::FILE* stream = nullptr;
  Clock::time_point next{};
  std::string what;
  std::size_t drawn = 0;  // characters on the line now
};

State& state() {
  static State s;
  return s;
}

// Writes `text` over the line: spaces over what is left of a longer one
// (no escape sequence, which not every console reads), then back to its
// start when `back`.
void put(std::string_view text, bool back) {
  State& s = state();
  const std::size_t shown = std::min(text.size(), kWidest);
  std::string line(1, '\r');
  line.append(text.substr(0, shown));
  if (s.drawn > shown) line.append(s.drawn - shown, ' ');
  if (back) line.push_back('\r');
  std::fputs(line.c_str(), s.stream);
  std::fflush(s.stream);
  s.drawn = back ? 0 : shown;
}

}  // namespace

void show_on(std::FILE* stream) {
  clear();
  State& s = state();
  s.stream = stream != nullptr && platform::is_terminal(stream) ? stream : nullptr;
  s.next = Clock::now() + kEvery;
}

void step(std::string_view what) {
  State& s = state();
  if (s.stream == nullptr) return;
  s.what.assign(what);
  s.next = Clock::now() + kEvery;
  std::string text = s.what;
  text.push_back(' ');
  put(text, false);
}

void advance(std::uint64_t done, std::uint64_t total) {
  State& s = state();
  if (s.stream == nullptr) return;
  const Clock::time_point now = Clock::now();
  if (now < s.next) return;
  s.next = now + kEvery;
  std::string text = s.what;
  if (total > 0) {
    text.push_back(' ');
    text.append(std::to_string(done * 100 / total));
    text.push_back('%');
  }
  text.push_back(' ');
  put(text, false);
}

void clear() {
  State& s = state();
  if (s.stream == nullptr || s.drawn == 0) return;
  put("", true);
}

}  // namespace neo::progress

// SPDX-License-Identifier: MIT
// What the program kernels share: MAME's bit order lists and big-endian
// 68k words.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "crypto_error.hpp"

namespace neo::crypto {

namespace detail {

// MAME writes a bit order as the source bit of each result bit, from the
// top result bit down; bits above the list are dropped.
template <std::size_t N>
constexpr std::uint32_t reorder_bits(std::uint32_t v, const std::array<std::uint8_t, N>& from) {
  std::uint32_t r = 0;
  for (std::size_t k = 0; k < N; ++k) r |= ((v >> from[k]) & 1u) << (N - 1 - k);
  return r;
}

// The inverse of reorder_bits for the same list.
template <std::size_t N>
constexpr std::uint32_t unorder_bits(std::uint32_t v, const std::array<std::uint8_t, N>& from) {
  std::uint32_t r = 0;
  for (std::size_t k = 0; k < N; ++k) r |= ((v >> (N - 1 - k)) & 1u) << from[k];
  return r;
}

// The maincpu region holds the 68k's bytes in order: words are big-endian.
inline std::uint16_t word_at(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
inline void put_word(std::uint8_t* p, std::uint16_t w) {
  p[0] = static_cast<std::uint8_t>(w >> 8);
  p[1] = static_cast<std::uint8_t>(w);
}

inline std::string hex(std::size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  do {
    s.insert(s.begin(), digits[n & 15]);
    n >>= 4;
  } while (n != 0);
  return "0x" + s;
}

inline void require_size(std::string_view what, std::size_t got, std::size_t want) {
  if (got != want)
    throw CryptoError(std::string(what) + " takes " + hex(want) + " bytes, not " + hex(got));
}

}  // namespace detail
}  // namespace neo::crypto

// SPDX-License-Identifier: MIT
// kof98's program scramble (kof98, kof98a, kof98k, kof98ka; not kof98h):
// MAME's load-time decryption of the maincpu region, and an encryption.
// The decryption reads only half of P1's 2 MiB, so no inverse exists: the
// encryption fills the bytes MAME never reads with 0xff, the same every run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "prog_bits.hpp"

namespace neo::crypto {

// P1 (2 MiB) at 0, P2 (4 MiB) at 0x200000.
inline constexpr std::size_t kKof98RegionSize = 0x600000;
inline constexpr std::uint8_t kKof98Unread = 0xff;

// Region as loaded (kKof98RegionSize bytes) -> region after MAME's decryption. Throws CryptoError on another size.
std::vector<std::uint8_t> kof98_decrypt(std::span<const std::uint8_t> loaded);

struct Kof98Encrypted {
  // The region as loaded; P1's bytes that MAME never reads hold kKof98Unread.
  std::vector<std::uint8_t> loaded;
  // After the decryption 0x500000.. repeats P2's last MiB (0x400000..): true
  // when the program given holds that copy, so decrypt(loaded) gives it back.
  bool tail_agrees = false;
};

// Region after decryption (kKof98RegionSize bytes) -> ROM bytes that MAME decrypts to its first 0x500000 bytes. Throws CryptoError on another size.
Kof98Encrypted kof98_encrypt(std::span<const std::uint8_t> program);

}  // namespace neo::crypto

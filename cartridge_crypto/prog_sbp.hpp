// SPDX-License-Identifier: MIT
// sbp's program patch and its undoing. MAME writes 0x4e71 (the 68k's NOP)
// over six bytes of the program at load, as little-endian words: the region
// MAME dumps (P ROM byte order) holds 71 4e 71 4e 71 4e there. A port holds
// the patched program.
// The bytes lost come back from the ROM's CRC32 and SHA-1: CRC32 is linear
// over GF(2), so the patched bits that give the CRC32 form an affine space
// (2^16 patterns for 48 bits), and the SHA-1 picks the one.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "prog_bits.hpp"

namespace neo::crypto {

inline constexpr std::size_t kSbpPatchOffset = 0x2a6f8;
inline constexpr std::size_t kSbpPatchSize = 6;
// sbp's one P ROM, loaded at 0 of the maincpu region.
inline constexpr std::size_t kSbpRomSize = 0x80000;

// Any region of at least kSbpPatchOffset + kSbpPatchSize bytes -> the same with MAME's patch. Throws CryptoError when shorter.
std::vector<std::uint8_t> sbp_patch(std::span<const std::uint8_t> region);

using Sha1Digest = std::array<std::uint8_t, 20>;

struct Recovered {
  // The bytes given with the lost ones restored; empty when no candidate has the SHA-1.
  std::vector<std::uint8_t> bytes;
  // How many byte patterns give the CRC32 (0: none does, the bytes elsewhere are wrong).
  std::uint64_t candidates = 0;
  bool found() const { return !bytes.empty(); }
};

// The byte patterns at `offsets` that give a CRC32: pattern(n) for n below
// count(), bit 8i + j being bit j of the byte at offsets[i].
struct CrcSolutions {
  bool any = false;
  std::uint64_t particular = 0;
  std::vector<std::uint64_t> free;  // patterns that leave the CRC32 as it is
  std::uint64_t count() const { return any ? std::uint64_t{1} << free.size() : 0; }
  std::uint64_t pattern(std::uint64_t n) const;
};

// ROM bytes, unknown bytes at `offsets` (distinct, inside, at most 8) and the ROM's CRC32 -> every pattern that gives it. Throws CryptoError on bad offsets.
CrcSolutions crc_solutions(std::span<const std::uint8_t> rom, std::span<const std::size_t> offsets, std::uint32_t crc);

// The widest search taken: 2^24 candidates, each a SHA-1 of the rest of the ROM.
inline constexpr unsigned kMaxFreeBits = 24;

// ROM bytes with unknown bytes at `offsets` (distinct, inside, at most 8 of them) and the whole ROM's CRC32 and SHA-1 -> the ROM.
// Throws CryptoError on bad offsets, or when more than 2^max_free_bits patterns give the CRC32. threads 0: one per core.
Recovered recover_lost_bytes(std::span<const std::uint8_t> rom, std::span<const std::size_t> offsets, std::uint32_t crc,
                             const Sha1Digest& sha1, unsigned threads = 0, unsigned max_free_bits = kMaxFreeBits);

// sbp's P ROM as the port holds it (kSbpRomSize bytes, or the whole maincpu region: its first kSbpRomSize are used) -> the ROM.
Recovered sbp_unpatch(std::span<const std::uint8_t> patched, std::uint32_t crc, const Sha1Digest& sha1, unsigned threads = 0);

}  // namespace neo::crypto

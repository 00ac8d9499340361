// SPDX-License-Identifier: MIT
// The PVC chip's program scramble (mslug5, svc, kof2003, kof2003h): MAME's
// load-time decryption of the maincpu region and its inverse. The region is
// the one MAME decrypts: P1 and P2 already interleaved by words, P3 of
// kof2003 at 0x800000.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "prog_bits.hpp"

namespace neo::crypto {

// mslug5's key serves mslug5h; kof2003h is kof2003's own.
enum class PvcVariant { mslug5, svc, kof2003, kof2003h };

// 0x800000 for mslug5 and svc; 0x900000 for kof2003 and kof2003h (P3 at 0x800000).
std::size_t pvc_region_size(PvcVariant variant);

// "mslug5", "svc", "kof2003", "kof2003h"; nullopt for any other.
std::optional<PvcVariant> pvc_variant_named(std::string_view name);

// Region as loaded -> region after MAME's decryption; pvc_region_size bytes, else CryptoError.
std::vector<std::uint8_t> pvc_decrypt(PvcVariant variant, std::span<const std::uint8_t> loaded);
// Region after decryption -> region as loaded, P3 included; pvc_region_size bytes, else CryptoError.
std::vector<std::uint8_t> pvc_encrypt(PvcVariant variant, std::span<const std::uint8_t> program);

}  // namespace neo::crypto

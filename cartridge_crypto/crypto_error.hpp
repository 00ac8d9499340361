// SPDX-License-Identifier: MIT
// The one error every kernel of cartridge_crypto/ throws for a size, a set
// or an input its scheme cannot take, before it touches a byte.
#pragma once
#include <stdexcept>
#include <string>

namespace neo::crypto {

class CryptoError : public std::invalid_argument {
 public:
  explicit CryptoError(const std::string& what) : std::invalid_argument(what) {}
};

// The name the sprite, sound and sample kernels use for it.
using SizeError = CryptoError;

}  // namespace neo::crypto

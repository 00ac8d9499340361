// SPDX-License-Identifier: MIT
// The error every kernel of cartridge_crypto/ throws for a size its scheme
// cannot take, before it touches a byte.
#pragma once
#include <stdexcept>
#include <string>

namespace neo::crypto {

class SizeError : public std::invalid_argument {
 public:
  explicit SizeError(const std::string& what) : std::invalid_argument(what) {}
};

}  // namespace neo::crypto

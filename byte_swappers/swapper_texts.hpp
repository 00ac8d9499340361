// SPDX-License-Identifier: MIT
// The texts of galdrun and ostrim; the frame's own are in
// common/frame_texts.hpp.
#pragma once
#include "frame_texts.hpp"

namespace neo::msg {

inline constexpr const char* kGaldrunBanner = "Android NEOGEO game_tiles Byte Swapper v0.00\n";
inline constexpr const char* kGaldrunUsage = "usage: galdrun [Input File] [Output File]\n";
inline constexpr const char* kGaldrunExample = " (galdrun mslugx_tiles 250-c.bin)\n";

inline constexpr const char* kOstrimBanner = "Android NEOGEO game_sfix Byte Swapper v0.00\n";
inline constexpr const char* kOstrimUsage = "usage: ostrim [Input File] [Output File]\n";
inline constexpr const char* kOstrimExample = " (ostrim blazstar_game_sfix 239-s1.bin)\n";

}  // namespace neo::msg

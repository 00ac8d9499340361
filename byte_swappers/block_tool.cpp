// SPDX-License-Identifier: MIT
#include "block_tool.hpp"

#include <new>

#include "platform.hpp"
#include "streams.hpp"
#include "swaps.hpp"
#include "swapper_texts.hpp"

namespace neo::swaps {

const BlockTool kGaldrun{{msg::kGaldrunBanner, msg::kGaldrunUsage, msg::kGaldrunExample},
                         kGroupBytes,
                         reverse_nibbles,
                         DoneLine::none};  // galdrun has never printed a done line

const BlockTool kOstrim{{msg::kOstrimBanner, msg::kOstrimUsage, msg::kOstrimExample},
                        kFixTileBytes,
                        fix_tile_order,
                        DoneLine::before_close};

// The buffer of a step holds whole blocks of either tool.
static_assert(kStep % kGroupBytes == 0 && kStep % kFixTileBytes == 0);

int run_block_tool(const BlockTool& tool, int argc, char** argv, const Console& con) {
  InputFile in;
  OutputFile out;
  // One buffer, transformed in place: half the cache a copy would take.
  const auto buffer = open_block_files(con, argc, argv, 3, tool.usage, in, out, kStep);
  if (!buffer) return 1;

  for (;;) {
    const std::size_t got = read_up_to(in.stream(), buffer->data(), kStep);
    const std::size_t blocks = got / tool.block_bytes;  // a final partial block is dropped
    tool.transform(buffer->data(), buffer->data(), blocks);
    if (!out.write_all(buffer->data(), blocks * tool.block_bytes) || got < kStep) break;
  }
  if (std::ferror(in.stream())) {
    say(con, msg::kReadError, {argv[1]});
    return 1;
  }
  return out.finish(con, tool.done) ? 0 : 1;
}

}  // namespace neo::swaps

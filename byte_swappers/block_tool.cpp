// SPDX-License-Identifier: MIT
#include "block_tool.hpp"

#include <new>

#include "platform.hpp"
#include "streams.hpp"
#include "swaps.hpp"
#include "tool_messages.hpp"

namespace neo::swaps {

const BlockTool kGaldrun{{msg::kGaldrunBanner, msg::kGaldrunUsage, msg::kGaldrunExample},
                         kGroupBytes,
                         reverse_nibbles,
                         done_line::kGaldrun};

const BlockTool kOstrim{{msg::kOstrimBanner, msg::kOstrimUsage, msg::kOstrimExample},
                        kFixTileBytes,
                        fix_tile_order,
                        done_line::kOstrim};

namespace {
// A whole number of blocks of either tool.
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
}  // namespace

int run_block_tool(const BlockTool& tool, int argc, char** argv, const Console& con) {
  if (argc <= 1) {
    print_usage(con, tool.usage);
    return 1;
  }
  // The input is looked for before a missing output name is noticed.
  InputFile in;
  if (!open_input(in, con, argv[1])) return 1;
  if (argc < 3) {
    print_usage(con, tool.usage);
    return 1;
  }
  // Obtained before the output is created, so a lack of memory leaves an
  // existing output as it was.
  // One buffer, transformed in place: half the cache a copy would take.
  platform::ZeroedBuffer buffer(kBufferBytes);
  if (!buffer.ok()) {
    say(con, msg::kNoBuffer, {argv[2]});
    return 1;
  }
  OutputFile out;
  if (!create_output(out, con, argv[2], in, msg::kIsInputFile)) return 1;
  out.unbuffered();  // it writes whole blocks
  say(con, msg::kInputLine, {argv[1]});
  say(con, msg::kOutputLine, {argv[2]});

  for (;;) {
    const std::size_t got = read_up_to(in.stream(), buffer.data(), kBufferBytes);
    const std::size_t blocks = got / tool.block_bytes;  // a final partial block is dropped
    tool.transform(buffer.data(), buffer.data(), blocks);
    if (!out.write_all(buffer.data(), blocks * tool.block_bytes) || got < kBufferBytes) break;
  }
  if (std::ferror(in.stream())) {
    say(con, msg::kReadError, {argv[1]});
    return 1;
  }
  return out.finish(con, tool.done) ? 0 : 1;
}

}  // namespace neo::swaps

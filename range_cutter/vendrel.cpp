// SPDX-License-Identifier: MIT
#include "vendrel.hpp"

#include <algorithm>
#include <cstring>

#include "hex_number.hpp"
#include "platform.hpp"
#include "printed.hpp"
#include "streams.hpp"
#include "tool_frame.hpp"
#include "vendrel_texts.hpp"

namespace neo::vendrel {
namespace {

constexpr UsageText kUsage{nullptr, msg::kVendrelUsage, msg::kVendrelExample};
// "Done." once the output is closed.
constexpr DoneLine kDoneLine = DoneLine::after_close;

// Moves the input to `offset`; a stream that cannot seek (a pipe) is read
// up to it instead. False on a read error.
bool skip_to(std::FILE* in, std::uint64_t offset, std::uint8_t* buffer) {
  if (platform::seek(in, offset)) return true;
  while (offset > 0) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(offset, kStep));
    const std::size_t got = read_up_to(in, buffer, want);
    offset -= got;
    if (got < want) break;
  }
  return std::ferror(in) == 0;
}

}  // namespace

int run(int argc, char** argv, const Console& con) {
  InputFile in;
  OutputFile out;
  const auto buffer = open_block_files(con, argc, argv, 5, kUsage, in, out, kStep);
  if (!buffer) return 1;

  const std::uint32_t start = read_hex_number(argv[3]);
  const std::uint32_t size = read_hex_number(argv[4]);
  say(con, msg::kStartLine, {signed_decimal(start), hex8(start)});
  say(con, msg::kCutSizeLine, {signed_decimal(size), hex8(size)});

  // The part inside a regular input is copied by the kernel where it can;
  // plain reads and writes take up wherever that stopped.
  const std::uint64_t copied = platform::copy_range(in.stream(), start, out.stream(), size);
  bool read_ok = skip_to(in.stream(), std::uint64_t{start} + copied, buffer->data());
  bool at_end = false;  // past the input's end the range is zero
  for (std::uint64_t left = size - copied; read_ok && left > 0;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kStep));
    std::size_t got = 0;
    if (!at_end) {
      got = read_up_to(in.stream(), buffer->data(), want);
      if (got < want) {
        read_ok = std::ferror(in.stream()) == 0;
        if (!read_ok) break;
        at_end = true;
      }
    }
    std::memset(buffer->data() + got, 0, want - got);
    if (!out.write_all(buffer->data(), want)) break;
    left -= want;
  }
  if (!read_ok) {
    say(con, msg::kReadError, {argv[1]});
    return 1;
  }
  return out.finish(con, kDoneLine) ? 0 : 1;
}

}  // namespace neo::vendrel

// SPDX-License-Identifier: MIT
#include "pellimar.hpp"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <string>

#include "hex_number.hpp"
#include "pellimar_texts.hpp"
#include "platform.hpp"
#include "printed.hpp"
#include "read_pieces.hpp"
#include "split.hpp"
#include "streams.hpp"
#include "tile_planes.hpp"
#include "tokens.hpp"
#include "tool_frame.hpp"

namespace neo::pellimar {
namespace {

constexpr UsageText kUsage{nullptr, msg::kPellimarUsage, msg::kPellimarExample};
// "Done." after each split file is flushed, before it is closed.
constexpr DoneLine kDoneLine = DoneLine::before_close;
// Tiles are read, and split files written, a step at a time.
static_assert(kStep % sprites::kTileBytes == 0, "a step holds whole tiles");

class Run {
 public:
  Run(const Console& con, const char* tile_name) : con_(con), tile_name_(tile_name) {}

  int load_and_split() {
    if (!open_input(tiles_, con_, tile_name_)) return 1;
    const auto measured = tiles_.measure();
    if (!measured) return fail(msg::kNotMeasurable, tile_name_);
    if (*measured > std::uint64_t{std::numeric_limits<std::int32_t>::max()})
      return fail(msg::kTooLarge, tile_name_);
    length_ = static_cast<std::uint32_t>(*measured);

    // The image is kept split by parity, so a split file is one run of
    // bytes written as it stands. One byte more than the image: index
    // `length` reads as zero. All is had before any split file is opened.
    platform::ZeroedBuffer even(std::size_t{length_} / 2 + 1);
    platform::ZeroedBuffer odd((std::size_t{length_} + 1) / 2);
    if (!even.ok() || !odd.ok()) return fail(msg::kNoMemory, tile_name_);
    // Each piece, a whole number of tiles, is converted while it is still
    // in the cache, into its own place in the image.
    const ReadPieces loaded = read_pieces(
        tiles_.stream(), length_, kStep, [&](std::uint8_t* piece, std::uint64_t at, std::size_t n) {
          sprites::to_planar_split(piece, n, even.data() + at / 2, odd.data() + at / 2);
        });
    if (loaded == ReadPieces::no_memory) return fail(msg::kNoMemory, tile_name_);
    if (loaded == ReadPieces::read_error) return fail(msg::kReadError, tile_name_);
    image_[0] = even.data();
    image_[1] = odd.data();

    say(con_, msg::kSuccess);
    say(con_, msg::kLengthLine, {hex8(length_), signed_decimal(length_)});
    return dialogue();
  }

 private:
  int fail(const char* format, const char* name = "") {
    say(con_, format, {name});
    return 1;
  }

  std::optional<std::string> ask(TokenReader& answers, const char* prompt) {
    say(con_, prompt);
    std::fflush(con_.out);
    return answers.next();
  }

  int dialogue() {
    TokenReader answers(con_.in);
    for (;;) {
      std::optional<std::string> start, parity, size, name;
      try {
        start = ask(answers, msg::kStartPrompt);
        if (start && (*start)[0] != '-') {
          parity = ask(answers, msg::kParityPrompt);
          size = parity ? ask(answers, msg::kSizePrompt) : std::nullopt;
          name = size ? ask(answers, msg::kNamePrompt) : std::nullopt;
        }
      } catch (const std::bad_alloc&) {
        return fail(msg::kAnswerTooLong);
      }
      // Answers that cannot be read are no end of input: the run was cut short.
      if (answers.failed()) return fail(msg::kAnswersUnreadable);
      if (!start || (*start)[0] == '-') return 0;
      if (!name) return fail(msg::kAnswersEnded);
      const sprites::SplitRequest request{read_hex_number(*start), read_hex_number(*parity),
                                          read_hex_number(*size)};
      if (const int status = write_split(request, *name); status != 0) return status;
    }
  }

  int write_split(const sprites::SplitRequest& request, const std::string& name) {
    const sprites::SplitPlan plan = sprites::plan_split(request, length_);
    if (!plan.inside) {
      say(con_, msg::kOutsideImage, {name.c_str(), signed_decimal(length_)});
      return 1;
    }
    if (name.find('\0') != std::string::npos) return fail(msg::kBadName);
    OutputFile out;
    if (!create_output(out, con_, name.c_str(), tiles_, msg::kIsTileFile)) return 1;
    out.unbuffered();  // it writes whole blocks

    // Every second image byte from `first` is one run of one parity's bytes.
    const std::uint8_t* run = image_[plan.first % 2] + plan.first / 2;
    for (std::uint64_t done = 0; done < plan.count;) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kStep, plan.count - done));
      if (!out.write_all(run + done, n)) break;
      done += n;
    }
    return out.finish(con_, kDoneLine) ? 0 : 1;
  }

  const Console& con_;
  const char* tile_name_;
  InputFile tiles_;
  std::uint32_t length_ = 0;
  const std::uint8_t* image_[2] = {};  // the image's even bytes, its odd bytes
};

}  // namespace

int run(int argc, char** argv, const Console& con) {
  if (argc <= 1) {
    print_usage(con, kUsage);
    return 1;
  }
  Run run(con, argv[1]);
  return run.load_and_split();
}

}  // namespace neo::pellimar

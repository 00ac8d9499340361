// SPDX-License-Identifier: MIT
#include "tileview.hpp"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "characters.hpp"
#include "command_line.hpp"
#include "hex_number.hpp"
#include "platform.hpp"
#include "png_writer.hpp"
#include "printed.hpp"
#include "program_error.hpp"
#include "sheet.hpp"
#include "streams.hpp"
#include "tileview_messages.hpp"
#include "tool_frame.hpp"

#ifdef TILEVIEW_SETS
#include <filesystem>
#include <map>
#include <span>

#include "containers/container.hpp"
#include "containers/inputs.hpp"
#include "file_path.hpp"
#include "protection/protection.hpp"
#endif

#ifndef TILEVIEW_VERSION
// Shown by --version when the build defines no version.
#define TILEVIEW_VERSION "0"
#endif

namespace neo::tileview {

#ifdef TILEVIEW_SETS
namespace fs = std::filesystem;
#endif

namespace {

// Stricter than the tools' dialogue: a typing slip is an error, not a zero.
std::optional<std::uint32_t> hex_option(const std::string& text) {
  // A 0x or 0X prefix is skipped only when something follows it; a bare "0x" is left to the digit
  // check.
  std::size_t i = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 2 : 0;
  // Empty text and a prefix with no digits are both refused here.
  if (i == text.size()) return std::nullopt;
  if (!std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), [](char c) { return hex_digit_value(c) >= 0; }))
    return std::nullopt;
  while (i + 1 < text.size() && text[i] == '0') ++i;
  // Leading zeros are skipped before counting, so 000000001F passes, while nine significant
  // digits, too many for 32 bits, are refused.
  if (text.size() - i > 8) return std::nullopt;
  // After the checks above, the text holds at most 8 significant hex digits, so the value fits in
  // 32 bits.
  return read_hex_number(text);
}

std::optional<std::uint64_t> decimal_option(const std::string& text, std::uint64_t low,
                                            std::uint64_t high) {
  // At most nine digits keeps the value below 10^9, so the running product cannot overflow before
  // the range check.
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // Both bounds are inclusive: --scale takes 1 through kMaxScale.
  if (value < low || value > high) return std::nullopt;
  return value;
}

struct InputOption {
  const char* name;
  Kind kind;
};

// --sprites and a set are registered on their own, since one takes a pair of files and the other a
// zip.
constexpr InputOption kInputOptions[] = {
    {"--packed", Kind::packed}, {"--fix", Kind::fix}, {"--fix-rows", Kind::fix_rows}};

constexpr ErrorTexts kErrors = {msg::kError, msg::kTryHelp, 1};
constexpr CommandLine::Texts kLineTexts = {msg::kUnknownOption, msg::kUnexpected, msg::kNeedsValue,
                                           nullptr, nullptr};

}  // namespace

Request read_command_line(int argc, char** argv) {
  Request request;
  Options& o = request.options;
  std::string input_option;
  // Every input option and the set pass through here, so a second input of any kind is refused,
  // naming both the first and the new one; input_option remembers the first.
  const auto input = [&](const std::string& name, Kind kind, std::vector<std::string> files) {
    if (o.kind) throw usage_error(fill(msg::kTwoInputs, {input_option, name}));
    o.kind = kind;
    o.inputs = std::move(files);
    input_option = name;
  };

  CommandLine line(kLineTexts);
  // --sprites asks for two values, the C ROM pair; fewer is a usage error.
  line.values("--sprites", 2, [&](const std::vector<std::string>& files) {
    if (files.size() < 2) throw usage_error(msg::kNeedsPair);
    input("--sprites", Kind::sprites, files);
  });
  for (const InputOption& k : kInputOptions)
    line.value(k.name, [&input, k](const std::string& file) { input(k.name, k.kind, {file}); });
  // A bare argument is a set's zip: the kind is sprites and the inputs stay empty, since draw_set
  // reads the tiles from the zip.
  line.argument("set", [&](const std::string& zip) {
    input(zip, Kind::sprites, {});
    o.set = zip;
  });
  for (const char* name : {"-o", "--output"})
    line.value(name, [&o](const std::string& file) {
      // -o and --output share one slot; giving either twice is refused.
      if (!o.output.empty()) throw usage_error(msg::kTwoOutputs);
      o.output = file;
    });
  for (const char* name : {"--first", "--count"})
    line.value(name, [&o, name](const std::string& text) {
      const auto number = hex_option(text);
      if (!number) throw usage_error(fill(msg::kNotHex, {name, text}));
      if (std::string_view(name) == "--first") {
        o.first = *number;
      } else {
        // A zero count is refused, since no sheet could be drawn.
        if (*number == 0) throw usage_error(msg::kCountZero);
        o.count = *number;
      }
    });
  for (const char* name : {"--columns", "--scale"})
    line.value(name, [&o, name](const std::string& text) {
      const bool columns = std::string_view(name) == "--columns";
      const std::uint64_t high = columns ? kMaxColumns : static_cast<std::uint64_t>(kMaxScale);
      const auto number = decimal_option(text, 1, high);
      // The message gives the accepted range, 1 to the option's maximum.
      if (!number) throw usage_error(fill(msg::kOutOfRange, {name, text, "1", decimal(high)}));
      if (columns) o.columns = *number;
      else o.scale = static_cast<int>(*number);
    });

  // Help and version return before the input and output checks, so they need neither.
  switch (line.parse(argc, argv)) {
    case CommandLine::Asked::help:
      request.what = Request::What::help;
      return request;
    case CommandLine::Asked::version:
      request.what = Request::What::version;
      return request;
    case CommandLine::Asked::run:
      break;
  }
  if (!o.kind) throw usage_error(msg::kNoInput);
  if (o.output.empty()) throw usage_error(msg::kNoOutput);
  request.what = Request::What::draw;
  return request;
}

std::optional<Range> choose_range(std::uint64_t available, std::uint32_t first,
                                  std::optional<std::uint32_t> count) {
  // first == available is already past the last tile, so it fails as well.
  if (first >= available) return std::nullopt;
  const std::uint64_t rest = available - first;
  // An explicit count is cut to the tiles left and is never marked capped.
  if (count) return Range{first, std::min<std::uint64_t>(*count, rest), false};
  // Without a count, at most kDefaultCount tiles are drawn, and capped reports that more remained.
  return Range{first, std::min(rest, kDefaultCount), rest > kDefaultCount};
}

namespace {

// Bytes of tiles held in memory, read from a set's zip: one stream, or the
// even and odd bytes of the C ROM pairs.
using Held = std::vector<std::vector<std::uint8_t>>;

class Run {
 public:
  // held holds in-memory streams for a set, and at_ gets one read position for each; guarded names
  // the zip, and a zip that cannot be opened just leaves no guard.
  Run(const Options& options, const Console& con, Held held = {}, const std::string& guarded = "")
      : o_(options), con_(con), held_(std::move(held)), at_(held_.size()) {
    // The zip the tiles came from is no output either.
    if (!guarded.empty() && guard_.emplace_back().open(guarded.c_str()) != InputFile::Opened::ok) guard_.clear();
  }

  // Draws the sheet; a file that fails throws a failure ProgramError.
  void go() {
    // Inputs must be opened before the range can be chosen, and the height checked before
    // position_inputs and draw, which creates the output.
    open_inputs();
    const auto range = choose_range(available_, o_.first, o_.count);
    if (!range) fail(msg::kFirstPast, {hex(o_.first), hex(available_)});
    const SheetLayout layout = make_layout(tile_side(*o_.kind), o_.scale, o_.columns, range->count);
    // A sheet taller than a PNG can hold fails before any file is created.
    if (layout.height() > kPngMaxSide) fail(msg::kTooTall, {decimal(layout.height())});
    position_inputs(range->first);
    draw(layout);

    say(con_.out, msg::kWrote,
        {o_.output, hex(range->first), hex(range->first + range->count - 1), hex(available_),
         decimal(layout.columns), decimal(layout.width()), decimal(layout.height())});
    if (range->capped) say(con_.out, msg::kCapped, {hex(range->count)});
  }

 private:
  [[noreturn]] static void fail(const char* format, std::initializer_list<std::string_view> values = {}) {
    throw failure(fill(format, values));
  }

  // Bytes a tile takes in each input file: a C ROM holds half of each tile.
  std::size_t file_tile_bytes() const {
    // Each C ROM gives 64 of a sprite tile's 128 bytes.
    return *o_.kind == Kind::sprites ? kSpriteBytes / 2 : tile_bytes(*o_.kind);
  }

  void open_inputs() {
    std::vector<std::uint64_t> lengths;
    for (const std::vector<std::uint8_t>& bytes : held_) lengths.push_back(bytes.size());
    if (!held_.empty()) {
      // Held streams count tiles by the first stream; draw_set reads each pair only when both ROMs
      // match in size, so both streams have the same length.
      available_ = lengths[0] / file_tile_bytes();
      if (available_ == 0) fail(msg::kNoWholeTile, {o_.set, decimal(lengths[0]), decimal(file_tile_bytes())});
      return;
    }
    inputs_.resize(o_.inputs.size());
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
      const std::string& name = o_.inputs[i];
      switch (inputs_[i].open(name.c_str())) {
        case InputFile::Opened::ok:
          break;
        case InputFile::Opened::missing:
          // fail throws, so no case falls into the next.
          fail(msg::kCannotOpen, {name});
        case InputFile::Opened::unreadable:
          fail(msg::kIsFolder, {name});
      }
      const auto length = inputs_[i].measure();
      if (!length) fail(msg::kNotMeasurable, {name});
      lengths.push_back(*length);
    }
    // A pair must match in length, since each tile takes the same number of bytes from both files.
    if (lengths.size() == 2 && lengths[0] != lengths[1])
      fail(msg::kPairLengths, {o_.inputs[0], o_.inputs[1], decimal(lengths[0]), decimal(lengths[1])});
    // A partial tile at the end is dropped: 200 bytes of fix give 200 / 32 = 6 tiles.
    available_ = lengths[0] / file_tile_bytes();
    if (available_ == 0)
      fail(msg::kNoWholeTile, {o_.inputs[0], decimal(lengths[0]), decimal(file_tile_bytes())});
  }

  void position_inputs(std::uint64_t first) {
    // Held streams start at the first tile's byte; files are seeked to the same byte.
    for (std::uint64_t& at : at_) at = first * file_tile_bytes();
    for (std::size_t i = 0; i < inputs_.size(); ++i)
      if (!platform::seek(inputs_[i].stream(), first * file_tile_bytes()))
        fail(msg::kReadError, {o_.inputs[i]});
  }

  // Reads the next n tiles of every input and decodes them.
  bool fetch(std::size_t n, std::uint8_t* pixels) {
    // Each stream gives n tiles' worth of its bytes; for sprites the rebuilt image is twice that.
    const std::size_t each = n * file_tile_bytes();
    const std::size_t streams = held_.empty() ? inputs_.size() : held_.size();
    buffers_.resize(streams);
    for (std::size_t i = 0; i < streams; ++i) {
      buffers_[i].resize(each);
      if (!held_.empty()) {
        // The range keeps at_ + each within the stream, since available_ came from the first
        // stream's length.
        std::copy_n(held_[i].begin() + static_cast<std::ptrdiff_t>(at_[i]), each, buffers_[i].begin());
        at_[i] += each;
        continue;
      }
      // A short read records which input failed, so draw can name it after render_sheet returns
      // false.
      if (read_up_to(inputs_[i].stream(), buffers_[i].data(), each) != each) {
        read_failed_ = i;
        return false;
      }
    }
    const std::uint8_t* tiles = buffers_[0].data();
    if (*o_.kind == Kind::sprites) {
      image_.resize(2 * each);
      // Alternating bytes, c1 first, rebuild the 128-byte planar tiles that decode_tile expects.
      interleave_pair(buffers_[0].data(), buffers_[1].data(), each, image_.data());
      tiles = image_.data();
    }
    const std::size_t bytes = tile_bytes(*o_.kind);
    const std::size_t area = static_cast<std::size_t>(tile_side(*o_.kind) * tile_side(*o_.kind));
    for (std::size_t t = 0; t < n; ++t) decode_tile(*o_.kind, tiles + t * bytes, pixels + t * area);
    return true;
  }

  void draw(const SheetLayout& layout) {
    OutputFile out;
    // The output may not be an input: the open files, or for a set the zip held in guard_.
    switch (out.create(o_.output.c_str(), held_.empty() ? inputs_ : guard_)) {
      case OutputFile::Created::ok:
        break;
      case OutputFile::Created::is_input:
        fail(msg::kIsInput, {o_.output});
      case OutputFile::Created::failed:
        fail(msg::kCannotCreate, {o_.output});
    }
    PngWriter png;
    bool ok = png.begin(out.stream(), static_cast<std::uint32_t>(layout.width()),
                        static_cast<std::uint32_t>(layout.height()));
    if (ok) {
      // The first index is ignored: fetch reads on from where position_inputs left off, since
      // render_sheet asks for rows in order.
      ok = render_sheet(
          layout, [&](std::uint64_t, std::size_t n, std::uint8_t* pixels) { return fetch(n, pixels); },
          [&](const std::uint8_t* line) { return png.line(line); });
      ok = ok && png.finish();
    }
    // Any failure discards the partial file; a read failure is reported ahead of a write failure.
    if (ok && out.close()) return;
    out.discard();
    if (read_failed_) fail(msg::kReadError, {o_.inputs[*read_failed_]});
    // Without a message from libpng, the generic not-written text is used.
    fail(msg::kWriteError, {o_.output, png.error().empty() ? msg::kNotWritten : png.error()});
  }

  const Options& o_;
  const Console& con_;
  Held held_;
  std::vector<std::uint64_t> at_;  // the next byte of each held stream
  std::vector<InputFile> guard_;
  std::vector<InputFile> inputs_;
  std::uint64_t available_ = 0;
  std::vector<std::vector<std::uint8_t>> buffers_;
  std::vector<std::uint8_t> image_;
  std::optional<std::size_t> read_failed_;
};

// The number N of a ROM named as a set's C or S ROMs are: NAME.cN, or
// NAME-cN.bin (and NAME-cNx.bin) as some sets have it.
std::optional<unsigned> rom_number(std::string name, char letter) {
  // Lowercased so .C1 and .c1 match, then everything up to the last slash is dropped.
  for (char& c : name) c = ascii_lower(c);
  name = name.substr(name.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  const auto number = [&](std::string_view digits) -> std::optional<unsigned> {
    if (digits.empty() || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    return static_cast<unsigned>(std::stoul(std::string(digits)));
  };
  if (dot == std::string::npos) return std::nullopt;
  const std::string_view ext = std::string_view(name).substr(dot + 1);
  // NAME.cN form: the extension is the letter and then 1-3 digits, so "game.c12" gives 12.
  if (ext.size() > 1 && ext[0] == letter)
    if (const auto n = number(ext.substr(1))) return n;
  std::string_view stem = std::string_view(name).substr(0, dot);
  // One trailing letter after a non-letter is dropped, so "name-c1x" becomes "name-c1"; two
  // letters in a row stay.
  if (!stem.empty() && stem.back() >= 'a' && stem.back() <= 'z' && stem.size() > 1 &&
      !(stem[stem.size() - 2] >= 'a' && stem[stem.size() - 2] <= 'z'))
    stem.remove_suffix(1);
  const std::size_t mark = stem.find_last_of("-_");
  if (mark == std::string_view::npos || mark + 1 >= stem.size() || stem[mark + 1] != letter) return std::nullopt;
  // "name-c3" gives 3 for c, and "name_s1" gives 1 for s.
  return number(stem.substr(mark + 2));
}

// Draws a set's C ROM pairs (each the even and odd bytes of its tiles, the
// pairs end to end) to the sheet, and its S ROM to SHEET-fix.png.
void draw_set(const Options& o, const Console& con) {
#ifdef TILEVIEW_SETS
  // No NEOGEO ROM is larger; a hostile zip's sizes are checked before any read.
  constexpr std::uint64_t kLargestRom = 64 << 20;
  const auto fail = [](const char* format, std::initializer_list<std::string_view> values) {
    throw failure(fill(format, values));
  };
  std::map<unsigned, rom::Entry> c_roms;
  std::optional<rom::Entry> s_rom;
  Held sprites(2);
  std::vector<std::uint8_t> fix;
  try {
    const auto zip = rom::open_container(o.set);
    zip->list(rom::kMostInputs, [&](const rom::Entry& entry) {
      // C ROM numbers start at 1; try_emplace keeps the first entry listed for a number.
      if (const auto n = rom_number(entry.name, 'c'); n && *n > 0) c_roms.try_emplace(*n, entry);
      // Only the first S1 ROM found is kept.
      if (rom_number(entry.name, 's') == 1u && !s_rom) s_rom = entry;
    });
    const auto read = [&](const rom::Entry& entry, std::vector<std::uint8_t>& to) {
      // The claimed size is checked before the resize, so a zip's header cannot force a huge
      // allocation.
      if (entry.size > kLargestRom) fail(msg::kRomTooLarge, {o.set, entry.name, decimal(entry.size)});
      const std::size_t at = to.size();
      // Each ROM is appended, so the pairs lie end to end in their stream.
      to.resize(at + static_cast<std::size_t>(entry.size));
      const auto reader = zip->open(entry);
      reader->read(std::span(to).subspan(at));
      reader->finish();
    };
    for (const auto& [n, entry] : c_roms) {
      // Pairs start at odd numbers, C1 with C2 and C3 with C4, and the map yields them in
      // ascending order; an even ROM is read only as a partner.
      if (n % 2 == 0) continue;
      const auto partner = c_roms.find(n + 1);
      // A missing or unequal partner stops the whole set, since the two streams must stay the same
      // length.
      if (partner == c_roms.end() || partner->second.size != entry.size)
        fail(msg::kPairless, {o.set, entry.name, "C" + std::to_string(n + 1)});
      read(entry, sprites[0]);
      read(partner->second, sprites[1]);
    }
    if (s_rom) read(*s_rom, fix);
  } catch (const rom::Error& e) {
    // Any container error becomes a failure that names the set.
    fail(msg::kSetUnreadable, {e.what()});
  }
  if (sprites[0].empty()) fail(msg::kNoCRoms, {o.set});
  // The sprite sheet comes first; if it fails, the throw skips the fix sheet.
  Run(o, con, std::move(sprites), o.set).go();
  std::string set = path_text(file_path(o.set).stem());
  for (char& c : set) c = ascii_lower(c);
  // Protection is looked up by the zip's lowercased stem; this only prints a note, and the sheet
  // stays as read.
  if (const rom::Protection* p = rom::find_protection(set); p && p->sprites != rom::Protection::Sprites::none)
    say(con.out, msg::kEncrypted, {set, p->sprites == rom::Protection::Sprites::cmc42 ? "CMC42" : "CMC50"});
  if (fix.empty()) {
    say(con.out, msg::kNoSRom, {o.set});
    return;
  }
  Options fix_sheet = o;
  fix_sheet.kind = Kind::fix;
  const fs::path sheet = file_path(o.output);
  // A sheet at DIR/SHEET.png gets its fix tiles in DIR/SHEET-fix.png.
  fix_sheet.output = path_text(sheet.parent_path() / file_path(path_text(sheet.stem()) + "-fix" +
                                                               path_text(sheet.extension())));
  // The fix sheet takes the same first, count, columns and scale as the sprite sheet.
  Run(fix_sheet, con, Held{std::move(fix)}, o.set).go();
#else
  (void)con;
  // A build without TILEVIEW_SETS refuses any set.
  throw failure(fill(msg::kNoSets, {o.set}));
#endif
}

}  // namespace

int run(int argc, char** argv, const Console& con) {
  // The one way out for every error: its message, and status 1.
  try {
    const Request request = read_command_line(argc, argv);
    switch (request.what) {
      case Request::What::help:
        say(con.out, msg::kUsage);
        return 0;
      case Request::What::version:
        say(con.out, msg::kVersion, {TILEVIEW_VERSION});
        return 0;
      case Request::What::draw:
        // A set reads its tiles from a zip; other inputs come from files.
        if (!request.options.set.empty()) {
          draw_set(request.options, con);
          return 0;
        }
        Run(request.options, con).go();
        return 0;
    }
  } catch (const ProgramError& e) {
    // Usage errors and run failures alike end here.
    return report(con, kErrors, e);
  }
  // Reached only if what holds none of the three values.
  return kErrors.failed;
}

}  // namespace neo::tileview

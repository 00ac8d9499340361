// SPDX-License-Identifier: MIT
// The list read as a stream of XML: each machine's attributes and ROMs,
// handed to the choice as the machine ends.
#include "list/reader_state.hpp"

#include <expat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "base/texts.hpp"
#include "characters.hpp"
#include "console.hpp"
#include "file_path.hpp"
#include "list/builtin_list.hpp"
#include "list/rom_list.hpp"
#include "list/text_dat.hpp"
#include "printed.hpp"
#include "progress.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// Sizes and offsets past 1 TiB are no ROM's.
constexpr std::uint64_t kMaxNumber = std::uint64_t{1} << 40;
// Description and manufacturer text past 256 bytes is dropped in text(), however many pieces expat
// hands it over in.
constexpr std::size_t kMaxDescription = 256;
// A list is a few levels of short elements; deeper or longer is an attack
// on the XML reader's memory, refused before it grows.
constexpr int kMaxDepth = 16;
// The longest run of raw bytes since the last '>' that feed_xml lets expat buffer, one MiB.
constexpr std::size_t kLongestTag = std::size_t{1} << 20;

// Each digit goes through hex_digit_value and is checked against the base, so "1f" parses in base
// 16 but not in base 10; at most 16 digits of either base fit in 64 bits, so the sum cannot
// overflow before the check against 1 TiB.
std::optional<std::uint64_t> parse_number(std::string_view text, int base) {
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    const int digit = hex_digit_value(c);
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
  }
  if (value > kMaxNumber) return std::nullopt;
  return value;
}

// expat's array alternates names and values and ends with a null name; the first value whose name
// matches is returned, or null when the attribute is absent.
const char* attribute(const XML_Char** atts, const char* name) {
  for (; atts[0] != nullptr; atts += 2)
    if (std::strcmp(atts[0], name) == 0) return atts[1];
  return nullptr;
}

}  // namespace

void ListReader::State::start(const char* element, const XML_Char** atts) {
  if (++depth > kMaxDepth)
    return stop(fill(txt::kListMalformed, {label, line(), fill(txt::kListTooDeep, {decimal(kMaxDepth)})}));
  // The root decides the kind; a root other than mame or datafile stops the parse, and with no
  // kind set, result() and sets() throw.
  if (depth == 1) {
    if (std::strcmp(element, "mame") == 0)
      kind = ListKind::listxml;
    else if (std::strcmp(element, "datafile") == 0)
      kind = ListKind::dat;
    else
      stop(fill(txt::kListKind, {label}));
    return;
  }
  // MAME before 0.162 and MAME 2003-Plus call a machine a game, as DATs do.
  if (depth == 2 && (std::strcmp(element, "machine") == 0 || std::strcmp(element, "game") == 0)) {
    // A machine with no name stops the read; otherwise a fresh Game is filled from its attributes,
    // and only the exact value "yes" counts for isbios and isdevice.
    const char* name = attribute(atts, "name");
    if (name == nullptr) return stop(fill(txt::kListNoName, {label, line(), element}));
    in_machine = true;
    machine = Game{};
    machine.name = name;
    const char* romof = attribute(atts, "romof");
    const char* cloneof = attribute(atts, "cloneof");
    const char* isbios = attribute(atts, "isbios");
    const char* isdevice = attribute(atts, "isdevice");
    if (romof != nullptr) machine.romof = romof;
    if (cloneof != nullptr) machine.cloneof = cloneof;
    machine.isbios = isbios != nullptr && std::strcmp(isbios, "yes") == 0;
    machine_isdevice = isdevice != nullptr && std::strcmp(isdevice, "yes") == 0;
    return;
  }
  // Only direct children of a machine raise the text flags; end() lowers them again when an
  // element at depth 3 closes.
  if (depth == 3 && in_machine && std::strcmp(element, "description") == 0) {
    in_description = true;
    return;
  }
  if (depth == 3 && in_machine && std::strcmp(element, "manufacturer") == 0) {
    in_manufacturer = true;
    return;
  }
  // Device references are read only for the wanted machine, or for every machine when none is
  // wanted; names ending in "_prot" become protections, at most 16 per machine.
  if (depth == 3 && in_machine && std::strcmp(element, "device_ref") == 0 && (!wanted || is_wanted(machine.name))) {
    const char* name = attribute(atts, "name");
    const std::string_view device = name == nullptr ? "" : name;
    if (device.size() > 5 && device.substr(device.size() - 5) == "_prot" && machine.protections.size() < 16)
      machine.protections.emplace_back(device);
    return;
  }
  if (depth == 3 && in_machine && std::strcmp(element, "rom") == 0) {
    // Only the machine asked for, and a BIOS, are worth the work of reading
    // their ROMs; of every set, only those of a machine with a parent or BIOS.
    if (wanted && !is_wanted(machine.name) && !machine.isbios) return;
    if (every_set && machine.romof.empty() && !machine.isbios) return;
    // The limit is per machine, so one oversized machine stops the whole read with its name in the
    // message.
    if (machine.roms.size() >= kMaxRoms)
      return stop(fill(txt::kListTooMany, {label, line(), machine.name, decimal(kMaxRoms)}));
    add_rom(atts);
  }
}

void ListReader::State::add_rom(const XML_Char** atts) {
  RomEntry rom;
  const char* name = attribute(atts, "name");
  // The name and a decimal size are required; any bad number stops the parse with the attribute's
  // name and text in the message, and the ROM is never added.
  if (name == nullptr) return stop(fill(txt::kListNoName, {label, line(), "rom"}));
  rom.name = name;
  auto bad = [&](const char* what, const char* value) {
    stop(fill(txt::kListBadNumber, {label, line(), rom.name, what, value}));
  };
  const char* size = attribute(atts, "size");
  if (size == nullptr) return bad("size", "");
  const auto size_value = parse_number(size, 10);
  if (!size_value) return bad("size", size);
  rom.size = *size_value;
  // Any status other than nodump or baddump leaves the default.
  if (const char* status = attribute(atts, "status")) {
    if (std::strcmp(status, "nodump") == 0) rom.status = DumpStatus::nodump;
    if (std::strcmp(status, "baddump") == 0) rom.status = DumpStatus::baddump;
  }
  // A nodump keeps no crc or sha1, even where the list gives them.
  if (const char* crc = attribute(atts, "crc"); crc != nullptr && rom.status != DumpStatus::nodump) {
    rom.crc = parse_crc(crc);
    if (!rom.crc) return bad("crc", crc);
  }
  if (const char* sha1 = attribute(atts, "sha1"); sha1 != nullptr && rom.status != DumpStatus::nodump) {
    rom.sha1 = parse_sha1(sha1);
    if (!rom.sha1) return bad("sha1", sha1);
  }
  if (const char* region = attribute(atts, "region")) rom.region = region;
  // Offsets are read in base 16, while sizes are read in base 10.
  if (const char* offset = attribute(atts, "offset")) {
    rom.offset = parse_number(offset, 16);
    if (!rom.offset) return bad("offset", offset);
  }
  if (const char* merge = attribute(atts, "merge")) rom.merge = merge;
  if (const char* bios = attribute(atts, "bios")) rom.bios = bios;
  machine.roms.push_back(std::move(rom));
}

void ListReader::State::text(const char* data, int n) {
  // expat may split one text into several calls, and each call is appended only up to the cap:
  // with 250 bytes held and 10 offered, 6 are kept.
  std::string* into = in_description ? &machine.description : in_manufacturer ? &machine.manufacturer : nullptr;
  if (into != nullptr && into->size() < kMaxDescription)
    into->append(data, std::min<std::size_t>(static_cast<std::size_t>(n), kMaxDescription - into->size()));
}

void ListReader::State::end() {
  // Closing any element at depth 3 ends description and manufacturer text; closing the machine
  // hands it to finish_machine. Depth drops last, so both checks see the level of the element that
  // closes.
  if (depth == 3) in_description = in_manufacturer = false;
  if (depth == 2 && in_machine) {
    in_machine = false;
    finish_machine();
  }
  --depth;
}

namespace {

void on_start(void* data, const XML_Char* element, const XML_Char** atts) {
  // The user data is the State pointer set in the constructor, and it stays in place for the
  // reader's life because State sits behind a unique_ptr.
  static_cast<ListReader::State*>(data)->start(element, atts);
}

void on_end(void* data, const XML_Char*) { static_cast<ListReader::State*>(data)->end(); }

void on_text(void* data, const XML_Char* text, int n) { static_cast<ListReader::State*>(data)->text(text, n); }

// A list needs no entities of its own; refusing every declaration shuts out
// the exponential ones before they expand.
void on_entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
               const XML_Char*, const XML_Char*, const XML_Char*) {
  // stop keeps only the first error, so an entity refused after another handler has stopped the
  // parse does not replace that message.
  auto* state = static_cast<ListReader::State*>(data);
  state->stop(fill(txt::kListEntity, {state->label, state->line()}));
}

}  // namespace

ListReader::ListReader(std::string label, std::optional<std::string> game, bool every_set)
    : state_(std::make_unique<State>()) {
  state_->label = std::move(label);
  state_->wanted = std::move(game);
  // every_set holds only when no game is wanted, so a wanted name always takes the single-machine
  // path of finish_machine.
  state_->every_set = every_set && !state_->wanted;
  state_->parser = XML_ParserCreate(nullptr);
  if (state_->parser == nullptr) throw std::bad_alloc();
  XML_SetUserData(state_->parser, state_.get());
  XML_SetElementHandler(state_->parser, on_start, on_end);
  XML_SetCharacterDataHandler(state_->parser, on_text);
  XML_SetEntityDeclHandler(state_->parser, on_entity);
}

ListReader::~ListReader() {
  // Only the parser is freed here; the State itself goes with its unique_ptr.
  if (state_->parser != nullptr) XML_ParserFree(state_->parser);
}

bool ListReader::feed(const char* data, std::size_t size, bool last) {
  State& s = *state_;
  // Once the wanted machine is complete, every later piece is refused with false, which read_list
  // takes as the end of reading.
  if (s.chosen_complete) return false;
  // Told by its first bytes: a text DAT is read through its XML twin.
  if (!s.format_known) {
    constexpr std::size_t kHeadKept = 4096;
    s.head.append(data, std::min(size, kHeadKept));
    // Up to 4 KiB of each piece is copied into head until text_dat_verdict decides; with no
    // verdict yet, the piece stays held and true asks for more.
    const std::optional<bool> text = text_dat_verdict(s.head, last || s.head.size() >= kHeadKept);
    if (!text) return true;
    s.format_known = true;
    if (*text) s.text_dat = std::make_unique<TextDat>(s.label);
    // Neither XML nor a text DAT: no list, whatever else it holds.
    std::string_view start = s.head;
    if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
    const std::size_t first = start.find_first_not_of(" \t\r\n");
    if (!*text && first != std::string_view::npos && start[first] != '<') throw ListError(fill(txt::kListKind, {s.label}));
    // What was held back goes first, then the rest of this piece.
    const std::string head = std::move(s.head);
    // The bytes of head that came from earlier pieces: with pieces of 1000 and 3500 bytes, head
    // holds 4500, so the first 1000 are fed from head and the second piece is fed whole.
    const std::size_t held = head.size() - std::min(size, kHeadKept);
    if (held > 0 && !feed_format(head.data(), held, false)) return false;
    return feed_format(data, size, last);
  }
  return feed_format(data, size, last);
}

bool ListReader::feed_format(const char* data, std::size_t size, bool last) {
  State& s = *state_;
  if (s.text_dat) {
    // A text DAT is translated into XML piece by piece, with last passed on so its translator can
    // close the document; any other list goes to feed_xml unchanged.
    const std::string xml = s.text_dat->translate({data, size}, last);
    return feed_xml(xml.data(), xml.size(), last);
  }
  return feed_xml(data, size, last);
}

bool ListReader::feed_xml(const char* data, std::size_t size, bool last) {
  State& s = *state_;
  // expat holds a whole tag before it calls back: its length is checked on
  // the raw bytes, as the run since the last '>'. The bytes before the
  // limit are parsed first, for the line, or for an error that comes first.
  for (std::size_t i = 0; i < size;) {
    const void* close = std::memchr(data + i, '>', size - i);
    const std::size_t upto = close == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(close) - data);
    if (s.open_run + (upto - i) > kLongestTag) {
      if (!parse(data, i + (kLongestTag - s.open_run), false)) return false;
      throw ListError(fill(txt::kListMalformed, {s.label, s.line(), fill(txt::kListLongTag, {decimal(kLongestTag)})}));
    }
    // A '>' resets the run to 0, and a stretch without one adds to it, so one tag split across
    // pieces is still measured whole.
    s.open_run = close == nullptr ? s.open_run + (upto - i) : 0;
    i = upto + 1;
  }
  return parse(data, size, last);
}

// Parses in steps of at most 16 MiB and marks only the last step final; the do-while still passes
// an empty final piece, so expat learns that the document ended.
bool ListReader::parse(const char* data, std::size_t size, bool last) {
  State& s = *state_;
  // expat takes an int length.
  constexpr std::size_t kParsedAtOnce = std::size_t{1} << 24;
  do {
    const std::size_t n = std::min(size, kParsedAtOnce);
    const bool final_piece = last && n == size;
    if (XML_Parse(s.parser, data, static_cast<int>(n), final_piece) == XML_STATUS_ERROR) {
      // A stopped parser also reports an error: after the clean stop for the chosen machine this
      // returns false, after a handler's stop it throws that handler's text, and otherwise it
      // throws expat's own message.
      if (s.chosen_complete) return false;
      if (!s.error.empty()) throw ListError(s.error);
      throw ListError(fill(txt::kListMalformed, {s.label, s.line(), XML_ErrorString(XML_GetErrorCode(s.parser))}));
    }
    data += n;
    size -= n;
  } while (size > 0);
  return true;
}

namespace {

// The list file in pieces; with no path, the list built in.
void read_list(const std::string& path, ListReader& reader) {
  if (path.empty()) {
    // The built-in list is inflated once and fed in a single call marked last.
    reader.feed(builtin_list().data(), builtin_list().size(), true);
    return;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) throw ListError(fill(txt::kListUnreadable, {path, std::strerror(errno)}));
  std::vector<char> piece(std::size_t{1} << 16);
  std::error_code ec;
  // The file size serves only the progress display; if it cannot be read, the total passed is 0.
  const std::uintmax_t size = std::filesystem::file_size(file_path(path), ec);
  std::uint64_t read = 0;
  progress::step(txt::kProgressList);
  for (;;) {
    const std::size_t got = std::fread(piece.data(), 1, piece.size(), file.get());
    read += got;
    progress::advance(read, ec ? 0 : size);
    if (std::ferror(file.get()))
      throw ListError(fill(txt::kListUnreadable, {path, std::strerror(errno)}));
    // A short read is taken as the end of the file; a false from feed, once the wanted machine is
    // complete, also ends the read early.
    const bool last = got < piece.size();
    if (!reader.feed(piece.data(), got, last) || last) break;
  }
}

}  // namespace

namespace {

// Past the byte-order mark, blanks, the XML declaration, comments and the
// document type: where the first element starts, or npos.
std::size_t first_element(std::string_view t) {
  std::size_t at = t.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  for (;;) {
    at = t.find_first_not_of(" \t\r\n", at);
    // The first character that is neither a blank nor '<' means there is no element to find.
    if (at == std::string_view::npos || t[at] != '<') return std::string_view::npos;
    const std::string_view rest = t.substr(at);
    std::size_t end = std::string_view::npos;
    if (rest.rfind("<?", 0) == 0) {
      end = t.find("?>", at);
      if (end != std::string_view::npos) end += 2;
    } else if (rest.rfind("<!--", 0) == 0) {
      end = t.find("-->", at);
      if (end != std::string_view::npos) end += 3;
    } else if (rest.rfind("<!", 0) == 0) {
      // A document type, with or without its own declarations in [ ].
      const std::size_t close = t.find('>', at), open = t.find('[', at);
      // A document type with its own declarations ends at "]>", one without them at its first '>'.
      end = open < close ? t.find("]>", open) : close;
      if (end != std::string_view::npos) end += open < close ? 2 : 1;
    } else {
      return at;
    }
    // A declaration, comment or document type left open in the head gives npos, so holds_list says
    // no.
    if (end == std::string_view::npos) return std::string_view::npos;
    at = end;
  }
}

}  // namespace

// Reads only a regular file's first 64 KiB; it holds a list if that is a text DAT or if the root
// is mame or datafile followed by a blank, '>' or '/', so "<mamex" does not count.
bool holds_list(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file_path(path), ec)) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return false;
  std::string head(std::size_t{1} << 16, '\0');
  head.resize(std::fread(head.data(), 1, head.size(), file.get()));
  if (text_dat_verdict(head, true).value_or(false)) return true;
  const std::size_t at = first_element(head);
  if (at == std::string::npos) return false;
  for (std::string_view root : {"<mame", "<datafile"}) {
    const std::size_t after = at + root.size();
    if (head.compare(at, root.size(), root) == 0 && after < head.size() &&
        std::string_view(" \t\r\n>/").find(head[after]) != std::string_view::npos)
      return true;
  }
  return false;
}

// An empty path stands for the built-in list in every message.
std::string list_label(const std::string& path) { return path.empty() ? txt::kBuiltinList : path; }

Game read_rom_list(const std::string& path, const std::optional<std::string>& game) {
  ListReader reader(list_label(path), game);
  read_list(path, reader);
  return reader.result();
}

std::vector<Game> read_neogeo_sets(const std::string& path) {
  std::vector<Game> bioses;
  return read_neogeo_sets(path, bioses);
}

std::vector<Game> read_neogeo_sets(const std::string& path, std::vector<Game>& bioses) {
  // Every NEOGEO set is kept, and bioses is filled only after sets(), because sets() records which
  // BIOS sets the kept games lead to.
  ListReader reader(list_label(path), std::nullopt, true);
  read_list(path, reader);
  std::vector<Game> sets = reader.sets();
  bioses = reader.bioses();
  return sets;
}

std::vector<Game> parse_neogeo_sets(std::string_view xml) {
  // Lists given as a string are labelled "list" in messages, since there is no path to name.
  ListReader reader("list", std::nullopt, true);
  reader.feed(xml.data(), xml.size(), true);
  return reader.sets();
}

Game parse_rom_list(std::string_view xml, const std::optional<std::string>& game) {
  ListReader reader("list", game);
  reader.feed(xml.data(), xml.size(), true);
  return reader.result();
}

}  // namespace neo::rom

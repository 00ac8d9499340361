// SPDX-License-Identifier: MIT
#include "list/text_dat.hpp"

#include <algorithm>
#include <optional>

#include "base/errors.hpp"
#include "base/texts.hpp"
#include "console.hpp"
#include "list/xml_out.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// As the XML reader's own bounds: a word past 1 MiB or blocks nested past
// a few levels are no DAT's.
constexpr std::size_t kLongestWord = std::size_t{1} << 20;
// depth_ counts open parentheses; a fifth nested '(' throws.
constexpr int kMaxDepth = 4;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Drops a UTF-8 byte order mark and any leading blanks before the first word.
std::string_view skip_head(std::string_view t) {
  if (t.rfind("\xEF\xBB\xBF", 0) == 0) t.remove_prefix(3);
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  return t;
}

// "resource" also marks the set as a BIOS in open.
bool set_block(std::string_view word) { return word == "game" || word == "machine" || word == "resource"; }

void attributes(std::string& out, const std::vector<std::pair<std::string, std::string>>& atts) {
  for (const auto& [key, value] : atts) append_attribute(out, key, value);
}

// Keeps a known key's value, the last one given.
void keep(std::vector<std::pair<std::string, std::string>>& atts, std::string_view key, std::string&& value) {
  // A repeated key overwrites the earlier value but keeps its first position, so attributes come
  // out in first-seen order.
  const auto it = std::find_if(atts.begin(), atts.end(), [&](const auto& a) { return a.first == key; });
  if (it != atts.end())
    it->second = std::move(value);
  else
    atts.emplace_back(std::string(key), std::move(value));
}

// Only these keys become attributes; any other key's value is dropped.
constexpr std::string_view kSetKeys[] = {"name", "cloneof", "romof"};
constexpr std::string_view kRomKeys[] = {"name", "size", "crc", "sha1", "merge", "bios", "region", "offset", "status"};

bool among(std::string_view key, const auto& keys) { return std::find(std::begin(keys), std::end(keys), key) != std::end(keys); }

}  // namespace

// For "gam" with whole false there is nothing after the word yet, so it returns none. "game ("
// gives true, and "<?xml" gives false because its first word is empty.
std::optional<bool> text_dat_verdict(std::string_view head, bool whole) {
  const std::optional<bool> more = whole ? std::optional<bool>(false) : std::nullopt;
  // A head shorter than three bytes that begins a byte order mark cannot be judged yet.
  if (head.size() < 3 && std::string_view("\xEF\xBB\xBF").starts_with(head)) return more;
  head = skip_head(head);
  std::size_t n = 0;
  while (n < head.size() && head[n] >= 'a' && head[n] <= 'z') ++n;
  if (n == head.size()) return more;
  const std::string_view word = head.substr(0, n);
  if (word != "clrmamepro" && !set_block(word)) return false;
  head.remove_prefix(n);
  while (!head.empty() && blank(head.front())) head.remove_prefix(1);
  if (head.empty()) return more;
  return head.front() == '(';
}

void TextDat::fail(const char* why) const {
  throw ListError(fill(txt::kListMalformed, {label_, decimal(line_), why}));
}

// State in the members carries across calls, so a word, quote or block may span pieces. Each
// newline is copied out, keeping XML lines equal to text lines.
std::string TextDat::translate(std::string_view piece, bool last) {
  std::string out;
  out.reserve(piece.size() + piece.size() / 2);
  // Only the first piece gets the byte order mark check and the opening datafile tag.
  if (!started_) {
    started_ = true;
    if (piece.rfind("\xEF\xBB\xBF", 0) == 0) piece.remove_prefix(3);
    out += "<datafile>";
  }
  auto end_word = [&] {
    if (!in_word_) return;
    in_word_ = false;
    token(std::move(word_), was_quoted_, out);
    word_.clear();
  };
  for (char c : piece) {
    // Inside quotes, blanks and parentheses are part of the word. A newline throws, since strings
    // may not span lines.
    if (in_quote_) {
      if (c == '"') {
        in_quote_ = false;
        end_word();
      } else if (c == '\n') {
        fail(txt::kTextDatString);
      } else {
        if (word_.size() >= kLongestWord) fail(txt::kTextDatLongWord);
        word_ += c;
      }
      continue;
    }
    if (blank(c) || c == '(' || c == ')' || c == '"') {
      end_word();
      if (c == '\n') {
        ++line_;
        out += '\n';
      } else if (c == '(') {
        open(out);
      } else if (c == ')') {
        close(out);
      } else if (c == '"') {
        // in_word_ is set at the opening quote so that "" still yields an empty token when closed.
        in_quote_ = in_word_ = was_quoted_ = true;
      }
      continue;
    }
    if (!in_word_) {
      in_word_ = true;
      was_quoted_ = false;
    }
    if (word_.size() >= kLongestWord) fail(txt::kTextDatLongWord);
    word_ += c;
  }
  // Throws on an unclosed quote or open block, and on a key still waiting for its value.
  if (last) {
    if (in_quote_) fail(txt::kTextDatString);
    end_word();
    if (depth_ > 0 || key_pending_) fail(txt::kTextDatUnclosed);
    out += "</datafile>";
  }
  return out;
}

// Words alternate key, then value. A quoted word where a key is expected throws, as does a value
// outside any block.
void TextDat::token(std::string&& word, bool quoted, std::string&) {
  if (!key_pending_) {
    if (quoted) fail(txt::kTextDatNoKey);
    key_ = std::move(word);
    key_pending_ = true;
    return;
  }
  if (depth_ == 0) fail(txt::kTextDatNoBlock);
  key_pending_ = false;
  // Set fields are taken only at the top level and before the start tag is written. Keys given
  // after the first inner block are ignored.
  if (depth_ == 1 && block_ == Block::set && !set_written_) {
    if (key_ == "description") description_ = std::move(word);
    else if (key_ == "manufacturer") manufacturer_ = std::move(word);
    else if (key_ == "isbios") resource_ = resource_ || word == "yes";
    else if (among(key_, kSetKeys)) keep(set_, key_, std::move(word));
  } else if (depth_ == 2 && inner_ == Inner::rom) {
    // Older DATs flag a bad or missing dump with `flags`.
    if (key_ == "flags") key_ = "status";
    if (among(key_, kRomKeys)) keep(rom_, key_, std::move(word));
  }
}

// '(' consumes the pending key as the block's name.
void TextDat::open(std::string& out) {
  if (!key_pending_) fail(txt::kTextDatNoKey);
  key_pending_ = false;
  if (++depth_ > kMaxDepth) fail(txt::kTextDatDeep);
  if (depth_ == 1) {
    block_ = key_ == "clrmamepro" ? Block::header : set_block(key_) ? Block::set : Block::other;
    resource_ = key_ == "resource";
  } else if (depth_ == 2) {
    // The first inner block writes the set's start tag, so the set's attributes precede its ROMs.
    if (block_ == Block::set) set_start(out);
    inner_ = block_ == Block::set && key_ == "rom" ? Inner::rom : Inner::other;
  }
}

void TextDat::close(std::string& out) {
  if (key_pending_) fail(txt::kTextDatNoValue);
  if (depth_ == 0) fail(txt::kTextDatUnopened);
  // A ROM becomes one empty element at its closing parenthesis, carrying the keys gathered for it.
  if (depth_ == 2 && inner_ == Inner::rom) {
    out += "<rom";
    attributes(out, rom_);
    out += "/>";
    rom_.clear();
  }
  if (depth_ == 2) inner_ = Inner::none;
  // set_start covers a set with no inner block. The per-set state is then reset for the next set.
  if (depth_ == 1 && block_ == Block::set) {
    set_start(out);
    out += "</game>";
    set_.clear();
    description_.clear();
    manufacturer_.clear();
    set_written_ = resource_ = false;
  }
  if (depth_ == 1) block_ = Block::none;
  --depth_;
}

// A set's attributes come before its ROMs: the start tag is written at its
// first inner block, or at its end.
void TextDat::set_start(std::string& out) {
  if (set_written_) return;
  set_written_ = true;
  out += "<game";
  attributes(out, set_);
  // A resource block or isbios "yes" adds the BIOS attribute.
  if (resource_) out += " isbios=\"yes\"";
  out += '>';
  if (!description_.empty()) {
    out += "<description>";
    append_escaped(out, description_);
    out += "</description>";
  }
  if (!manufacturer_.empty()) {
    out += "<manufacturer>";
    append_escaped(out, manufacturer_);
    out += "</manufacturer>";
  }
}

}  // namespace neo::rom

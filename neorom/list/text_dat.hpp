// SPDX-License-Identifier: MIT
// ClrMamePro's text DAT (`game ( name x rom ( name y size n crc c ) )`),
// turned as it streams into the Logiqx XML the list reader parses. Each of
// its newlines stays a newline, so errors name the text's own lines.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace neo::rom {

// Whether the text, from its first bytes, is a ClrMamePro DAT: its first
// word is a header or a set block, followed by '('. None while more bytes
// could tell, unless `whole`.
std::optional<bool> text_dat_verdict(std::string_view head, bool whole);

class TextDat {
 public:
  explicit TextDat(std::string label) : label_(std::move(label)) {}
  // The XML for the next piece of the text; throws ListError when the
  // text is no DAT (a bad string, parenthesis or token).
  std::string translate(std::string_view piece, bool last);

 private:
  enum class Block { none, header, set, other };
  enum class Inner { none, rom, other };

  void token(std::string&& word, bool quoted, std::string& out);
  void open(std::string& out);
  void close(std::string& out);
  void set_start(std::string& out);
  [[noreturn]] void fail(const char* why) const;

  std::string label_;
  std::size_t line_ = 1;
  bool started_ = false;
  // The token being read, which a piece may end in the middle of.
  std::string word_;
  bool in_word_ = false, in_quote_ = false, was_quoted_ = false;
  // Where the text stands: a top block, a block inside it, deeper.
  int depth_ = 0;
  Block block_ = Block::none;
  Inner inner_ = Inner::none;
  std::string key_;  // a key waiting for its value or '('
  bool key_pending_ = false;
  // The set's and the ROM's known keys, written out as attributes.
  std::vector<std::pair<std::string, std::string>> set_, rom_;
  std::string description_, manufacturer_;
  bool set_written_ = false, resource_ = false;
};

}  // namespace neo::rom

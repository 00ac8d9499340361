// SPDX-License-Identifier: MIT
#include <algorithm>
#include <vector>

#include "commands.hpp"
#include "console.hpp"
#include "neorom_texts.hpp"
#include "slips.hpp"
#include "store.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// One known slip: `undo` and then `also` run in that order on a copy of each block read, and
// `reason` becomes the verdict's text when the result matches the listed ROM.
struct SlipCheck {
  void (*undo)(std::uint8_t*, std::size_t);
  void (*also)(std::uint8_t*, std::size_t);
  const char* reason;
};

// The identity step, for a slip that one transformation undoes alone.
void nothing(std::uint8_t*, std::size_t) {}

constexpr SlipCheck kSlipChecks[] = {
    {swap_words, nothing, txt::kWhySwapped},
    {reverse_bits, nothing, txt::kWhyNibbles},
    {reverse_bits, swap_bit_pairs, txt::kWhyNibblesSwapped},
};

class Verifier {
 public:
  Verifier(const Game& game, RomStore& store, const std::string& path)
      : game_(game), store_(store), path_(path) {}

  // The verdicts are tried in order: settled by the list, missing, size listed for no ROM,
  // unreadable, match, another ROM's content, wrong size, known slip, and otherwise differs.
  Verdict check(const RomEntry& rom) {
    if (auto settled = settled_by_list(game_, rom)) return *settled;
    const auto size = store_.size_of(rom.name);
    if (!size) return {Word::missing, std::nullopt, fill(txt::kWhyMissing, {path_})};
    // Only a file of a listed size can hold a listed ROM; anything else is
    // not read at all, however big it claims to be.
    const bool listed_size = std::any_of(game_.roms.begin(), game_.roms.end(),
                                         [&](const RomEntry& r) { return r.size == *size; });
    if (!listed_size) return {Word::bad, std::nullopt, fill(txt::kWhyWrongSize, {decimal(*size)})};
    Digest found;
    try {
      Hasher hasher;
      // The file is streamed block by block into one hasher rather than held whole.
      store_.read(rom.name, [&](const std::uint8_t* data, std::size_t n) { hasher.update(data, n); });
      found = hasher.finish();
    } catch (const StoreError& e) {
      return {Word::bad, std::nullopt, fill(txt::kWhyUnreadable, {e.what()})};
    }
    if (matches(rom, found))
      return {Word::ok, found.crc, rom.status == DumpStatus::baddump ? txt::kWhyBadDump : ""};
    for (const RomEntry& other : game_.roms) {
      // This entry and any of the same name are skipped, so a digest matching some other listed
      // ROM names that ROM as what the file holds.
      if (&other != &rom && other.name != rom.name && matches(other, found))
        return {Word::bad, found.crc, fill(txt::kWhyOtherRom, {other.name})};
    }
    // The size is one that some listed ROM has, but not this ROM's.
    if (found.size != rom.size)
      return {Word::bad, found.crc, fill(txt::kWhyWrongSize, {decimal(found.size)})};
    if (const char* slip = slip_of(rom)) return {Word::bad, found.crc, slip};
    return {Word::bad, found.crc, fill(txt::kWhyDiffers, {rom.crc ? crc_text(*rom.crc) : "-"})};
  }

 private:
  // One more pass over a file that does not match, undoing each known slip.
  const char* slip_of(const RomEntry& rom) {
    // One hasher per slip check, all fed from the same single pass.
    std::vector<std::unique_ptr<Hasher>> hashers;
    for (std::size_t k = 0; k < std::size(kSlipChecks); ++k) hashers.push_back(std::make_unique<Hasher>());
    std::vector<std::uint8_t> copy;
    try {
      store_.read(rom.name, [&](const std::uint8_t* data, std::size_t n) {
        for (std::size_t k = 0; k < std::size(kSlipChecks); ++k) {
          // Each check gets a fresh copy of the block, because the steps change bytes in place.
          copy.assign(data, data + n);
          kSlipChecks[k].undo(copy.data(), n);
          kSlipChecks[k].also(copy.data(), n);
          hashers[k]->update(copy.data(), n);
        }
      });
    } catch (const StoreError&) {
      // A failed read on this second pass reports no slip, so the plain differs verdict follows.
      return nullptr;
    }
    for (std::size_t k = 0; k < std::size(kSlipChecks); ++k)
      if (matches(rom, hashers[k]->finish())) return kSlipChecks[k].reason;
    return nullptr;
  }

  const Game& game_;
  RomStore& store_;
  // Bound to the caller's string, so the Verifier must not outlive it.
  const std::string& path_;
};

}  // namespace

// Every ROM gets a verdict, in list order, before the report is printed; the exit status comes
// from all verdicts together.
int verify(const VerifyRequest& request, const Console& con) {
  const Game game = read_rom_list(request.list, request.game);
  auto store = open_store(request.path);
  Verifier verifier(game, *store, request.path);
  std::vector<Verdict> verdicts;
  for (const RomEntry& rom : game.roms) verdicts.push_back(verifier.check(rom));
  print_report(con.out, game, verdicts);
  return report_status(verdicts);
}

}  // namespace neo::rom

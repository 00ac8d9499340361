// SPDX-License-Identifier: MIT
#include "planning/planner.hpp"

#include <algorithm>

#include "base/regions.hpp"

#include "console.hpp"
#include "planning/load_rules.hpp"
#include "base/texts.hpp"
#include "printed.hpp"
#include "planning/slips.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

// Where a ROM that is not at its listed place is looked for: at every
// multiple of this, or of its size when that is smaller.
constexpr std::uint64_t kSearchStep = std::uint64_t{1} << 16;

// A slip's text after an offset: without its "mended: ".
std::string tail(const std::string& text) {
  const std::string mended = "mended: ";
  // rfind at position 0 tests only for the prefix. Stripping it lets the slip's text follow an
  // offset text without repeating the prefix.
  return text.rfind(mended, 0) == 0 ? text.substr(mended.size()) : text;
}

Verdict with_note(Verdict v, const std::string& note) {
  // An empty note leaves the verdict as it is; otherwise the note becomes the reason or is joined
  // to it with "; ".
  if (!note.empty()) v.reason = v.reason.empty() ? note : v.reason + "; " + note;
  return v;
}

// Loads are read up to the first zero length. A dropped run becomes a piece at offset 0 on the
// plain bus with its last flag set, so the plan still spans the whole ROM.
Plan plan_of(const LoadRule& rule) {
  Plan plan;
  for (const RuleLoad& load : rule.loads) {
    if (load.length == 0) break;
    if (load.at == kDropped)
      plan.pieces.push_back({0, load.length, kPlainBus, true});
    else
      plan.pieces.push_back({load.at, load.length, load.bus, false});
  }
  if (rule.swap_words) plan.transforms = kSwapWords;
  return plan;
}

bool rule_is_sound(const LoadRule& rule) {
  for (const RuleLoad& load : rule.loads) {
    if (load.length == 0) break;
    const Bus& bus = load.bus;
    // Only byte or word widths are accepted, with a stride that is a whole multiple of the width.
    // Both the 4:1 and 4:2 buses of the table pass; a width of 4, or a stride smaller than the
    // width, fails.
    if ((bus.width != 1 && bus.width != 2) || bus.stride < bus.width || bus.stride % bus.width != 0) return false;
  }
  return true;
}

}  // namespace

std::optional<Plan> loading_plan(const Game& game, const RomEntry& rom, const std::string& source_region,
                                 SourceKind kind, std::string& note) {
  // A rule is followed only when its region is the list's (slot prefix stripped) or, if the list
  // names none, the source's. Its size must also equal the listed size, its loads must add up to
  // that size, and its buses must be sound.
  if (const LoadRule* rule = find_load_rule(game.name, rom.name, rom.crc)) {
    const std::string region(rule->region);
    const bool same_region = rom.region.empty() ? region_matches(region, source_region)
                                                : bare_region(rom.region) == region;
    const Plan plan = plan_of(*rule);
    if (same_region && rule->size == rom.size && plan.size() == rom.size && rule_is_sound(*rule)) return plan;
    // When the list names no region and the rule's region is not the source's, the rule is for
    // another region and stays silent. Otherwise the disagreement is noted, and the listed place
    // is used instead.
    if (same_region || !rom.region.empty())
      note = fill(txt::kWhyRuleDisagrees, {rom.name, region, decimal(rule->size)});
  }
  if (!rom.placed()) return std::nullopt;
  // The listed place: one piece at the listed offset. It is spread on the 16-bit byte bus for
  // sprites and is plain otherwise.
  return Plan{{Piece{*rom.offset, rom.size, kind == SourceKind::sprites ? kByteBus16 : kPlainBus, false}}};
}

bool Planner::candidate(const RomEntry& rom, const Plan& plan) const {
  if (!fits(source_, plan)) return false;
  // The CRC32 is checked first because it is cheaper. The full digest is taken only when the CRC32
  // agrees or the list gives none.
  if (rom.crc && crc_of(source_, plan) != *rom.crc) return false;
  return matches(rom, digest_of(source_, plan));
}

std::string Planner::mended(const char* text) const { return fill(text, {source_.option().path}); }

std::optional<Planner::Found> Planner::elsewhere(const RomEntry& rom, const Plan* listed) {
  if (rom.size == 0) return std::nullopt;
  const bool sprites = source_.kind() == SourceKind::sprites;
  const Bus bus = sprites ? kByteBus16 : kPlainBus;
  std::optional<std::uint64_t> skip;
  // The listed offset was already tried unchanged, so the unslipped look skips it. This applies
  // only when the listed plan is one piece on the same stride as the search bus.
  if (listed && listed->pieces.size() == 1 && listed->pieces[0].bus.stride == bus.stride)
    skip = listed->pieces[0].offset;
  const std::string& path = source_.option().path;

  auto reason = [&](const Slip* slip, std::uint64_t at) -> std::string {
    if (!listed) return slip ? mended(slip->mended) : "";
    const std::string was = hex(listed->pieces.empty() ? 0 : listed->pieces[0].offset);
    if (slip) return fill(txt::kMendedOffsetSlip, {hex(at), path, was, tail(mended(slip->mended))});
    // A ROM listed at 0 in the audio CPU region but found at the sound window gets its own reason,
    // instead of that of a plain offset move.
    if (at == region::kSoundWindow && skip == 0 && bare_region(source_.option().region) == region::kAudioCpu)
      return fill(txt::kMendedWindow, {hex(at), path});
    return fill(txt::kMendedOffset, {hex(at), path, was});
  };
  // A C ROM of a pair starts at a multiple of its own size, either parity;
  // another ROM at every multiple of the search step, or of its size.
  const std::uint64_t step = sprites ? rom.size : std::min(rom.size, kSearchStep);
  auto look = [&](const Slip* slip) -> std::optional<Found> {
    const RunShape shape{bus, step, rom.size, slip ? slip->transforms : kNoTransform};
    const auto run = index_.find(shape, rom.crc, [&](const Piece& at) {
      if (!slip && at.offset == skip) return false;
      // Each offset whose CRC32 agrees spends a SHA-1 of the ROM's size before it is hashed. Once
      // the budget is gone, no more offsets are accepted.
      return index_.spend(kSha1Cost * rom.size) && matches(rom, digest_of(source_, Plan{{at}, shape.transforms}));
    });
    if (!run) return std::nullopt;
    return Found{Plan{{*run}, shape.transforms}, reason(slip, run->offset)};
  };
  // The bytes are tried unchanged first, then under each slip meant for this kind of source; the
  // first hit wins.
  if (auto f = look(nullptr)) return f;
  for (const Slip& slip : slips())
    if (tried_on(slip, source_.kind()))
      if (auto f = look(&slip)) return f;
  return std::nullopt;
}

std::optional<Planner::Found> Planner::search(const RomEntry& rom, const Plan* listed) {
  if (listed && fits(source_, *listed)) {
    // A slip of the whole file, with the ROM where it belongs.
    for (const Slip& slip : slips()) {
      if (!tried_on(slip, source_.kind())) continue;
      Plan plan = *listed;
      // XOR puts the slip's transforms on top of those the plan already has, such as a rule's word
      // swap.
      plan.transforms ^= slip.transforms;
      if (candidate(rom, plan)) return Found{std::move(plan), mended(slip.mended)};
    }
  }
  // Searches come in order: the listed place with each slip, then other offsets, then two halves
  // from anywhere.
  if (auto f = elsewhere(rom, listed)) return f;
  if (auto a = arranger_.find(rom)) return Found{std::move(a->plan), std::move(a->how)};
  return std::nullopt;
}

Verdict Planner::make_placed(const RomEntry& rom, const Writer& write) {
  std::string note;
  const std::optional<Plan> plan = loading_plan(rom, note);
  Verdict v = with_note(placed(rom, plan, write), note);
  // A ROM not found once the budget is spent may be there: say why it was not looked for.
  if (v.word != Word::ok && index_.spent()) v = with_note(std::move(v), mended(txt::kWhySearchStopped));
  return v;
}

Verdict Planner::placed(const RomEntry& rom, const std::optional<Plan>& plan, const Writer& write) {
  if (plan && fits(source_, *plan)) {
    // A plan with dropped runs is judged by partly_kept as written, and is never searched for.
    if (plan->has_filled()) return partly_kept(rom, *plan, write(*plan));
    const Digest as_planned = write(*plan);
    if (matches(rom, as_planned)) return judged(rom, as_planned);
    // When the search succeeds, the writer is called a second time with the found plan.
    if (auto found = search(rom, &*plan)) return judged(rom, write(found->plan), found->how);
    // Written as made: the report says it is not the listed ROM.
    return judged(rom, as_planned);
  }
  if (auto found = search(rom, plan ? &*plan : nullptr)) return judged(rom, write(found->plan), found->how);
  // Without a plan, nothing was listed or ruled, so the ROM is simply not found. With one, the
  // plan reaches past the end of the source, and the reason gives both ends.
  if (!plan) return {Word::unbuilt, std::nullopt, txt::kWhyNotFound};
  return {Word::unbuilt, std::nullopt,
          fill(txt::kWhyTooShort, {source_.option().path, hex(plan->end()), hex(source_.size())})};
}

// Unlike make_placed, nothing is written unless the bytes are proven first. The search ignores any
// listed place, and nullopt means the ROM is not in this source.
std::optional<Verdict> Planner::make_found(const RomEntry& rom, const Writer& write) {
  std::string note;
  if (const std::optional<Plan> plan = loading_plan(rom, note); plan && fits(source_, *plan)) {
    if (plan->has_filled()) return partly_kept(rom, *plan, write(*plan));
    if (candidate(rom, *plan)) return judged(rom, write(*plan));
  }
  if (auto found = search(rom, nullptr)) return judged(rom, write(found->plan), found->how);
  return std::nullopt;
}

const Slip* Planner::slip_shown(const RomEntry& rom) const {
  for (const Slip& slip : slips())
    if (slip.found != nullptr && candidate(rom, Plan{{Piece{0, source_.size()}}, slip.transforms})) return &slip;
  return nullptr;
}

}  // namespace neo::rom

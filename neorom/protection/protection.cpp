// SPDX-License-Identifier: MIT
#include "protection/protection.hpp"

#include <algorithm>
#include <cstdio>

#include "cmc.hpp"
#include "console.hpp"
#include "base/regions.hpp"
#include "base/texts.hpp"
#include "pcm2.hpp"
#include "printed.hpp"
#include "prog_kof2002.hpp"
#include "prog_kof98.hpp"
#include "prog_pvc.hpp"
#include "prog_sbp.hpp"
#include "prog_sma.hpp"

namespace neo::rom {

namespace txt = neorom_text;

namespace {

using Sprites = Protection::Sprites;
using Program = Protection::Program;

constexpr Protection kSets[] = {
#include "protection/protection_data.inc"
};

// The CMC50 M1's region: the M1, then zeros.
constexpr std::size_t kM1Region = 0x80000;
using region::kSoundWindow;
constexpr std::uint64_t kKof98P1 = 0x200000;

// Wraps a crypto error in a SourceError that names the source's path and carries the scheme's own
// message. Being noreturn, the catch blocks that call it need nothing after it.
[[noreturn]] void refuse(const Source& source, const std::exception& e) {
  throw SourceError(fill(txt::kSchemeRefuses, {source.option().path, e.what()}));
}

// Every scheme here works on the whole source at once. An empty optional from bytes() means the
// source cannot be held whole in memory, and that is reported as too large rather than read
// piecemeal.
std::span<std::uint8_t> whole(Source& source) {
  const auto view = source.bytes();
  if (!view) throw SourceError(fill(txt::kSourceTooLarge, {source.option().path}));
  return *view;
}

// Dispatches on the program scheme. program_variant is cast to the chosen scheme's own variant
// enum, so its meaning depends on p.program. sma and kof98 build a new buffer and replace the
// view; a disagreement they find becomes a note, not a failure. sbp and none leave the program as
// it is; for sbp, restore deals with the program when its ROM fails to match.
void lock_program(const Protection& p, Source& source, std::vector<std::string>& notes) {
  const std::span<const std::uint8_t> program = whole(source);
  switch (p.program) {
    case Program::sma: {
      auto locked = crypto::sma_encrypt(static_cast<crypto::SmaVariant>(p.program_variant), program);
      // The lock still goes ahead. The note gives how many bytes differ and where the first
      // difference is.
      if (!locked.copy_agrees())
        notes.push_back(fill(txt::kNoteSmaCopy, {source.option().path, decimal(locked.copy_differences),
                                                 hex(locked.first_copy_difference)}));
      return source.replace(std::move(locked.loaded));
    }
    case Program::block_order:
      return source.replace(
          crypto::block_order_encrypt(static_cast<crypto::BlockOrderVariant>(p.program_variant), program));
    case Program::pvc:
      return source.replace(crypto::pvc_encrypt(static_cast<crypto::PvcVariant>(p.program_variant), program));
    case Program::kof98: {
      auto locked = crypto::kof98_encrypt(program);
      // As with SMA, a tail that disagrees is only noted, and the locked bytes replace the source
      // anyway.
      if (!locked.tail_agrees) notes.push_back(fill(txt::kNoteKof98Tail, {source.option().path}));
      return source.replace(std::move(locked.loaded));
    }
    case Program::sbp:
    case Program::none:
      return;
  }
}

// The program's scheme in the report's words.
const char* program_name(Program program) {
  // none gives the empty string, so describe_lock fills kLockProgram with nothing; the test
  // expects " program" for such a set.
  switch (program) {
    case Program::none: return "";
    case Program::sma: return "SMA";
    case Program::block_order: return "KOF2002 block order";
    case Program::pvc: return "PVC";
    case Program::kof98: return "kof98";
    case Program::sbp: return "sbp";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

// Takes either the bare sound program or a dump with kSoundWindow bytes before it. Traced from the
// test, 0x80000 bytes are taken as they are with no note, while 0x10000 + 0x80000 bytes get a note
// and only the last 0x80000 are used. The result is always kM1Region bytes: a shorter program is
// zero-padded before encryption. An empty source passes the size check and locks a region of
// zeros.
void lock_m1(Source& source, std::vector<std::string>& notes) {
  std::span<const std::uint8_t> sound = whole(source);
  // A dump of MAME's audiocpu region: its window, then the M1.
  if (sound.size() == kSoundWindow + kM1Region) {
    notes.push_back(fill(txt::kNoteSoundWindow, {source.option().path}));
    sound = sound.subspan(kSoundWindow);
  }
  if (sound.size() > kM1Region || sound.size() % kSoundWindow != 0)
    throw SourceError(fill(txt::kSchemeRefuses,
                           {source.option().path, "the CMC50 M1 takes a multiple of 64 KiB up to 0x80000 bytes, not 0x" +
                                                      hex(sound.size())}));
  // Zero-filled to the full region so that cmc50_m1_encrypt always sees kM1Region bytes, whatever
  // size was given.
  std::vector<std::uint8_t> m1(kM1Region, 0);
  std::copy(sound.begin(), sound.end(), m1.begin());
  crypto::cmc50_m1_encrypt(m1);
  source.replace(std::move(m1));
}

}  // namespace

// A linear search by exact set name; the first match in kSets wins. Returns nullptr for a set the
// table lacks, and source_region and locks_region accept that null.
const Protection* find_protection(std::string_view set) {
  const auto it = std::find_if(std::begin(kSets), std::end(kSets), [&](const Protection& p) { return p.set == set; });
  return it == std::end(kSets) ? nullptr : &*it;
}

std::string source_region(const Protection* protection, const std::string& region) {
  // Only a set with the CMC50 M1 redirects audiocrypt. Note that it returns the plain audiocpu
  // name, not the region as given, while every other region comes back unchanged.
  if (protection && protection->m1 && bare_region(region) == region::kAudioCrypt) return std::string(region::kAudioCpu);
  return region;
}

// The scheme is chosen by the source's bare region; a region this protection does not lock is left
// untouched. Only CryptoError is turned into the scheme's refusal. The SourceError that whole()
// throws passes straight through.
void lock(const Protection& p, Source& source, std::vector<std::string>& notes) {
  const std::string region = bare_region(source.option().region);
  try {
    if (region == region::kSprites && p.sprites != Sprites::none) {
      const auto chip = p.sprites == Sprites::cmc42 ? crypto::CmcChip::cmc42 : crypto::CmcChip::cmc50;
      crypto::cmc_encrypt_sprites(chip, p.key, whole(source));
    } else if (region == region::kMainCpu) {
      lock_program(p, source, notes);
    } else if (region == region::kAudioCpu && p.m1) {
      lock_m1(source, notes);
    } else if (region == region::kAdpcmA) {
      // The halves are swapped before the scramble. locked_copy's one-pass path is taken only when
      // there is no swap, which keeps its output equal to this in-place order.
      if (p.pcm2_halves != 0) crypto::pcm2_swap_halves(whole(source), p.pcm2_halves);
      if (p.pcm2_scramble >= 0)
        crypto::pcm2_encrypt(static_cast<crypto::Pcm2Scramble>(p.pcm2_scramble), whole(source));
    }
  } catch (const crypto::CryptoError& e) {
    refuse(source, e);
  }
}

// For a scrambled ADPCM-A source with no swap, this encrypts straight from plain into a new
// buffer, without first copying and then locking in place. Otherwise it copies plain and locks the
// copy. Either way plain is only read, which the test checks.
std::unique_ptr<Source> locked_copy(const Protection& p, const SourceOption& option,
                                    std::span<const std::uint8_t> plain, std::vector<std::string>& notes) {
  if (bare_region(option.region) == region::kAdpcmA && p.pcm2_scramble >= 0 && p.pcm2_halves == 0) {
    std::vector<std::uint8_t> locked(plain.size());
    try {
      crypto::pcm2_encrypt_copy(static_cast<crypto::Pcm2Scramble>(p.pcm2_scramble), plain, locked);
    } catch (const crypto::CryptoError& e) {
      // The same message as refuse, but built from option, since no Source exists yet on this
      // path.
      throw SourceError(fill(txt::kSchemeRefuses, {option.path, e.what()}));
    }
    return Source::of_view(option, std::move(locked));
  }
  std::unique_ptr<Source> copy = Source::of_view(option, std::vector<std::uint8_t>(plain.begin(), plain.end()));
  lock(p, *copy, notes);
  return copy;
}

// Expects a bare region name. It mirrors lock's conditions, except that maincpu counts as locked
// for every program other than none.
bool locks_region(const Protection* p, const std::string& region) {
  if (p == nullptr) return false;
  if (region == region::kSprites) return p->sprites != Sprites::none;
  if (region == region::kMainCpu) return p->program != Program::none;
  if (region == region::kAudioCpu) return p->m1;
  if (region == region::kAdpcmA) return p->pcm2_halves != 0 || p->pcm2_scramble >= 0;
  return false;
}

// The key is printed as two lowercase hex digits; kLockCmc supplies the rest, and the test expects
// "CMC50 key 0x00". The buffer of 3 holds the two digits and the terminator. maincpu always gets a
// text, even for Program::none. Any other region, or one without a scheme, gives "".
std::string describe_lock(const Protection& p, const std::string& region) {
  if (region == region::kSprites && p.sprites != Sprites::none) {
    char key[3];
    std::snprintf(key, sizeof key, "%02x", p.key);
    return fill(txt::kLockCmc, {p.sprites == Sprites::cmc42 ? "CMC42" : "CMC50", key});
  }
  if (region == region::kAudioCpu && p.m1) return txt::kLockM1;
  if (region == region::kAdpcmA && (p.pcm2_halves != 0 || p.pcm2_scramble >= 0)) return txt::kLockPcm2;
  if (region == region::kMainCpu) {
    return fill(txt::kLockProgram, {program_name(p.program)});
  }
  return "";
}

// The output is fix_size bytes, taken from the sprites before they are locked; a refused size
// becomes the scheme's SourceError.
std::vector<std::uint8_t> fix_of_sprites(const Protection& p, Source& sprites) {
  std::vector<std::uint8_t> fixed(p.fix_size);
  try {
    crypto::cmc_fix_from_sprites(whole(sprites), fixed);
  } catch (const crypto::CryptoError& e) {
    refuse(sprites, e);
  }
  return fixed;
}

// Only kof98's program has a reason, and only for the maincpu ROM at offset 0 of exactly kKof98P1
// bytes. The test uses a 0x200000 p1 cut from a 0x600000 program.
std::optional<std::string> why_unmatched(const Protection& p, const RomEntry& rom) {
  if (p.program == Program::kof98 && bare_region(rom.region) == region::kMainCpu && rom.offset == 0 && rom.size == kKof98P1)
    return std::string(txt::kWhyKof98);
  return std::nullopt;
}

// The cheap checks come first, so the view's bytes are produced only for sbp's maincpu ROM at
// offset 0 of kSbpRomSize. That ROM must also have both a crc and a sha1, which sbp_unpatch needs
// in order to recognize the right bytes. Not finding them, or a crypto error, gives nullopt and
// leaves the caller's verdict as it was; on success, how records the number of candidates.
std::optional<std::vector<std::uint8_t>> restore(const Protection& p, const RomEntry& rom, const View& view,
                                                 const Plan& plan, std::string& how) {
  if (p.program != Program::sbp || bare_region(rom.region) != region::kMainCpu || rom.offset != 0 ||
      rom.size != crypto::kSbpRomSize || !rom.crc || !rom.sha1)
    return std::nullopt;
  std::vector<std::uint8_t> made;
  produce(view, plan, [&](const std::uint8_t* d, std::size_t n) { made.insert(made.end(), d, d + n); });
  try {
    crypto::Recovered found = crypto::sbp_unpatch(made, *rom.crc, *rom.sha1);
    if (!found.found()) return std::nullopt;
    how = fill(txt::kMendedSbp, {decimal(found.candidates)});
    return std::move(found.bytes);
  } catch (const crypto::CryptoError&) {
    return std::nullopt;
  }
}

}  // namespace neo::rom

// SPDX-License-Identifier: MIT
#include <algorithm>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>

#include "commands.hpp"
#include "console.hpp"
#include "neorom_texts.hpp"
#include "output.hpp"
#include "printed.hpp"

namespace neo::rom {

namespace txt = neorom_text;
namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kSearchStep = std::uint64_t{1} << 16;

struct Found {
  Slip slip;
  Cut cut;
};

std::string slip_text(Slip slip, const SourceOption& option) {
  switch (slip) {
    case Slip::nibbles: return txt::kMendedNibbles;
    case Slip::words: return fill(txt::kMendedSwapped, {option.path});
    case Slip::nibbles_words: return txt::kMendedNibblesSwapped;
    case Slip::none: break;
  }
  return "";
}

// The short form of a slip, after an offset.
std::string slip_tail(Slip slip, const SourceOption& option) {
  const std::string text = slip_text(slip, option);
  const std::string mended = "mended: ";
  return text.rfind(mended, 0) == 0 ? text.substr(mended.size()) : text;
}

class Builder {
 public:
  Builder(const BuildRequest& request, const Game& game, Output& out)
      : request_(request), game_(game), out_(out), verdicts_(game.roms.size()) {}

  std::vector<Verdict> run() {
    std::vector<std::vector<std::size_t>> placed(request_.sources.size());
    for (std::size_t i = 0; i < game_.roms.size(); ++i) {
      const RomEntry& rom = game_.roms[i];
      if (auto settled = settled_by_list(game_, rom)) {
        verdicts_[i] = *settled;
        continue;
      }
      if (const auto earlier = first_of_name(i); earlier != i) continue;  // settled with the first
      if (!rom.placed()) {
        search_.push_back(i);
        continue;
      }
      const auto source = std::find_if(request_.sources.begin(), request_.sources.end(),
                                       [&](const SourceOption& s) { return region_matches(rom.region, s.region); });
      if (source == request_.sources.end()) {
        verdicts_[i] = {Word::unbuilt, std::nullopt, fill(txt::kWhyNoSource, {rom.region})};
        continue;
      }
      placed[static_cast<std::size_t>(source - request_.sources.begin())].push_back(i);
    }
    // One source in memory at a time.
    for (std::size_t s = 0; s < request_.sources.size(); ++s) {
      if (placed[s].empty() && search_.empty()) continue;
      Source source(request_.sources[s]);
      for (std::size_t i : placed[s]) build_placed(i, source);
      for (auto it = search_.begin(); it != search_.end();) {
        if (build_searched(*it, source))
          it = search_.erase(it);
        else
          ++it;
      }
    }
    for (std::size_t i : search_) verdicts_[i] = {Word::unbuilt, std::nullopt, txt::kWhyNotFound};
    // A ROM listed twice under one name has the first one's verdict.
    for (std::size_t i = 0; i < game_.roms.size(); ++i)
      if (const auto it = first_.find(game_.roms[i].name); it != first_.end() && it->second != i &&
          !game_.roms[i].elsewhere() && game_.roms[i].checkable())
        verdicts_[i] = verdicts_[it->second];
    return verdicts_;
  }

 private:
  // The first checkable entry of each name; a later one shares its verdict.
  std::size_t first_of_name(std::size_t i) {
    const auto [it, added] = first_.emplace(game_.roms[i].name, i);
    return it->second;
  }

  Digest write(const RomEntry& rom, const Source& source, const Cut& cut) {
    out_.begin(rom.name);
    const auto run = source.bytes(cut);
    const Digest d = digest_of(run.data(), run.size(),
                               [&](const std::uint8_t* data, std::size_t n) { out_.write(data, n); });
    out_.end();
    return d;
  }

  static Digest digest(const Source& source, const Cut& cut) {
    const auto run = source.bytes(cut);
    return digest_of(run.data(), run.size());
  }

  // A candidate is looked at by its CRC32 first, and only a CRC32 match
  // pays for the SHA-1 that confirms it.
  static bool candidate(const RomEntry& rom, const Source& source, const Cut& cut) {
    if (rom.crc && source.crc_of(cut) != *rom.crc) return false;
    return matches(rom, digest(source, cut));
  }

  // Every cut of the ROM's size that a chip could have been given: C ROMs
  // at each multiple of their size with both parities, the rest at each
  // multiple of min(size, 64 KiB).
  std::optional<Cut> find_cut(const RomEntry& rom, const Source& source,
                              std::optional<std::uint64_t> skip) const {
    if (rom.size == 0) return std::nullopt;
    if (source.stride() == 2) {
      for (std::uint64_t start = 0;; start += rom.size) {
        bool any = false;
        for (std::uint64_t parity : {0, 1}) {
          const Cut cut{2 * start + parity, rom.size};
          if (!source.fits(cut)) continue;
          any = true;
          if (cut.first != skip && candidate(rom, source, cut)) return cut;
        }
        if (!any) return std::nullopt;
      }
    }
    const std::uint64_t step = std::min(rom.size, kSearchStep);
    for (std::uint64_t first = 0; source.fits({first, rom.size}); first += step) {
      if (first != skip && candidate(rom, source, {first, rom.size})) return Cut{first, rom.size};
    }
    return std::nullopt;
  }

  std::optional<Found> search(const RomEntry& rom, Source& source, std::optional<std::uint64_t> skip) {
    std::optional<Found> found;
    for (Slip slip : source.slips()) {
      source.set_slip(slip);
      if (auto cut = find_cut(rom, source, skip)) {
        found = Found{slip, *cut};
        break;
      }
    }
    return found;
  }

  void keep(std::size_t i, Source& source, const Found& found, std::string reason) {
    source.set_slip(found.slip);
    const Digest d = write(game_.roms[i], source, found.cut);
    source.set_slip(Slip::none);
    verdicts_[i] = {Word::ok, d.crc, std::move(reason)};
    if (game_.roms[i].status == DumpStatus::baddump && verdicts_[i].reason.empty())
      verdicts_[i].reason = txt::kWhyBadDump;
  }

  void build_placed(std::size_t i, Source& source) {
    const RomEntry& rom = game_.roms[i];
    const Cut cut{*rom.offset, rom.size};
    const bool inside = source.fits(cut);
    std::optional<Digest> as_listed;
    if (inside) {
      as_listed = write(rom, source, cut);
      if (matches(rom, *as_listed)) {
        verdicts_[i] = {Word::ok, as_listed->crc,
                        rom.status == DumpStatus::baddump ? txt::kWhyBadDump : ""};
        return;
      }
      // A slip of the whole file, with the ROM where the list puts it.
      for (Slip slip : source.slips()) {
        if (slip == Slip::none) continue;
        source.set_slip(slip);
        const bool hit = candidate(rom, source, cut);
        source.set_slip(Slip::none);
        if (hit) return keep(i, source, {slip, cut}, slip_text(slip, source.option()));
      }
    }
    // The right bytes elsewhere in the same file.
    if (const auto found = search(rom, source, cut.first)) {
      const std::string reason =
          found->slip == Slip::none
              ? fill(txt::kMendedOffset, {hex(found->cut.first), source.option().path, hex(cut.first)})
              : fill(txt::kMendedOffsetSlip, {hex(found->cut.first), source.option().path,
                                                   hex(cut.first), slip_tail(found->slip, source.option())});
      return keep(i, source, *found, reason);
    }
    source.set_slip(Slip::none);
    if (inside) {
      // Written as made: the report says it is not the listed ROM.
      verdicts_[i] = {Word::bad, as_listed->crc,
                      fill(txt::kWhyDiffers, {rom.crc ? crc_text(*rom.crc) : "-"})};
      return;
    }
    const std::uint64_t end = cut.size == 0 ? cut.first : cut.first + source.stride() * (cut.size - 1) + 1;
    verdicts_[i] = {Word::unbuilt, std::nullopt,
                    fill(txt::kWhyTooShort, {source.option().path, hex(end), hex(source.size())})};
  }

  bool build_searched(std::size_t i, Source& source) {
    const RomEntry& rom = game_.roms[i];
    const auto found = search(rom, source, std::nullopt);
    source.set_slip(Slip::none);
    if (!found) return false;
    keep(i, source, *found, slip_text(found->slip, source.option()));
    return true;
  }

  const BuildRequest& request_;
  const Game& game_;
  Output& out_;
  std::vector<Verdict> verdicts_;
  std::vector<std::size_t> search_;
  std::map<std::string_view, std::size_t> first_;
};

// The list and the sources must survive the run: no ROM may be written over one.
void refuse_sources_as_output(const BuildRequest& request, const Game& game, const Output& out) {
  std::vector<std::string> inputs{request.list};
  for (const SourceOption& s : request.sources) inputs.push_back(s.path);
  auto check = [&](const fs::path& target) {
    std::error_code ec;
    for (const std::string& input : inputs) {
      if (fs::equivalent(target, input, ec))
        throw OutputError(fill(txt::kOutputIsSource, {target.string(), input}));
    }
  };
  if (is_zip_name(request.out)) return check(out.final_path(""));
  for (const RomEntry& rom : game.roms)
    if (!rom.elsewhere()) check(out.final_path(rom.name));
}

}  // namespace

int build(const BuildRequest& request, const Console& con) {
  const Game game = read_rom_list(request.list, request.game);
  for (const SourceOption& s : request.sources) check_readable(s.path);
  Output out(request.out);
  refuse_sources_as_output(request, game, out);
  const std::vector<Verdict> verdicts = Builder(request, game, out).run();
  out.commit();
  print_report(con.out, game, verdicts);
  return report_status(verdicts);
}

}  // namespace neo::rom

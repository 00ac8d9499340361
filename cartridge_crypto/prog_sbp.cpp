// SPDX-License-Identifier: MIT
#include "prog_sbp.hpp"

#include <gcrypt.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

namespace neo::crypto {
namespace {

// MAME 0.251 src/devices/bus/neogeo/sbp.cpp (BSD-3-Clause; copyright
// holders S. Smith, David Haywood, Fabio Priuli): three words of 0x4e71,
// stored little-endian into a region in P ROM byte order (MAME 0.251's
// dump shows 71 4e).
constexpr std::array<std::uint8_t, kSbpPatchSize> kSbpPatch{0x71, 0x4e, 0x71, 0x4e, 0x71, 0x4e};

// libgcrypt wants one version check before first use; neorom may have done it.
void init_gcrypt() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) return;
    gcry_check_version(nullptr);
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
  });
}

std::uint32_t crc_of(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0;
  while (size > 0) {  // zlib takes at most a uInt at a time
    const std::size_t n = std::min<std::size_t>(size, std::size_t{1} << 30);
    crc = static_cast<std::uint32_t>(::crc32(crc, data, static_cast<uInt>(n)));
    data += n;
    size -= n;
  }
  return crc;
}

// What flipping one bit of byte `at` in `length` bytes does to the CRC32:
// the single byte's CRC change, carried through the zero bytes after it.
std::uint32_t crc_change(std::size_t at, unsigned bit, std::size_t length) {
  const Bytef zero = 0, one = static_cast<Bytef>(1u << bit);
  const auto change = static_cast<uLong>(::crc32(0, &one, 1) ^ ::crc32(0, &zero, 1));
  return static_cast<std::uint32_t>(::crc32_combine(change, 0, static_cast<z_off_t>(length - at - 1)));
}

// The solutions of sum x_b * column_b = target over GF(2): one of them, and
// a basis of the patterns that change nothing.
CrcSolutions solve(const std::vector<std::uint32_t>& columns, std::uint32_t target) {
  std::array<std::uint32_t, 32> row{};   // reduced column with pivot bit p
  std::array<std::uint64_t, 32> mask{};  // the unknowns that sum to it
  CrcSolutions s;
  auto reduce = [&](std::uint32_t& v, std::uint64_t& m) {
    for (int p = 31; p >= 0; --p)
      if ((v >> p & 1u) && row[static_cast<std::size_t>(p)] != 0) {
        v ^= row[static_cast<std::size_t>(p)];
        m ^= mask[static_cast<std::size_t>(p)];
      }
  };
  for (std::size_t b = 0; b < columns.size(); ++b) {
    std::uint32_t v = columns[b];
    std::uint64_t m = std::uint64_t{1} << b;
    reduce(v, m);
    if (v == 0) {
      s.free.push_back(m);
    } else {
      const int p = 31 - __builtin_clz(v);
      row[static_cast<std::size_t>(p)] = v;
      mask[static_cast<std::size_t>(p)] = m;
    }
  }
  std::uint64_t m = 0;
  reduce(target, m);
  s.any = target == 0;
  s.particular = m;
  return s;
}

void check_offsets(std::size_t size, std::span<const std::size_t> offsets) {
  if (offsets.empty() || offsets.size() > 8)
    throw CryptoError("lost bytes: 1 to 8 offsets, not " + std::to_string(offsets.size()));
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    if (offsets[i] >= size)
      throw CryptoError("lost byte at " + detail::hex(offsets[i]) + " is past the ROM's " + detail::hex(size) +
                        " bytes");
    for (std::size_t j = 0; j < i; ++j)
      if (offsets[j] == offsets[i]) throw CryptoError("lost byte at " + detail::hex(offsets[i]) + " given twice");
  }
}

struct Sha1Handle {
  gcry_md_hd_t h = nullptr;
  Sha1Handle() = default;
  Sha1Handle(const Sha1Handle&) = delete;
  Sha1Handle& operator=(const Sha1Handle&) = delete;
  ~Sha1Handle() {
    if (h) gcry_md_close(h);
  }
};

void place(std::uint8_t* rom, std::span<const std::size_t> offsets, std::uint64_t bits) {
  for (std::size_t i = 0; i < offsets.size(); ++i) rom[offsets[i]] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> sbp_patch(std::span<const std::uint8_t> region) {
  if (region.size() < kSbpPatchOffset + kSbpPatchSize)
    throw CryptoError("sbp's patch needs at least " + detail::hex(kSbpPatchOffset + kSbpPatchSize) + " bytes, not " +
                      detail::hex(region.size()));
  std::vector<std::uint8_t> out(region.begin(), region.end());
  std::copy(kSbpPatch.begin(), kSbpPatch.end(), out.begin() + kSbpPatchOffset);
  return out;
}

std::uint64_t CrcSolutions::pattern(std::uint64_t n) const {
  std::uint64_t bits = particular;
  for (std::size_t k = 0; k < free.size(); ++k)
    if (n >> k & 1u) bits ^= free[k];
  return bits;
}

CrcSolutions crc_solutions(std::span<const std::uint8_t> rom, std::span<const std::size_t> offsets, std::uint32_t crc) {
  check_offsets(rom.size(), offsets);
  // Unknown bit 8i + j is bit j of the byte at offsets[i]; with them all
  // zero the CRC32 is known, each one set changes it by its column.
  std::vector<std::uint8_t> zeroed(rom.begin(), rom.end());
  place(zeroed.data(), offsets, 0);
  std::vector<std::uint32_t> columns;
  for (const std::size_t at : offsets)
    for (unsigned bit = 0; bit < 8; ++bit) columns.push_back(crc_change(at, bit, rom.size()));
  return solve(columns, crc ^ crc_of(zeroed.data(), zeroed.size()));
}

Recovered recover_lost_bytes(std::span<const std::uint8_t> rom, std::span<const std::size_t> offsets, std::uint32_t crc,
                             const Sha1Digest& sha1, unsigned threads, unsigned max_free_bits) {
  const CrcSolutions s = crc_solutions(rom, offsets, crc);
  std::vector<std::uint8_t> work(rom.begin(), rom.end());
  Recovered result;
  if (!s.any) return result;
  if (s.free.size() > max_free_bits)
    throw CryptoError("lost bytes: 2^" + std::to_string(s.free.size()) + " patterns give the CRC32, more than 2^" +
                      std::to_string(max_free_bits) + " to try");
  const std::uint64_t count = std::uint64_t{1} << s.free.size();
  result.candidates = count;

  // The SHA-1 state before the first block that holds a lost byte is the
  // same for every candidate: hash it once, copy it for each.
  init_gcrypt();
  const std::size_t start = *std::min_element(offsets.begin(), offsets.end()) / 64 * 64;
  Sha1Handle prefix;
  if (gcry_md_open(&prefix.h, GCRY_MD_SHA1, 0) != 0) throw std::bad_alloc();
  gcry_md_write(prefix.h, work.data(), start);

  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(std::min<std::uint64_t>(threads, count));
  std::atomic<bool> done{false};
  std::atomic<std::uint64_t> winner{0};
  std::atomic<bool> failed{false};
  auto search = [&](unsigned first) {
    std::vector<std::uint8_t> mine(work);
    for (std::uint64_t n = first; n < count && !done.load(std::memory_order_relaxed); n += threads) {
      const std::uint64_t bits = s.pattern(n);
      place(mine.data(), offsets, bits);
      Sha1Handle h;
      if (gcry_md_copy(&h.h, prefix.h) != 0) {
        failed = true;
        done = true;
        return;
      }
      gcry_md_write(h.h, mine.data() + start, mine.size() - start);
      if (std::memcmp(gcry_md_read(h.h, GCRY_MD_SHA1), sha1.data(), sha1.size()) == 0) {
        winner = bits;
        done = true;
        return;
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(search, t);
  search(0);
  for (auto& t : pool) t.join();
  if (failed) throw std::bad_alloc();
  if (done) {
    result.bytes = std::move(work);
    place(result.bytes.data(), offsets, winner);
  }
  return result;
}

Recovered sbp_unpatch(std::span<const std::uint8_t> patched, std::uint32_t crc, const Sha1Digest& sha1,
                      unsigned threads) {
  if (patched.size() < kSbpRomSize)
    throw CryptoError("sbp's P ROM takes " + detail::hex(kSbpRomSize) + " bytes, not " + detail::hex(patched.size()));
  std::array<std::size_t, kSbpPatchSize> offsets{};
  for (std::size_t i = 0; i < offsets.size(); ++i) offsets[i] = kSbpPatchOffset + i;
  return recover_lost_bytes(patched.first(kSbpRomSize), offsets, crc, sha1, threads);
}

}  // namespace neo::crypto

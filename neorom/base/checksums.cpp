// SPDX-License-Identifier: MIT
#include "base/checksums.hpp"

#include <gcrypt.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "characters.hpp"
#include "streams.hpp"

namespace neo::rom {
namespace {

// libgcrypt wants one version check before first use; no secure memory is
// needed for checksums of public data.
void init_gcrypt() {
  static const bool ready = [] {
    gcry_check_version(nullptr);
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    return true;
  }();
  (void)ready;
}

gcry_md_hd_t open_md(int algorithm) {
  init_gcrypt();
  gcry_md_hd_t handle = nullptr;
  if (gcry_md_open(&handle, algorithm, 0) != 0) throw std::bad_alloc();
  return handle;
}

gcry_md_hd_t open_sha1() { return open_md(GCRY_MD_SHA1); }

// libgcrypt gives the CRC32 as four bytes, most significant first.
std::uint32_t read_crc(gcry_md_hd_t handle) {
  const unsigned char* b = gcry_md_read(handle, GCRY_MD_CRC32);
  return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

// A handle of its own for each call: a thread_local one, closed as its
// thread ends, crashes in MinGW's builds.
struct CrcHandle {
  gcry_md_hd_t handle = open_md(GCRY_MD_CRC32);
  CrcHandle() = default;
  CrcHandle(const CrcHandle&) = delete;
  CrcHandle& operator=(const CrcHandle&) = delete;
  ~CrcHandle() { gcry_md_close(handle); }
};

}  // namespace

std::uint32_t crc32_of(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  // libgcrypt's CRC32 is several times faster than zlib's but always starts
  // afresh; zlib's crc32_combine carries the running CRC over it. A run
  // fits crc32_combine's length, a long (32 bits on Windows).
  constexpr std::size_t kCombinedRun = std::size_t{1} << 30;
  const CrcHandle crc_handle;
  while (size > 0) {
    const std::size_t n = std::min(size, kCombinedRun);
    gcry_md_reset(crc_handle.handle);
    gcry_md_write(crc_handle.handle, data, n);
    const std::uint32_t part = read_crc(crc_handle.handle);
    crc = crc == 0 ? part : static_cast<std::uint32_t>(crc32_combine(crc, part, static_cast<z_off_t>(n)));
    data += n;
    size -= n;
  }
  return crc;
}

namespace {

void read_sha1(gcry_md_hd_t handle, Sha1& sha1) {
  std::memcpy(sha1.data(), gcry_md_read(handle, GCRY_MD_SHA1), sha1.size());
}

// Below this a second thread costs more than it saves.
constexpr std::size_t kSecondThreadFrom = std::size_t{1} << 20;

}  // namespace

Hasher::Hasher() : sha_(open_sha1()) {
  // The same handle takes the CRC32 too, in one write.
  if (gcry_md_enable(static_cast<gcry_md_hd_t>(sha_), GCRY_MD_CRC32) != 0) {
    gcry_md_close(static_cast<gcry_md_hd_t>(sha_));
    throw std::bad_alloc();
  }
}

Hasher::~Hasher() { gcry_md_close(static_cast<gcry_md_hd_t>(sha_)); }

void Hasher::update(const std::uint8_t* data, std::size_t size) {
  size_ += size;
  gcry_md_write(static_cast<gcry_md_hd_t>(sha_), data, size);
}

Digest Hasher::finish() {
  Digest digest;
  digest.size = size_;
  digest.crc = read_crc(static_cast<gcry_md_hd_t>(sha_));
  read_sha1(static_cast<gcry_md_hd_t>(sha_), digest.sha1);
  return digest;
}

Digest digest_of(const std::uint8_t* data, std::size_t size, const PieceSink& each) {
  const std::unique_ptr<gcry_md_handle, void (*)(gcry_md_hd_t)> sha(open_sha1(), gcry_md_close);
  Digest digest;
  digest.size = size;
  std::jthread crc_lane;  // declared after `digest`: joined before it goes
  if (size >= kSecondThreadFrom) {
    try {
      crc_lane = std::jthread([&digest, data, size] { digest.crc = crc32_of(data, size); });
    } catch (const std::system_error&) {
      // No thread to be had: this one does all three passes.
    }
  }
  const bool crc_here = !crc_lane.joinable();
  std::uint32_t crc = 0;
  for (std::size_t at = 0; at < size;) {
    const std::size_t n = std::min(kStep, size - at);
    if (each) each(data + at, n);
    gcry_md_write(sha.get(), data + at, n);
    if (crc_here) crc = crc32_of(data + at, n, crc);
    at += n;
  }
  if (crc_here)
    digest.crc = crc;
  else
    crc_lane.join();
  read_sha1(sha.get(), digest.sha1);
  return digest;
}

std::string crc_text(std::uint32_t crc) {
  char text[9];
  std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc));
  return text;
}

std::string sha1_text(const Sha1& sha1) {
  std::string text;
  for (std::uint8_t b : sha1) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", b);
    text += pair;
  }
  return text;
}

std::optional<std::uint32_t> parse_crc(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    const int v = hex_digit_value(c);
    if (v < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(v);
  }
  return value;
}

std::optional<Sha1> parse_sha1(std::string_view text) {
  if (text.size() != 40) return std::nullopt;
  Sha1 sha{};
  for (std::size_t i = 0; i < sha.size(); ++i) {
    const int hi = hex_digit_value(text[2 * i]);
    const int lo = hex_digit_value(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    sha[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return sha;
}

}  // namespace neo::rom

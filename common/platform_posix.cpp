// SPDX-License-Identifier: MIT
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>

#include <cstdint>
#include <cstdlib>

#include "platform.hpp"

namespace neo::platform {

void ready_process() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // open() takes the lowest free number, so each closed one is refilled in turn.
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
}

bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

bool is_directory(std::FILE* stream) {
  struct stat st {};
  return fstat(fileno(stream), &st) == 0 && S_ISDIR(st.st_mode);
}

bool same_file(std::FILE* stream, const char* path) {
  struct stat open_st {};
  struct stat path_st {};
  if (fstat(fileno(stream), &open_st) != 0 || stat(path, &path_st) != 0) return false;
  return open_st.st_dev == path_st.st_dev && open_st.st_ino == path_st.st_ino;
}

std::uint64_t process_id() { return static_cast<std::uint64_t>(getpid()); }

bool seek(std::FILE* stream, std::uint64_t offset) {
  static_assert(sizeof(off_t) >= 8, "64-bit file offsets are needed");
  return fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool read_at(std::FILE* stream, std::uint64_t offset, void* to, std::size_t size) {
  auto* at = static_cast<unsigned char*>(to);
  while (size > 0) {
    const ssize_t n = pread(fileno(stream), at, std::min<std::size_t>(size, std::size_t{1} << 30),
                            static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    offset += static_cast<std::uint64_t>(n);
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::uint64_t> measure(std::FILE* stream) {
  if (fseeko(stream, 0, SEEK_END) != 0) return std::nullopt;
  const off_t end = ftello(stream);
  if (end < 0 || fseeko(stream, 0, SEEK_SET) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(end);
}

std::uint64_t copy_range(std::FILE* in, std::uint64_t offset, std::FILE* out, std::uint64_t length) {
#if defined(__linux__)
  struct stat in_st {};
  struct stat out_st {};
  if (fstat(fileno(in), &in_st) != 0 || fstat(fileno(out), &out_st) != 0 || !S_ISREG(in_st.st_mode) ||
      !S_ISREG(out_st.st_mode))
    return 0;
  auto from = static_cast<off_t>(offset);
  std::uint64_t copied = 0;
  while (copied < length) {
    const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(length - copied, std::uint64_t{1} << 30));
    const ssize_t n = copy_file_range(fileno(in), &from, fileno(out), nullptr, step, 0);
    if (n <= 0) break;  // the end, or a host or file system that cannot: plain I/O goes on
    copied += static_cast<std::uint64_t>(n);
  }
  // The stream takes up after the bytes the kernel wrote (it holds no
  // buffered bytes, so its next write lands there in any case).
  if (copied > 0) fseeko(out, 0, SEEK_END);
  return copied;
#else
  (void)in, (void)offset, (void)out, (void)length;
  return 0;
#endif
}

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kPageAligned = std::size_t{64} << 10;
}

ZeroedBuffer::ZeroedBuffer(std::size_t size) : size_(size) {
  if (size >= kHugePage) {
    // Over-map by one huge page so the block can start on a huge-page boundary.
    mapped_ = size + kHugePage;
    void* p = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    mapping_ = p;
    auto start = (reinterpret_cast<std::uintptr_t>(p) + kHugePage - 1) & ~(kHugePage - 1);
    data_ = reinterpret_cast<unsigned char*>(start);
#ifdef MADV_HUGEPAGE
    madvise(data_, size, MADV_HUGEPAGE);  // a hint; ignored where unsupported
#endif
    return;
  }
  if (size >= kPageAligned) {
    // Whole pages: the kernel copies to and from page-aligned blocks fastest.
    mapped_ = size;
    void* p = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    mapping_ = p;
    data_ = static_cast<unsigned char*>(p);
    return;
  }
  data_ = static_cast<unsigned char*>(std::calloc(size == 0 ? 1 : size, 1));
}

ZeroedBuffer::~ZeroedBuffer() {
  if (mapping_ != nullptr)
    munmap(mapping_, mapped_);
  else
    std::free(data_);
}

}  // namespace neo::platform

namespace neo::platform {

bool random_bytes(void* to, std::size_t size) {
  auto* at = static_cast<unsigned char*>(to);
  // getentropy gives at most 256 bytes a call.
  while (size > 0) {
    const std::size_t step = std::min<std::size_t>(size, 256);
    if (getentropy(at, step) != 0) return false;
    at += step;
    size -= step;
  }
  return true;
}

std::FILE* create_new_file(const char* path) {
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0  // O_EXCL alone already refuses a final link
#endif
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    const int saved = errno;
    close(fd);
    unlink(path);
    errno = saved;
  }
  return file;
}

bool create_new_folder(const char* path) { return mkdir(path, 0700) == 0; }

bool remove_in_handler(const char* path, bool folder) noexcept {
  return (folder ? rmdir(path) : unlink(path)) == 0;
}

namespace {

std::atomic<void (*)() noexcept> signal_cleanup{nullptr};
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void on_ending_signal(int signal_number) {
  const int saved = errno;
  if (auto* cleanup = signal_cleanup.load()) cleanup();
  // SA_RESETHAND put back the default action, and the signal stays blocked
  // until the handler returns: then it ends the process with its own status.
  raise(signal_number);
  errno = saved;
}

}  // namespace

void clean_up_on_signals(void (*cleanup)() noexcept) {
  signal_cleanup = cleanup;
  static const bool installed = [] {
    for (const int signal_number : kEndingSignals) {
      struct sigaction old {};
      if (sigaction(signal_number, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = on_ending_signal;
      sigemptyset(&action.sa_mask);
      // One cleanup at a time, and the signal itself held until it is done.
      for (const int other : kEndingSignals) sigaddset(&action.sa_mask, other);
      action.sa_flags = SA_RESETHAND;
      sigaction(signal_number, &action, nullptr);
    }
    return true;
  }();
  (void)installed;
}

}  // namespace neo::platform

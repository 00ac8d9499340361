// SPDX-License-Identifier: MIT
// rand_s, the C library's door to the system's random source.
#define _CRT_RAND_S
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform.hpp"

namespace neo::platform {

void ready_process() {
  // There are no SIGPIPE or SIGXFSZ here: a failed write is already an error.
  // A stream started without a handle has no descriptor number.
  if (_fileno(stdin) < 0) std::freopen("NUL", "r", stdin);
  if (_fileno(stdout) < 0) std::freopen("NUL", "w", stdout);
  if (_fileno(stderr) < 0) std::freopen("NUL", "w", stderr);
  // Names are UTF-8 in this process (its manifest): a console shows them so.
  SetConsoleOutputCP(CP_UTF8);
}

bool is_terminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

bool is_directory(std::FILE* stream) {
  struct _stat64 st {};
  return _fstat64(_fileno(stream), &st) == 0 && (st.st_mode & _S_IFDIR) != 0;
}

namespace {

bool identity(HANDLE h, BY_HANDLE_FILE_INFORMATION& info) {
  return h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info) != 0;
}

}  // namespace

bool same_file(std::FILE* stream, const char* path) {
  BY_HANDLE_FILE_INFORMATION open_info{};
  BY_HANDLE_FILE_INFORMATION path_info{};
  auto open_handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  if (!identity(open_handle, open_info)) return false;
  HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = identity(h, path_info);
  CloseHandle(h);
  return ok && open_info.dwVolumeSerialNumber == path_info.dwVolumeSerialNumber &&
         open_info.nFileIndexHigh == path_info.nFileIndexHigh &&
         open_info.nFileIndexLow == path_info.nFileIndexLow;
}

std::uint64_t process_id() { return static_cast<std::uint64_t>(_getpid()); }

bool seek(std::FILE* stream, std::uint64_t offset) {
  return _fseeki64(stream, static_cast<__int64>(offset), SEEK_SET) == 0;
}

bool read_at(std::FILE* stream, std::uint64_t offset, void* to, std::size_t size) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  auto* at = static_cast<unsigned char*>(to);
  while (size > 0) {
    // The offset in the OVERLAPPED makes the read positional on any handle.
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const auto want = static_cast<DWORD>(size < (std::size_t{1} << 30) ? size : std::size_t{1} << 30);
    if (!ReadFile(handle, at, want, &got, &where) || got == 0) return false;
    at += got;
    offset += got;
    size -= got;
  }
  return true;
}

std::optional<std::uint64_t> measure(std::FILE* stream) {
  // A pipe or console cannot be measured, whatever the C library says of a seek on it.
  if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)))) != FILE_TYPE_DISK)
    return std::nullopt;
  if (_fseeki64(stream, 0, SEEK_END) != 0) return std::nullopt;
  const __int64 end = _ftelli64(stream);
  if (end < 0 || _fseeki64(stream, 0, SEEK_SET) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(end);
}

std::uint64_t copy_range(std::FILE*, std::uint64_t, std::FILE*, std::uint64_t) { return 0; }

ZeroedBuffer::ZeroedBuffer(std::size_t size) : size_(size) {
  data_ = static_cast<unsigned char*>(std::calloc(size == 0 ? 1 : size, 1));
}

ZeroedBuffer::~ZeroedBuffer() { std::free(data_); }

}  // namespace neo::platform

namespace neo::platform {

bool random_bytes(void* to, std::size_t size) {
  auto* at = static_cast<unsigned char*>(to);
  while (size > 0) {
    unsigned int word = 0;
    if (rand_s(&word) != 0) return false;
    const std::size_t step = size < sizeof word ? size : sizeof word;
    std::memcpy(at, &word, step);
    at += step;
    size -= step;
  }
  return true;
}

namespace {

// errno for the few reasons a caller tells apart or words.
void set_errno_from(DWORD error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: errno = EEXIST; break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
    case ERROR_ACCESS_DENIED: errno = EACCES; break;
    case ERROR_FILENAME_EXCED_RANGE: errno = ENAMETOOLONG; break;
    case ERROR_DISK_FULL: errno = ENOSPC; break;
    default: errno = EIO; break;
  }
}

}  // namespace

std::FILE* create_new_file(const char* path) {
  // CREATE_NEW fails on any name taken, a link included, which it does not
  // follow. Shared for deletion so that a console handler can remove it.
  HANDLE h = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    set_errno_from(GetLastError());
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
  std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "wb");
  if (file == nullptr) {
    if (fd < 0)
      CloseHandle(h);
    else
      _close(fd);
    DeleteFileA(path);
    errno = ENOMEM;
  }
  return file;
}

bool create_new_folder(const char* path) {
  if (CreateDirectoryA(path, nullptr)) return true;
  set_errno_from(GetLastError());
  return false;
}

bool remove_in_handler(const char* path, bool folder) noexcept {
  return (folder ? RemoveDirectoryA(path) : DeleteFileA(path)) != 0;
}

namespace {

std::atomic<void (*)() noexcept> console_cleanup{nullptr};

BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      if (auto* cleanup = console_cleanup.load()) cleanup();
      break;
    default: break;
  }
  // Not handled: the next handler, at last the default one, ends the process.
  return FALSE;
}

}  // namespace

void clean_up_on_signals(void (*cleanup)() noexcept) {
  console_cleanup = cleanup;
  static const bool installed = SetConsoleCtrlHandler(on_console_event, TRUE) != 0;
  (void)installed;
}

}  // namespace neo::platform

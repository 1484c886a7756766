// The data folder's files on Windows: the promises of file_store.hpp kept with the Windows file
// API, since the C library's narrow calls take paths in the ANSI code page, not UTF-8. The folder
// lock is a byte-range lock (LockFileEx) on a hidden file ".lock" in the folder: Windows cannot
// lock a folder itself.
#include <io.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "platform/file_store.hpp"

namespace {

// The UTF-8 path as Windows takes it; empty when it is not valid UTF-8 (no such file can exist).
std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                    static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                      out.data(), n);
  return out;
}

// Closes the handle when it goes out of scope.
struct Handle {
  HANDLE h;
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  bool close() {
    const bool ok = CloseHandle(h) != 0;
    h = INVALID_HANDLE_VALUE;
    return ok;
  }
};

bool write_all(HANDLE h, std::string_view content) {
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD n = 0;
    if (!WriteFile(h, p, chunk, &n, nullptr) || n == 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

// A name for a temporary file that no other save, of this process or another, uses at once.
std::wstring temporary_name(const std::wstring& path, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  const auto clock =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  wchar_t suffix[96];
  // Fixed-width fields: the name is as long on every save.
  std::swprintf(suffix, sizeof suffix / sizeof suffix[0], L".tmp-%08lx-%08x-%08llx-%02x",
                static_cast<unsigned long>(GetCurrentProcessId()), counter.fetch_add(1),
                clock & 0xFFFFFFFFull, attempt);
  return path + suffix;
}

// The attributes a replacement takes over from the file it replaces (a read-only or hidden
// file stays so).
constexpr DWORD KEPT_ATTRIBUTES = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

void delete_file(const std::wstring& path) {
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);  // a read-only file cannot be deleted
  DeleteFileW(path.c_str());
}

// Temporary files of `name` that a save killed part-way left behind. Called with the folder's lock
// held, when no other save can be under way.
void remove_stale_temporaries(const std::string& dir, const std::string& name) {
  const std::wstring folder = wide(join_path(dir, ""));  // with its separator at the end
  const std::wstring wname = wide(name);
  if (folder.empty() || wname.empty()) return;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + wname + L".tmp-*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) delete_file(folder + found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

std::string join_path(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/' || dir.back() == '\\') return dir + name;
  return dir + "/" + name;
}

PathKind path_kind(const std::string& path) {
  const std::wstring wpath = wide(path);
  if (wpath.empty()) return PathKind::missing;  // not UTF-8: no such name can be there
  // Opened for its attributes alone (a folder too, with backup semantics), so that a link is
  // followed to what it names.
  Handle h{CreateFileW(wpath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
  BY_HANDLE_FILE_INFORMATION info{};
  if (h.h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h.h, &info)) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::missing
                                                                          : PathKind::other;
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::folder;
  return GetFileType(h.h) == FILE_TYPE_DISK ? PathKind::file : PathKind::other;
}

std::optional<std::string> read_whole_file(const std::string& path) {
  const std::wstring wpath = wide(path);
  if (wpath.empty()) return std::nullopt;
  // Others may read, replace or delete the file meanwhile: a replaced file is read whole as it was.
  Handle file{CreateFileW(wpath.c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (file.h == INVALID_HANDLE_VALUE) return std::nullopt;
  // Only a file on a disk: a pipe or a device where a data file should be reads as absent.
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file.h) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::nullopt;
  }
  std::string content;
  const unsigned long long size =
      (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > 0 && size < (1ull << 31)) content.reserve(static_cast<std::size_t>(size));
  char buf[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file.h, buf, sizeof buf, &n, nullptr)) return std::nullopt;
    if (n == 0) break;
    content.append(buf, n);
  }
  return content;
}

bool write_file_atomic(const std::string& path, std::string_view content) {
  const std::wstring wpath = wide(path);
  if (wpath.empty()) return false;
  const DWORD old = GetFileAttributesW(wpath.c_str());
  const bool replacing = old != INVALID_FILE_ATTRIBUTES && !(old & FILE_ATTRIBUTE_DIRECTORY);

  // CREATE_NEW fails on any name that is there, a link included: the file is ours alone.
  std::wstring tmp;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; attempt < 16 && h == INVALID_HANDLE_VALUE; ++attempt) {
    tmp = temporary_name(wpath, attempt);
    h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                    nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (h == INVALID_HANDLE_VALUE) return false;
  Handle file{h};
  bool ok = write_all(file.h, content);
  if (ok && !FlushFileBuffers(file.h)) ok = false;
  if (!file.close()) ok = false;
  if (ok && replacing && (old & KEPT_ATTRIBUTES) &&
      !SetFileAttributesW(tmp.c_str(), old & KEPT_ATTRIBUTES)) {
    ok = false;
  }
  // The folder decides, not the file: a read-only file is replaced like any other (Windows
  // refuses to replace it while it is marked so).
  const bool unmarked = ok && replacing && (old & FILE_ATTRIBUTE_READONLY) &&
                        SetFileAttributesW(wpath.c_str(), old & ~FILE_ATTRIBUTE_READONLY);
  // Replaces the old file in one step, and returns once the rename is on the disk.
  if (ok && !MoveFileExW(tmp.c_str(), wpath.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    if (unmarked) SetFileAttributesW(wpath.c_str(), old);
  }
  if (!ok) delete_file(tmp);
  return ok;
}

bool set_file_aside(const std::string& path, std::int64_t unix_time) {
  const std::wstring wpath = wide(path);
  if (wpath.empty()) return false;
  const std::time_t t = static_cast<std::time_t>(unix_time);
  std::tm utc{};
  char stamp[32] = "unknown-time";
  if (gmtime_s(&utc, &t) == 0) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = path + ".damaged-" + stamp;
  for (int n = 1; n < 100; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    // Without MOVEFILE_REPLACE_EXISTING a name that is taken is never replaced, so an earlier
    // damaged file is never lost.
    if (MoveFileExW(wpath.c_str(), wide(aside).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

FolderLock::FolderLock(const std::string& dir, double wait_seconds) {
  const std::wstring lock_path = wide(join_path(dir, ".lock"));
  if (lock_path.empty()) return;
  constexpr DWORD SHARE = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE h = CreateFileW(lock_path.c_str(), GENERIC_READ | GENERIC_WRITE, SHARE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  // A folder the player may only read: its lock file, if there is one, still locks.
  if (h == INVALID_HANDLE_VALUE) {
    h = CreateFileW(lock_path.c_str(), GENERIC_READ, SHARE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (h == INVALID_HANDLE_VALUE) return;
  // Kept as a C library descriptor, as on other systems; closing it closes the handle.
  fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(h), 0);
  if (fd_ < 0) {
    CloseHandle(h);
    return;
  }
  const auto give_up = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(wait_seconds));
  for (;;) {
    OVERLAPPED whole_file{};
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                   &whole_file)) {
      held_ = true;
      return;
    }
    if (GetLastError() != ERROR_LOCK_VIOLATION) return;  // this folder cannot be locked
    if (std::chrono::steady_clock::now() >= give_up) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) _close(fd_);  // closing the handle releases the lock
}

bool update_file_in_folder(const std::string& dir, const std::string& name,
                           const DataFileUpdate& update, std::int64_t unix_time) {
  const FolderLock lock(dir);
  if (lock.held()) remove_stale_temporaries(dir, name);
  const std::string path = join_path(dir, name);
  const std::optional<DataFileWrite> out = update(read_whole_file(path));
  if (!out) return false;
  if (out->set_aside_current) set_file_aside(path, unix_time);
  return write_file_atomic(path, out->content);
}

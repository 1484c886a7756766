// The data folder's files on Windows: the same promises as file_store.cpp, kept with the Windows
// file API, since the C library's narrow calls take paths in the ANSI code page, not UTF-8.
#include <windows.h>

#include <string>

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

}  // namespace

std::string join_path(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/' || dir.back() == '\\') return dir + name;
  return dir + "/" + name;
}

std::optional<std::string> read_whole_file(const std::string& path) {
  const std::wstring wpath = wide(path);
  if (wpath.empty()) return std::nullopt;
  // Others may read, replace or delete the file meanwhile: a replaced file is read whole as it was.
  Handle file{CreateFileW(wpath.c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (file.h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file.h) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::nullopt;
  }
  std::string content;
  char buf[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file.h, buf, sizeof buf, &n, nullptr)) return std::nullopt;
    if (n == 0) break;
    content.append(buf, n);
  }
  return content;
}

bool write_file_atomic(const std::string& path, const std::string& content) {
  const std::wstring wpath = wide(path);
  if (wpath.empty()) return false;
  const std::wstring wtmp = wpath + L".tmp";
  Handle file{CreateFileW(wtmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (file.h == INVALID_HANDLE_VALUE) return false;
  const char* p = content.data();
  std::size_t left = content.size();
  bool ok = true;
  while (ok && left > 0) {
    const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD n = 0;
    ok = WriteFile(file.h, p, chunk, &n, nullptr) && n > 0;
    p += n;
    left -= n;
  }
  if (ok && !FlushFileBuffers(file.h)) ok = false;
  if (!file.close()) ok = false;
  // Replaces the old file in one step, and returns once the rename is on the disk.
  if (ok && !MoveFileExW(wtmp.c_str(), wpath.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
  }
  if (!ok) DeleteFileW(wtmp.c_str());
  return ok;
}

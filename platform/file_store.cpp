#include "platform/file_store.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <thread>

namespace {

// A size limit on files (ulimit -f) must make a save fail like a full disk, not end the game:
// without this, the write past the limit raises SIGXFSZ, whose default is to kill the process.
// Set before every save (a cheap call; saves are rare), whatever a library did in between.
void ignore_file_size_signal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool write_all(int fd, std::string_view content) {
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// A name for a temporary file that no other save, of this process or another, uses at once.
std::string temporary_name(const std::string& path, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  const auto clock =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  char suffix[96];
  // Fixed-width fields: the name is as long on every save.
  std::snprintf(suffix, sizeof suffix, ".tmp-%08lx-%08x-%08llx-%02x", static_cast<long>(::getpid()),
                counter.fetch_add(1), clock & 0xFFFFFFFFull, attempt);
  return path + suffix;
}

// Temporary files of `name` that a save killed part-way left behind. Called with the folder's lock
// held, when no other save can be under way.
void remove_stale_temporaries(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  const std::string prefix = name + ".tmp-";
  while (const dirent* e = ::readdir(d)) {
    if (std::string_view(e->d_name).starts_with(prefix)) {
      const std::string path = join_path(dir, e->d_name);
      struct stat st {};
      if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path.c_str());
    }
  }
  ::closedir(d);
}

}  // namespace

std::string join_path(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool write_file_atomic(const std::string& path, std::string_view content) {
  ignore_file_size_signal();
  // The mode of the file replaced; a new file gets the usual mode for the player's files (0666
  // less the umask, applied by open).
  struct stat old {};
  const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  std::string tmp;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = temporary_name(path, attempt);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = write_all(fd, content);
  if (ok && replacing && ::fchmod(fd, old.st_mode & 07777) != 0) ok = false;
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

bool set_file_aside(const std::string& path, std::int64_t unix_time) {
  const std::time_t t = static_cast<std::time_t>(unix_time);
  std::tm utc{};
  char stamp[32] = "unknown-time";
  if (::gmtime_r(&t, &utc)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = path + ".damaged-" + stamp;
  for (int n = 1; n < 100; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    // link() never replaces an existing name, so an earlier damaged file is never lost; the
    // unlink then finishes the rename.
    if (::link(path.c_str(), aside.c_str()) == 0) {
      ::unlink(path.c_str());
      return true;
    }
    if (errno == EEXIST) continue;
    // Folders that cannot hold hard links: a plain rename to a name that is free now.
    struct stat st {};
    if (::lstat(aside.c_str(), &st) == 0) continue;
    return std::rename(path.c_str(), aside.c_str()) == 0;
  }
  return false;
}

FolderLock::FolderLock(const std::string& dir, double wait_seconds) {
  fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  const auto give_up = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(wait_seconds));
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return;  // this folder cannot be locked
    if (std::chrono::steady_clock::now() >= give_up) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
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

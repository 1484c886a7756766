// Real file-system faults for the reliability tests: a tmpfs mounted for one test (read-only or
// of a few kilobytes, for root where mounting is allowed), and a cap on the bytes this process
// may write to any file (RLIMIT_FSIZE), which makes a write fail at exactly the byte chosen.
#pragma once

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace vc_reliability_test {

inline bool is_root() {
  return ::geteuid() == 0;
}

// A tmpfs on `path` (made if missing), unmounted at the end. `ok()` is false where this process
// may not mount one.
class TmpfsMount {
 public:
  TmpfsMount(const std::string& path, const std::string& options) : path_(path), options_(options) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    ok_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~TmpfsMount() {
    if (ok_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  bool ok() const { return ok_; }
  bool set_read_only(bool read_only) {
    const unsigned long flags = MS_REMOUNT | (read_only ? MS_RDONLY : 0);
    return ok_ && ::mount("tmpfs", path_.c_str(), "tmpfs", flags, options_.c_str()) == 0;
  }

 private:
  std::string path_, options_;
  bool ok_ = false;
};

// While it lives, no write of this process makes a file longer than `bytes`: the write that
// would cross the cap writes up to it, the next one fails (EFBIG; the signal is ignored).
class FileSizeCap {
 public:
  explicit FileSizeCap(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit cap = old_;
    cap.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &cap) == 0;
  }
  ~FileSizeCap() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }
  FileSizeCap(const FileSizeCap&) = delete;
  FileSizeCap& operator=(const FileSizeCap&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  sighandler_t old_handler_ = SIG_DFL;
  bool ok_ = false;
};

}  // namespace vc_reliability_test

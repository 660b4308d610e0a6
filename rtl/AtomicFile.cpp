#include "rtl/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "rtl/Exception.h"

namespace vz {
namespace {

[[noreturn]] void FailToCreate(const std::string& shown) {
  throw EFCreateError("Cannot create file \"" + shown + "\". " + std::strerror(errno));
}

// What the temporary files of `fileName` are called: ".<name>." plus eight hex digits plus
// ".tmp". The name is cut so that the whole stays within the file system's name limit.
constexpr size_t kTempExtra = 14;  // ".", ".%08x", ".tmp"

std::string TempPrefix(const std::string& fileName) {
  constexpr size_t kMaxName = NAME_MAX - kTempExtra;
  return "." + fileName.substr(0, kMaxName) + ".";
}

bool IsTempName(const std::string& entry, const std::string& prefix) {
  if (entry.size() != prefix.size() + kTempExtra - 2 ||
      entry.compare(0, prefix.size(), prefix) != 0)
    return false;
  const std::string rest = entry.substr(prefix.size());
  return rest.compare(8, 4, ".tmp") == 0 && rest.find_first_not_of("0123456789abcdef") == 8;
}

// True while `path` still names the file open as `fd`.
bool StillNamed(int fd, const std::string& path) {
  struct stat open, named;
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// A save holds an exclusive lock on its temporary file until the rename, so a temporary file
// that can be locked belongs to no save still running: a save killed before its rename left
// it. The lock is tried without waiting: whoever holds it is either writing the file or
// about to remove it.
bool LockExclusively(int fd) {
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Removes the temporary file at `path` when no save holds it. One that cannot be opened or
// locked (another user's, a file system without locks) is left alone: it may be live.
void RemoveIfStale(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && LockExclusively(fd) &&
      StillNamed(fd, path))
    ::unlink(path.c_str());
  ::close(fd);
}

// A save killed before its rename leaves its temporary file behind; the next save of the
// same file removes them, so they do not pile up next to the table. At most a bounded
// number of folder entries is looked at.
void RemoveStaleTempFiles(const std::filesystem::path& target) {
  const std::string prefix = TempPrefix(target.filename().string());
  std::error_code error;
  const std::filesystem::path parent = target.parent_path().empty() ? "." : target.parent_path();
  std::filesystem::directory_iterator it(parent, error);
  for (int seen = 0; !error && it != std::filesystem::directory_iterator() && seen < 100000;
       it.increment(error), ++seen) {
    if (IsTempName(it->path().filename().string(), prefix)) RemoveIfStale(it->path().string());
  }
}

// The file that really gets replaced: a symbolic link's target (followed as far as the
// system follows links), so the link stays a link. A chain that goes on beyond that is a
// loop, refused as opening refuses it; replacing it would turn a link into a file.
std::string ResolveLinks(const std::string& path) {
  constexpr int kMaxHops = 40;  // the kernel's own limit
  std::filesystem::path p(path);
  std::error_code error;
  for (int hops = 0; std::filesystem::is_symlink(p, error); ++hops) {
    if (hops == kMaxHops) {
      errno = ELOOP;
      FailToCreate(path);
    }
    const std::filesystem::path to = std::filesystem::read_symlink(p, error);
    if (error) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p.string();
}

// The temporary file: created next to the target (a rename is atomic only within one
// file system), removed again unless Commit() renamed it. Errors name `shown`, the path
// the caller gave.
class TempFile {
 public:
  // Created with mode 0666 so that the process's umask applies, as to any new file.
  TempFile(const std::string& target, const std::string& shown) : target_(target), shown_(shown) {
    const std::filesystem::path p(target);
    RemoveStaleTempFiles(p);
    const std::string prefix = TempPrefix(p.filename().string());
    std::random_device random;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, "%08x.tmp", unsigned(random()));
      path_ = (p.parent_path() / (prefix + suffix)).string();
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0 && !HoldAsOwn()) {
        ::close(fd_);
        fd_ = -1;
        errno = EEXIST;
      }
      if (fd_ < 0) {
        path_.clear();  // nothing of ours to remove
        if (errno != EEXIST) break;
      }
    }
    if (fd_ < 0) Fail();
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !path_.empty()) ::unlink(path_.c_str());
  }

  // A replaced file keeps its permissions. One that may not be written is refused, as the
  // file itself would refuse the write: the rename would otherwise bypass its protection.
  // A file without any write permission counts as such even for a superuser.
  void TakeModeOfTarget() {
    struct stat info;
    if (::stat(target_.c_str(), &info) != 0) return;
    if ((info.st_mode & 0222) == 0 || ::access(target_.c_str(), W_OK) != 0) {
      errno = EACCES;
      Fail();
    }
    if (::fchmod(fd_, info.st_mode & 07777) != 0) Fail();
  }

  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) errno = EIO;
      if (n <= 0) Fail();
      bytes.remove_prefix(size_t(n));
    }
  }

  void Commit() {
    if (::fsync(fd_) != 0) Fail();
    // Renamed before it is closed: the close gives up the lock, and an unlocked temporary
    // file is another save's to remove.
    if (::rename(path_.c_str(), target_.c_str()) != 0) Fail();
    committed_ = true;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail();
    SyncFolder();
  }

 private:
  // Another save's clean-up may have opened the new file before it was locked: that save
  // then holds the lock and removes the file, and the name is given up. A file system
  // without locks leaves the file unguarded, which its clean-up then never removes.
  bool HoldAsOwn() const {
    if (!LockExclusively(fd_)) return errno != EWOULDBLOCK;
    return StillNamed(fd_, path_);
  }

  // Makes the rename itself durable. The file already holds the new content, so a folder
  // that cannot be synced is reported but nothing is undone.
  void SyncFolder() {
    const std::filesystem::path parent = std::filesystem::path(target_).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail();
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: no sync for folders here
    const int error = errno;
    ::close(fd);
    errno = error;
    if (!synced) Fail();
  }

  [[noreturn]] void Fail() const { FailToCreate(shown_); }

  std::string target_;
  std::string shown_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace

void ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  TempFile temp(ResolveLinks(path), path);
  temp.TakeModeOfTarget();
  temp.Write(bytes);
  temp.Commit();
}

}  // namespace vz

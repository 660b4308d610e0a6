#include "rtl/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "rtl/Exception.h"

namespace vz {
namespace {

// The temporary file: created next to the target (a rename is atomic only within one
// file system), removed again unless Commit() renamed it.
class TempFile {
 public:
  // Created with mode 0666 so that the process's umask applies, as to any new file.
  explicit TempFile(const std::string& target) : target_(target) {
    const std::filesystem::path p(target);
    std::random_device random;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, ".%08x.tmp", unsigned(random()));
      std::string name = ".";
      name += p.filename().string();
      name += suffix;
      path_ = (p.parent_path() / name).string();
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) Fail();
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
  }

  // A replaced file keeps its permissions.
  void TakeModeOfTarget() {
    struct stat info;
    if (::stat(target_.c_str(), &info) == 0 && ::fchmod(fd_, info.st_mode & 07777) != 0) Fail();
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
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail();
    if (::rename(path_.c_str(), target_.c_str()) != 0) Fail();
    committed_ = true;
    SyncFolder();
  }

 private:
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

  [[noreturn]] void Fail() const {
    throw EFCreateError("Cannot create file \"" + target_ + "\". " + std::strerror(errno));
  }

  std::string target_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace

void ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  TempFile temp(path);
  temp.TakeModeOfTarget();
  temp.Write(bytes);
  temp.Commit();
}

}  // namespace vz

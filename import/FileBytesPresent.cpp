#include "import/FileBytesPresent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vz {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

// Walks the data extents; each step ends past the one before, so the walk ends at the size.
std::optional<uint64_t> FileBytesPresent(const std::string& path) {
  const FileDescriptor file(path);
  struct stat info {};
  if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0) return std::nullopt;
  const off_t size = std::max<off_t>(info.st_size, 0);
  uint64_t present = 0;
  for (off_t at = 0; at < size;) {
    const off_t data = ::lseek(file.Get(), at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;               // only a hole is left
    if (data < 0) return present + uint64_t(size - at);  // holes are not reported here
    const off_t hole = ::lseek(file.Get(), data, SEEK_HOLE);
    const off_t end = hole > data ? std::min(hole, size) : size;
    present += uint64_t(end - std::min(data, end));
    at = end;
  }
  return present;
}

}  // namespace vz

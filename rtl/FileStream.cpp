// TFileStream over a POSIX file descriptor.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "rtl/Exception.h"
#include "rtl/Stream.h"

namespace vz {
namespace {

// Reads errno at the moment of the call, so it must run before anything else that may change
// errno.
std::string Reason() {
  return std::strerror(errno);
}

// fmCreate counts only when all its bits are set; otherwise the low two bits choose the access,
// and any value other than fmOpenWrite or fmOpenReadWrite opens read-only.
int OpenFlags(unsigned mode) {
  if ((mode & fmCreate) == fmCreate) return O_RDWR | O_CREAT | O_TRUNC;
  switch (mode & 0x3) {
    case fmOpenWrite:
      return O_WRONLY;
    case fmOpenReadWrite:
      return O_RDWR;
    default:
      return O_RDONLY;
  }
}

}  // namespace

TFileStream::TFileStream(const std::string& path, unsigned mode) : fileName_(path) {
  // An open interrupted by a signal is retried rather than reported as a failure.
  do {
    fd_ = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    if ((mode & fmCreate) == fmCreate) {
      throw EFCreateError("Cannot create file \"" + path + "\". " + Reason());
    }
    throw EFOpenError("Cannot open file \"" + path + "\". " + Reason());
  }
  struct stat info;
  // Opening a directory read-only succeeds on POSIX, so fstat rejects it here; the descriptor is
  // closed by hand because a throwing constructor never runs the destructor.
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd_);
    throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(EISDIR));
  }
}

TFileStream::~TFileStream() {
  ::close(fd_);
}

// Loops over short reads; a total below count means the end of the file was reached.
size_t TFileStream::Read(void* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, count - done);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EReadError("Cannot read file \"" + fileName_ + "\". " + Reason());
    }
    done += size_t(n);
  }
  return done;
}

size_t TFileStream::Write(const void* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EWriteError("Cannot write file \"" + fileName_ + "\". " + Reason());
    }
    done += size_t(n);
  }
  return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  const off_t position = ::lseek(fd_, off_t(offset), whence);
  if (position < 0) throw EStreamError("Invalid stream position " + std::to_string(offset));
  return int64_t(position);
}

int64_t TFileStream::Size() const {
  struct stat info;
  if (::fstat(fd_, &info) != 0)
    throw EStreamError("Cannot read size of \"" + fileName_ + "\". " + Reason());
  return int64_t(info.st_size);
}

void TFileStream::SetSize(int64_t size) {
  if (size < 0 || ::ftruncate(fd_, off_t(size)) != 0) {
    throw EWriteError("Cannot set size of \"" + fileName_ + "\". " + Reason());
  }
  // Shrinking does not move the file offset, so a position left past the new end is pulled back to
  // it.
  if (Position() > size) SetPosition(size);
}

}  // namespace vz

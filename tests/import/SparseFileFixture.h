#pragma once
// Sparse files for the tests of readers that must not take a file's apparent size for data:
// a file extended without writing keeps a hole that reads as zeros and takes no disk room.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace vz::test {

// The bytes the file at `path` takes on disk; 0 when it cannot be examined.
inline uint64_t DiskBytes(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? uint64_t(info.st_blocks) * 512 : 0;
}

// Extends the file at `path` to `apparentSize` bytes without writing them. False when the
// file system stored the extension as data after all: a test of holes then has none.
inline bool ExtendSparse(const std::string& path, uint64_t apparentSize) {
  return ::truncate(path.c_str(), static_cast<off_t>(apparentSize)) == 0 &&
         DiskBytes(path) < apparentSize / 2;
}

}  // namespace vz::test

#include "rtl/PageMapping.h"

#include <sys/mman.h>

#include <cerrno>
#include <new>

namespace vz {
namespace {

constexpr size_t kHugePage = size_t(2) << 20;

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// A block covers whole huge pages: its last one would otherwise be cut into 4 KiB pages.
size_t MappedSize(size_t size) {
  return (size + kHugePage - 1) & ~(kHugePage - 1);
}

}  // namespace

uint8_t* MapPages(size_t size, bool populate) {
  const size_t mapped = MappedSize(size);
  // One huge page more than the block, so that it can start on a boundary.
  const size_t reserved = mapped + kHugePage;
  void* start = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) throw std::bad_alloc();
  auto* base = static_cast<uint8_t*>(start);
  auto* bytes = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(base) + kHugePage - 1) &
                                           ~(kHugePage - 1));
  if (bytes != base) munmap(base, size_t(bytes - base));
  const size_t tail = size_t(base + reserved - (bytes + mapped));
  if (tail != 0) munmap(bytes + mapped, tail);
  madvise(bytes, mapped, MADV_HUGEPAGE);
  // A system too old to populate on request faults the pages in as they are touched.
  if (populate && madvise(bytes, size, MADV_POPULATE_WRITE) != 0 && errno == ENOMEM) {
    munmap(bytes, mapped);
    throw std::bad_alloc();
  }
  return bytes;
}

void UnmapPages(uint8_t* bytes, size_t size) {
  munmap(bytes, MappedSize(size));
}

}  // namespace vz

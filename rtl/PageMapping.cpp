#include "rtl/PageMapping.h"

#include <sys/mman.h>

#include <cerrno>
#include <new>

namespace vz {
namespace {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// A block covers whole huge pages: its last one would otherwise be cut into 4 KiB pages.
size_t MappedSize(size_t size) {
  return (size + kHugePage - 1) & ~(kHugePage - 1);
}

}  // namespace

uint8_t* MapAlignedPages(size_t size, size_t huge) {
  // One huge page more than the block, so that it can start on a boundary.
  const size_t reserved = size + kHugePage;
  void* start = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) throw std::bad_alloc();
  auto* base = static_cast<uint8_t*>(start);
  auto* bytes = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(base) + kHugePage - 1) &
                                           ~(kHugePage - 1));
  if (bytes != base) munmap(base, size_t(bytes - base));
  const size_t tail = size_t(base + reserved - (bytes + size));
  if (tail != 0) munmap(bytes + size, tail);
  if (huge != 0) madvise(bytes, huge, MADV_HUGEPAGE);
  return bytes;
}

void PopulatePages(uint8_t* bytes, size_t size) {
  if (madvise(bytes, size, MADV_POPULATE_WRITE) != 0 && errno == ENOMEM) throw std::bad_alloc();
}

uint8_t* MapPages(size_t size, bool populate) {
  const size_t mapped = MappedSize(size);
  uint8_t* bytes = MapAlignedPages(mapped, mapped);
  if (populate) {
    try {
      PopulatePages(bytes, size);
    } catch (const std::bad_alloc&) {
      munmap(bytes, mapped);
      throw;
    }
  }
  return bytes;
}

void UnmapPages(uint8_t* bytes, size_t size) {
  munmap(bytes, MappedSize(size));
}

}  // namespace vz

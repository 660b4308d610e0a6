#include "rtl/ByteBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace vz {
namespace {

// Below this a heap block is as cheap; above it, one call that maps every page beats one
// fault per page.
constexpr size_t kMapThreshold = size_t(1) << 20;

constexpr size_t kHugePage = size_t(2) << 20;

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// Fresh anonymous pages are zero-filled by the system. A block of several megabytes starts on
// a 2 MiB boundary and asks for huge pages, so filling it takes one fault per 2 MiB instead of
// one per 4 KiB; every page is put in place at once.
uint8_t* MapPages(size_t size) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  const size_t pages = (size + page - 1) / page * page;
  const size_t mapped = pages + (size >= kHugePage ? kHugePage : 0);
  void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) throw std::bad_alloc();
  auto* base = static_cast<uint8_t*>(start);
  auto* bytes = base;
  if (mapped != pages) {
    bytes = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(base) + kHugePage - 1) &
                                       ~(kHugePage - 1));
    if (bytes != base) munmap(base, size_t(bytes - base));
    const size_t tail = size_t(base + mapped - (bytes + pages));
    if (tail != 0) munmap(bytes + pages, tail);
    madvise(bytes, size, MADV_HUGEPAGE);
  }
  // A system too old to populate on request faults the pages in as they are touched.
  if (madvise(bytes, size, MADV_POPULATE_WRITE) != 0 && errno == ENOMEM) {
    munmap(bytes, size);
    throw std::bad_alloc();
  }
  return bytes;
}

}  // namespace

ByteBlock::ByteBlock(size_t size) : ByteBlock(size, false) {}

ByteBlock ByteBlock::Zeroed(size_t size) {
  return ByteBlock(size, true);
}

ByteBlock::ByteBlock(size_t size, bool zeroed) : size_(size) {
  if (size == 0) return;
  if (size < kMapThreshold) {
    bytes_.reset(zeroed ? new uint8_t[size]() : new uint8_t[size]);
    return;
  }
  bytes_ = std::unique_ptr<uint8_t[], Release>(MapPages(size), Release{size});
}

ByteBlock ByteBlock::CopyOf(std::span<const uint8_t> source) {
  ByteBlock block(source.size());
  if (!source.empty()) std::memcpy(block.Data(), source.data(), source.size());
  return block;
}

void ByteBlock::Release::operator()(uint8_t* bytes) const {
  if (mapped != 0) {
    munmap(bytes, mapped);
  } else {
    delete[] bytes;
  }
}

}  // namespace vz

#include "rtl/PageArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace vz {
namespace {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// The address room of a block; only its pages in place cost memory.
constexpr std::size_t kBlockBytes = std::size_t(4) << 20;
// The ordinary pages put in place by one call: few calls, little left unused at the end.
constexpr std::size_t kRunBytes = std::size_t(64) << 10;
constexpr std::size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

std::size_t RoundUp(std::size_t size, std::size_t unit) {
  return (size + unit - 1) / unit * unit;
}

}  // namespace

void PageArena::AddBlock(std::size_t atLeast) {
  const std::size_t size = RoundUp(std::max(kBlockBytes, atLeast), kHugePage);
  const std::size_t huge =
      expected_ > handedOut_ ? std::min(size, (expected_ - handedOut_) / kHugePage * kHugePage) : 0;
  blocks_.reserve(blocks_.size() + 1);
  // A huge page more than the block, so that the block can start on a huge-page boundary.
  const std::size_t reserved = size + (huge != 0 ? kHugePage : 0);
  void* start = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) throw std::bad_alloc();
  auto* base = static_cast<std::uint8_t*>(start);
  auto* bytes = base;
  if (huge != 0) {
    bytes =
        reinterpret_cast<std::uint8_t*>(RoundUp(reinterpret_cast<std::uintptr_t>(base), kHugePage));
    if (bytes != base) munmap(base, static_cast<std::size_t>(bytes - base));
    const std::size_t tail = static_cast<std::size_t>(base + reserved - (bytes + size));
    if (tail != 0) munmap(bytes + size, tail);
    madvise(bytes, huge, MADV_HUGEPAGE);
  }
  blocks_.push_back({bytes, size});
  next_ = populated_ = bytes;
  hugeEnd_ = bytes + huge;
  end_ = bytes + size;
}

void PageArena::Populate(std::uint8_t* upTo) {
  const std::size_t unit = upTo <= hugeEnd_ ? kHugePage : kRunBytes;
  const auto offset = static_cast<std::size_t>(upTo - blocks_.back().bytes);
  std::uint8_t* const target = std::min(blocks_.back().bytes + RoundUp(offset, unit), end_);
  // A system too old to populate on request faults the pages in as they are touched.
  if (madvise(populated_, static_cast<std::size_t>(target - populated_), MADV_POPULATE_WRITE) !=
          0 &&
      errno == ENOMEM)
    throw std::bad_alloc();
  populated_ = target;
}

void* PageArena::Allocate(std::size_t size) {
  size = RoundUp(std::max<std::size_t>(size, 1), kAlignment);
  if (next_ == nullptr || size > static_cast<std::size_t>(end_ - next_)) {
    if (next_ != nullptr) handedOut_ += static_cast<std::size_t>(end_ - next_);
    AddBlock(size);
  }
  std::uint8_t* piece = next_;
  if (piece + size > populated_) Populate(piece + size);
  next_ = piece + size;
  handedOut_ += size;
  return piece;
}

void PageArena::Reset() {
  for (const Block& block : blocks_) munmap(block.bytes, block.size);
  blocks_.clear();
  expected_ = handedOut_ = 0;
  next_ = populated_ = hugeEnd_ = end_ = nullptr;
}

}  // namespace vz

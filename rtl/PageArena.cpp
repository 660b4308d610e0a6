/*
 * Allocate cuts pieces front to back from the last mapped block. A piece that does not fit closes
 * that block, with its tail counted as handed out, and AddBlock maps another block whose huge-page
 * part covers what expected_ still exceeds handedOut_ by. Populate puts pages in place just ahead
 * of each piece, and Reset unmaps every block.
 */
#include "rtl/PageArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

#include "rtl/PageMapping.h"

namespace vz {
namespace {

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
  // With 7 MiB expected and 2 MiB handed out, 5 MiB is left, which rounds down to 4 MiB of huge
  // pages.
  const std::size_t huge =
      expected_ > handedOut_ ? std::min(size, (expected_ - handedOut_) / kHugePage * kHugePage) : 0;
  // Reserving first means push_back cannot fail once the mapping exists.
  blocks_.reserve(blocks_.size() + 1);
  std::uint8_t* bytes = MapAlignedPages(size, huge);
  blocks_.push_back({bytes, size});
  next_ = populated_ = bytes;
  hugeEnd_ = bytes + huge;
  end_ = bytes + size;
}

void PageArena::Populate(std::uint8_t* upTo) {
  const std::size_t unit = upTo <= hugeEnd_ ? kHugePage : kRunBytes;
  const auto offset = static_cast<std::size_t>(upTo - blocks_.back().bytes);
  std::uint8_t* const target = std::min(blocks_.back().bytes + RoundUp(offset, unit), end_);
  PopulatePages(populated_, static_cast<std::size_t>(target - populated_));
  populated_ = target;
}

void* PageArena::Allocate(std::size_t size) {
  // A size of zero takes one unit, and multiples of kAlignment keep next_ aligned.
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

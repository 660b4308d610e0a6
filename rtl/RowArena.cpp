/*
 * Rows are cut in turn from the last block, and block sizes grow by doubling. Released rows go to
 * free_ and are handed out again before any fresh place is cut. Reset drops both lists at once.
 */
#include "rtl/RowArena.h"

#include <algorithm>
#include <cstring>

namespace vz {

void RowArena::Reset(std::size_t rowSize) {
  blocks_.clear();
  free_.clear();
  // A zero size still gives every row a distinct address.
  rowSize_ = std::max<std::size_t>(rowSize, 1);
  rowsInLast_ = 0;
  usedInLast_ = 0;
}

std::uint8_t* RowArena::AllocateFresh() {
  if (usedInLast_ == rowsInLast_) {
    // The size starts at 64 KiB and doubles per block, reaching the 4 MiB cap from the seventh
    // block on. A row larger than a block still gets one block to itself.
    const std::size_t bytes =
        std::min(kFirstBlockBytes << std::min<std::size_t>(blocks_.size(), 16), kLargestBlockBytes);
    rowsInLast_ = std::max<std::size_t>(bytes / rowSize_, 1);
    blocks_.push_back(ByteBlock::Zeroed(rowsInLast_ * rowSize_));
    usedInLast_ = 0;
  }
  return blocks_.back().Data() + rowSize_ * usedInLast_++;
}

std::uint8_t* RowArena::Allocate() {
  if (free_.empty()) return AllocateFresh();
  std::uint8_t* row = free_.back();
  free_.pop_back();
  return row;
}

std::uint8_t* RowArena::AllocateZeroed() {
  if (free_.empty()) return AllocateFresh();
  std::uint8_t* row = Allocate();
  std::memset(row, 0, rowSize_);
  return row;
}

}  // namespace vz

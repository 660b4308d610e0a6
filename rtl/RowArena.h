#pragma once
// Memory for the fixed-size records of one open table or dataset. Rows all have the same size
// while they exist, so they are cut from large blocks and a deleted row's place is reused by
// the next new row; everything goes back at once when the arena is reset (at close). A hundred
// thousand rows thus cost a few dozen allocations instead of one per row. Blocks grow with
// the arena, so a small table holds little memory and a large one few blocks; large blocks
// come zero-filled with their pages in place (ByteBlock), which spares a fault per page.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rtl/ByteBlock.h"

namespace vz {

class RowArena {
 public:
  RowArena() = default;
  RowArena(RowArena&&) noexcept = default;
  RowArena& operator=(RowArena&&) noexcept = default;

  // Forgets every row and sets the size of the rows to come.
  void Reset(std::size_t rowSize);
  // A place for one row of the current size, with undefined contents. Valid until it is
  // released or the arena is reset or destroyed.
  std::uint8_t* Allocate();
  // The same, zero-filled.
  std::uint8_t* AllocateZeroed();
  // Gives a row's place back for reuse.
  void Release(std::uint8_t* row) { free_.push_back(row); }

 private:
  static constexpr std::size_t kFirstBlockBytes = 64 * 1024;
  static constexpr std::size_t kLargestBlockBytes = 4 * 1024 * 1024;

  std::uint8_t* AllocateFresh();

  std::size_t rowSize_ = 1;
  std::size_t rowsInLast_ = 0;
  std::size_t usedInLast_ = 0;
  std::vector<ByteBlock> blocks_;
  std::vector<std::uint8_t*> free_;
};

}  // namespace vz

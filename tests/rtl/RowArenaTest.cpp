/*
 * Checks RowArena, which hands out rows of one fixed size: Reset sets that size, Allocate and
 * AllocateZeroed return a row, and Release gives a row back for reuse. The tests fill many rows to
 * see that they never overlap and keep their bytes, that a released row is the next one handed
 * out, and that Reset drops rows released under the previous size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "rtl/RowArena.h"

namespace vz {
namespace {

// Row sizes that fill blocks exactly, leave a remainder, exceed the first block and are zero.
const std::size_t kRowSizes[] = {1, 3, 1000, 1234, 70000, 0};

TEST(RowArenaTest, RowsStayDistinctAndKeepTheirBytesAcrossManyBlocks) {
  for (std::size_t rowSize : kRowSizes) {
    SCOPED_TRACE(rowSize);
    RowArena arena;
    arena.Reset(rowSize);
    // Zero-size rows are read and written as one byte wide, so every row has a first and a last
    // byte to check.
    const std::size_t width = std::max<std::size_t>(rowSize, 1);
    // Enough rows for the blocks to grow to their largest size (tiny rows stop earlier).
    const std::size_t count = std::min<std::size_t>((12u << 20) / width + 3, 100000);
    std::vector<std::uint8_t*> rows;
    bool zeroed = true;
    for (std::size_t i = 0; i < count; ++i) {
      rows.push_back(arena.AllocateZeroed());
      zeroed = zeroed && rows.back()[0] == 0 && rows.back()[width - 1] == 0;
      // Fill values run from 1 to 251 and are never 0, so a row that was overwritten by a
      // neighbour shows up as a mismatch.
      std::memset(rows.back(), static_cast<int>(i % 251) + 1, width);
    }
    EXPECT_TRUE(zeroed);
    bool kept = true;
    for (std::size_t i = 0; i < count; ++i) {
      kept = kept && rows[i][0] == i % 251 + 1 && rows[i][width - 1] == i % 251 + 1;
    }
    EXPECT_TRUE(kept);
    // After sorting, equal pointers would sit next to each other, so adjacent_find finding none
    // shows that every row is distinct.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end()), rows.end());
  }
}

TEST(RowArenaTest, AReleasedRowIsReusedAndComesBackZeroedOnlyWhenAskedFor) {
  RowArena arena;
  arena.Reset(16);
  std::uint8_t* first = arena.Allocate();
  std::memset(first, 0xAB, 16);
  arena.Release(first);
  std::uint8_t* again = arena.AllocateZeroed();
  EXPECT_EQ(again, first);
  EXPECT_TRUE(std::all_of(again, again + 16, [](std::uint8_t b) { return b == 0; }));
  std::memset(again, 0xCD, 16);
  arena.Release(again);
  // Plain Allocate returns the same reused row, and its old bytes are not checked here.
  EXPECT_EQ(arena.Allocate(), first);
}

TEST(RowArenaTest, ResetForgetsReleasedRowsOfTheOldSize) {
  RowArena arena;
  arena.Reset(8);
  arena.Release(arena.Allocate());
  arena.Reset(4096);
  std::uint8_t* row = arena.AllocateZeroed();
  std::memset(row, 1, 4096);
  std::uint8_t* next = arena.AllocateZeroed();
  // The second row must not overlap the 4096 bytes of the first, which could happen if a released
  // 8-byte slot were handed out as a 4096-byte row.
  EXPECT_TRUE(next >= row + 4096 || next + 4096 <= row);
}

}  // namespace
}  // namespace vz

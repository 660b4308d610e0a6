/*
 * Tests ByteBlock, a sized byte buffer that can be created zero-filled (Zeroed, Lazy),
 * uninitialised by size, or copied from existing bytes (CopyOf). The test sizes cross the point
 * where heap storage gives way to mapped storage, so both kinds of storage are exercised. The
 * checks are that the zeroed kinds read as zeros, that every byte can be written, and that moving
 * a block keeps its bytes and size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "rtl/ByteBlock.h"

namespace vz {
namespace {

// Sizes of heap blocks and of mapped ones, around the point where they change.
const std::size_t kSizes[] = {0, 1, 4096, (1u << 20) - 1, 1u << 20, (5u << 20) + 3};

TEST(ByteBlockTest, ZeroedBlocksHoldZerosAndEveryBlockHoldsWhatIsWritten) {
  for (std::size_t size : kSizes) {
    SCOPED_TRACE(size);
    // Lazy blocks must read as zeros too, from the first byte to the last.
    ByteBlock zeroedBlocks[] = {ByteBlock::Zeroed(size), ByteBlock::Lazy(size)};
    for (ByteBlock& zeroed : zeroedBlocks) {
      ASSERT_EQ(zeroed.Size(), size);
      EXPECT_TRUE(
          std::all_of(zeroed.Data(), zeroed.Data() + size, [](uint8_t b) { return b == 0; }));
    }
    ByteBlock block(size);
    std::fill_n(block.Data(), size, uint8_t{0x5A});
    EXPECT_EQ(std::count(block.Data(), block.Data() + size, uint8_t{0x5A}),
              static_cast<std::ptrdiff_t>(size));
  }
}

TEST(ByteBlockTest, CopyOfDuplicatesTheBytesAndSurvivesMoves) {
  for (std::size_t size : kSizes) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> source(size);
    // Multiplying by 7 makes neighbouring bytes differ, so a copy shifted by one byte would fail
    // the comparison.
    for (std::size_t i = 0; i < size; ++i) source[i] = static_cast<uint8_t>(i * 7);
    ByteBlock copy = ByteBlock::CopyOf(source);
    ByteBlock moved = std::move(copy);
    ASSERT_EQ(moved.Size(), size);
    EXPECT_TRUE(std::equal(source.begin(), source.end(), moved.Data()));
    EXPECT_EQ(moved.Bytes().size(), size);
  }
}

}  // namespace
}  // namespace vz

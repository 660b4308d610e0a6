#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "import/ExtentStream.h"

namespace vz {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 ^ i >> 9);
  return bytes;
}

// Extents longer and shorter than the reading window, out of order in the source.
const std::vector<Extent> kExtents = {{1000, 70000}, {200000, 5}, {80000, 100000}, {5, 3}};

Bytes Concatenation(const Bytes& source) {
  Bytes out;
  for (const Extent& e : kExtents)
    out.insert(out.end(), source.begin() + static_cast<std::ptrdiff_t>(e.sourceOffset),
               source.begin() + static_cast<std::ptrdiff_t>(e.sourceOffset + e.length));
  return out;
}

TEST(ExtentStreamTest, ReadsInPiecesOfAnySizeGiveTheExtentsInOrder) {
  const Bytes source = Pattern(300000);
  const Bytes expected = Concatenation(source);
  MemoryByteSource bytes(source);
  for (std::size_t piece : {1u, 4u, 17u, 4096u, 65536u, 70001u}) {
    SCOPED_TRACE(piece);
    ExtentStream stream(bytes, kExtents);
    ASSERT_EQ(stream.Size(), expected.size());
    Bytes read, buffer(piece);
    std::size_t got = 0;
    while ((got = stream.Read(buffer)) != 0)
      read.insert(read.begin() + read.size(), buffer.begin(), buffer.begin() + got);
    EXPECT_TRUE(read == expected);
    EXPECT_EQ(stream.Position(), expected.size());
  }
}

TEST(ExtentStreamTest, SeeksAheadOfAndBehindTheWindowReadTheRightBytes) {
  const Bytes source = Pattern(300000);
  const Bytes expected = Concatenation(source);
  MemoryByteSource bytes(source);
  ExtentStream stream(bytes, kExtents);
  // Each step seeks, then reads `count` bytes: inside the last window, past its end (and
  // beyond the window after it), back before it, across an extent's end, at the stream's end.
  const struct {
    std::uint64_t seek;
    std::size_t count, expectedCount;
  } kSteps[] = {
      {10, 4, 4},
      {20, 8, 8},
      {150000, 16, 16},
      {5, 4, 4},
      {69998, 9, 9},
      {70003, 4, 4},
      {expected.size() - 2, 4, 2},
      {expected.size() + 9, 4, 0},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.seek);
    stream.Seek(step.seek);
    Bytes buffer(step.count, 0xEE);
    ASSERT_EQ(stream.Read(buffer), step.expectedCount);
    const auto from = expected.begin() + static_cast<std::ptrdiff_t>(
                                             std::min<std::uint64_t>(step.seek, expected.size()));
    EXPECT_TRUE(std::equal(buffer.begin(),
                           buffer.begin() + static_cast<std::ptrdiff_t>(step.expectedCount), from));
  }
}

}  // namespace
}  // namespace vz

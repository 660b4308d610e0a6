#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rtl/PagedAllocator.h"

namespace vz {
namespace {

using PagedList = std::vector<uint64_t, PagedAllocator<uint64_t>>;

// Lists on the heap, at the point where they move to mapped pages, and across several huge
// pages with a part of one left over.
const size_t kCounts[] = {0,
                          1,
                          1000,
                          kPagedBlockThreshold / 8 - 1,
                          kPagedBlockThreshold / 8,
                          kPagedBlockThreshold / 8 + 1,
                          700001};

TEST(PagedAllocatorTest, ListsKeepTheirValuesWhileGrowingCopiedAndShrunk) {
  for (size_t count : kCounts) {
    SCOPED_TRACE(count);
    PagedList grown;
    for (size_t i = 0; i < count; ++i) grown.push_back(i * 3 + 1);
    PagedList reserved;
    reserved.reserve(count);
    for (size_t i = 0; i < count; ++i) reserved.push_back(i * 3 + 1);
    EXPECT_EQ(grown, reserved);
    PagedList copy = grown;
    grown.resize(count / 2);
    grown.shrink_to_fit();
    ASSERT_EQ(copy.size(), count);
    bool same = true;
    for (size_t i = 0; i < count; ++i) same = same && copy[i] == i * 3 + 1;
    for (size_t i = 0; i < grown.size(); ++i) same = same && grown[i] == copy[i];
    EXPECT_TRUE(same);
  }
}

}  // namespace
}  // namespace vz

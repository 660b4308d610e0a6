#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "rtl/StableList.h"

namespace vz {
namespace {

// Counts the live elements, so a test sees that Clear destroys each one once.
struct Counted {
  static inline int alive = 0;
  Counted() { ++alive; }
  ~Counted() { --alive; }
  std::size_t value = 0;
  double padding[3] = {};
};

struct Case {
  std::size_t reserve;  // 0: no Reserve call
  std::size_t count;
};

// No reservation, one below the smallest block, exact fits, and counts crossing several
// later blocks and a first block large enough to be mapped.
const Case kCases[] = {{0, 0},      {0, 1},         {0, 64},       {0, 65},
                       {0, 5000},   {10, 300},      {100, 100},    {100, 101},
                       {1000, 999}, {70000, 70000}, {40000, 90000}};

TEST(StableListTest, ElementsKeepTheirPlaceAndAreFoundByIndex) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.reserve << " " << c.count);
    StableList<Counted> list;
    if (c.reserve != 0) list.Reserve(c.reserve);
    std::vector<Counted*> places;
    for (std::size_t i = 0; i < c.count; ++i) {
      Counted& element = list.EmplaceBack();
      EXPECT_EQ(element.value, 0u);
      element.value = i + 1;
      places.push_back(&element);
    }
    ASSERT_EQ(list.Size(), c.count);
    EXPECT_EQ(Counted::alive, static_cast<int>(c.count));
    bool same = true;
    for (std::size_t i = 0; i < c.count; ++i) {
      same = same && &list[i] == places[i] && list[i].value == i + 1;
    }
    EXPECT_TRUE(same);
    list.Clear();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(list.Size(), 0u);
  }
}

TEST(StableListTest, ReserveIsIgnoredOnceTheListHoldsAnElementAndTheListIsReusableAfterClear) {
  StableList<Counted> list;
  list.EmplaceBack().value = 7;
  list.Reserve(1000);
  for (std::size_t i = 1; i < 200; ++i) list.EmplaceBack().value = i + 7;
  EXPECT_EQ(list[0].value, 7u);
  EXPECT_EQ(list[199].value, 206u);
  list.Clear();
  list.Reserve(3);
  for (std::size_t i = 0; i < 100; ++i) list.EmplaceBack().value = i;
  EXPECT_EQ(list[99].value, 99u);
  const StableList<Counted>& view = list;
  EXPECT_EQ(&view[64], &list[64]);
}

}  // namespace
}  // namespace vz

#include <gtest/gtest.h>

#include <limits>

#include "rtl/DecimalDigits.h"

namespace vz {
namespace {

TEST(DecimalDigitsTest, RoundsTheExactValueToThePrecisionAsked) {
  struct Case {
    double value;
    int precision;
    const char* digits;
    int exponent;
  };
  const Case kCases[] = {
      {6.35, 15, "635", 1},
      {-6.35, 15, "635", 1},
      {0.1 + 0.2, 15, "3", 0},  // 0.30000000000000004: 17 digits at the shortest
      {0.1 + 0.2, 17, "30000000000000004", 0},
      {0.3, 17, "29999999999999999", 0},  // over 15 digits the exact value shows
      {1.005, 15, "1005", 1},
      {1.005, 3, "1", 1},  // 1.00499999999999989... rounds down
      {2.5, 1, "2", 1},    // an exact half keeps the even digit
      {123456789012345.6, 15, "123456789012346", 15},
      {1e23, 15, "1", 24},  // stored as 9.99999999999999991611e22
      {1e-300, 15, "1", -299},
      {std::numeric_limits<double>::max(), 15, "179769313486232", 309},
      {std::numeric_limits<double>::denorm_min(), 15, "494065645841247", -323},
      {std::numeric_limits<double>::min(), 15, "22250738585072", -307},
      {3e-310, 15, "299999999999999", -309},  // subnormal: "3" reads back, yet is not its rounding
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.value << " to " << c.precision);
    const DecimalDigits number = ToDecimalDigits(c.value, c.precision);
    EXPECT_EQ(number.Digits, c.digits);
    EXPECT_EQ(number.Exponent, c.exponent);
    EXPECT_EQ(number.Negative, c.value < 0);
  }
}

}  // namespace
}  // namespace vz

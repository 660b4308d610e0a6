#include <gtest/gtest.h>

#include "report/Barcode.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

TEST(BarcodeTest, Code128BarsFillTheUnitBox) {
  std::vector<QRectF> bars = EncodeCode128(QStringLiteral("123456789012"));
  // Code 128 has 3 bars per symbol character: start, 6 digit pairs in set C, check, and a stop
  // pattern of 4 bars.
  EXPECT_EQ(bars.size(), 3u * 8 + 4);
  for (const QRectF& bar : bars) {
    EXPECT_GE(bar.left(), 0.0);
    EXPECT_LE(bar.right(), 1.0 + 1e-6);
    EXPECT_GT(bar.width(), 0.0);
  }
}

TEST(BarcodeTest, EmptyDataHasNoBarsAndUnencodableDataFails) {
  EXPECT_TRUE(EncodeCode128(QString()).empty());
  EXPECT_FALSE(EncodeCode128(QStringLiteral("Città 12")).empty());  // Latin-1 fits Code 128
  EXPECT_THROW(EncodeCode128(QStringLiteral("€ 12")), Exception);
  EXPECT_THROW(EncodeCode128(QString(500, u'A')), Exception);
}

}  // namespace
}  // namespace vz

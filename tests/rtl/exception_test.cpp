/*
 * Checks that an EMemDataError is caught as an EDatabaseError with its message kept, and that
 * Abort throws an Exception.
 */
#include "rtl/Exception.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

TEST(Exception, FamiliesAreCatchableByTheirBase) {
  try {
    throw EMemDataError("bad stream");
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "bad stream");
  }
  EXPECT_THROW(Abort(), Exception);
}

}  // namespace
}  // namespace vz

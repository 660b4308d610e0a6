/*
 * Checks that EMemDataError is catchable as EDatabaseError with its message intact, and that Abort
 * throws an Exception.
 */
#include <gtest/gtest.h>

#include "rtl/Exception.h"

namespace vz {
namespace {

TEST(ExceptionTest, FamiliesAreCatchableByTheirBase) {
  try {
    throw EMemDataError("bad stream");
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "bad stream");
  }
  EXPECT_THROW(Abort(), Exception);
}

}  // namespace
}  // namespace vz

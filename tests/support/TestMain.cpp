// The main of the test programs that need no application object.
#include <gtest/gtest.h>

#include "PrivateHome.h"

int main(int argc, char** argv) {
  const vz::test::PrivateHome home;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

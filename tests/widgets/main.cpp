// The control tests create widgets, which need a GUI application object.
#include <gtest/gtest.h>

#include "OffscreenPlatform.h"
#include "PrivateHome.h"
#include "widgets/ErrorGuard.h"

int main(int argc, char** argv) {
  const vz::test::PrivateHome home;
  vz::test::UseOffscreenPlatformUnlessNamed();
  vz::GuardedApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

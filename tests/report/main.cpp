// The report tests paint with fonts and write PDF files, which need a GUI application object.
#include <gtest/gtest.h>

#include <QApplication>

#include "OffscreenPlatform.h"
#include "PrivateHome.h"

int main(int argc, char** argv) {
  const vz::test::PrivateHome home;
  vz::test::UseOffscreenPlatformUnlessNamed();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

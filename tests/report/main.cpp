// The report tests paint with fonts and write PDF files, which need a GUI application object.
#include <gtest/gtest.h>

#include <QApplication>

#include "OffscreenPlatform.h"

int main(int argc, char** argv) {
  vz::test::UseOffscreenPlatformUnlessNamed();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#pragma once
// Tests that make windows or paint run on Qt's offscreen platform unless QT_QPA_PLATFORM names
// another: the same focus and activation on every machine, with or without a display, and no
// window on a developer's screen. Call before the application object is made.
#include <QByteArray>
#include <QtGlobal>

namespace vz::test {

inline void UseOffscreenPlatformUnlessNamed() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace vz::test

#pragma once
// The application object a fuzz target needs to paint or to make widgets: made at the first
// input and kept for the whole run, on the offscreen platform unless the environment names
// another, so a run needs no display.
#include "OffscreenPlatform.h"

namespace vz::test {

// `Application` is QGuiApplication for painting, QApplication for widgets.
template <class Application>
void EnsureFuzzApplication() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  if (Application::instance()) return;
  UseOffscreenPlatformUnlessNamed();
  static Application app(argc, argv);
}

}  // namespace vz::test

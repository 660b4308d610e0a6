#pragma once
// Runs a command of a report preview's tool bar by its caption, as the operator clicks it.
#include <gtest/gtest.h>

#include <QAction>

#include "report/ReportPreview.h"

namespace vz::test {

inline void RunPreviewCommand(ReportPreview& preview, const char* text) {
  for (QAction* action : preview.findChildren<QAction*>()) {
    if (action->text() == QLatin1String(text)) return action->trigger();
  }
  ADD_FAILURE() << "no command " << text;
}

}  // namespace vz::test

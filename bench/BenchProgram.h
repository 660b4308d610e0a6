#pragma once
// What the benchmarks of the program's windows share: the application object (offscreen
// unless a platform is set) and the program folder's table files. Header only: the shared
// data library stays free of Qt.
#include <QApplication>
#include <string>

#include "db/FieldDefs.h"
#include "layouts/TableLayouts.h"
#include "storage/ArnoTable.h"

namespace vz {

// The process's application object, made at the first call.
inline QApplication& BenchApplication() {
  static int argc = 1;
  static char name[] = "vorzano-bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(argc, argv);
  return application;
}

// Writes the table file of `layout` at `path`, without records, through the table engine
// (the program folder tool writes by folder, and benchmarks of the windows may not see it).
inline void WriteEmptyTableFile(const TableLayout& layout, const std::string& path) {
  TArnoTable empty;
  AddLayoutFieldDefs(layout, empty.FieldDefs());
  empty.Open();
  empty.SaveToTableFile(path);
}

}  // namespace vz

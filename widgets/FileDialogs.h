#pragma once
// Open and save dialogs. Filters are written as the windows give them: pairs of a description
// and a pattern separated by '|' ("File Salvati|*.bck", "xls|*.xls|xlsx|*.xlsx"). Every dialog
// goes through one replaceable presenter, so tests can answer it.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vz {

struct FileDialogRequest {
  bool save = false;
  QStringList filters;     // in Qt's form, "File Salvati (*.bck)"
  int selectedFilter = 0;  // index into filters
  QString defaultSuffix;   // added to a saved name without one ("bck"); may be empty
};

// Answers the chosen file's path, or an empty text when the operator cancelled.
using FileDialogPresenter =
    std::function<QString(QWidget* parent, const FileDialogRequest& request)>;

// Installs `presenter` (empty: Qt's file dialogs) and returns the one installed before.
FileDialogPresenter SetFileDialogPresenter(FileDialogPresenter presenter);

// "desc|pattern|desc|pattern" as Qt filters "desc (pattern)"; a pattern list "*.a;*.b" becomes
// "*.a *.b". A trailing description without pattern is dropped.
QStringList ToQtFilters(const QString& pipeFilter);

// Runs the open dialog with `filter` (pipe form), the entry `selectedFilter` (0-based) chosen
// at first. Answers the path, or empty when cancelled.
QString RunOpenDialog(QWidget* parent, const QString& filter, int selectedFilter = 0);
// Runs the save dialog; a name typed without an extension gets `defaultSuffix`.
QString RunSaveDialog(QWidget* parent, const QString& filter, const QString& defaultSuffix);

}  // namespace vz

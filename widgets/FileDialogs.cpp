/*
 * Builds a FileDialogRequest from a pipe-form filter and passes it to one process-wide presenter.
 * When no presenter is installed, a modal QFileDialog is shown instead. SetFileDialogPresenter
 * swaps the presenter and returns the earlier one, so a test can put it back.
 */
#include "widgets/FileDialogs.h"

#include <QFileDialog>

namespace vz {
namespace {

FileDialogPresenter& InstalledPresenter() {
  // This function-local static is created on first use, is shared by every dialog, and stays empty
  // until a presenter is set.
  static FileDialogPresenter presenter;
  return presenter;
}

QString ShowQtDialog(QWidget* parent, const FileDialogRequest& request) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(request.filters);
  // An index outside the filter list is ignored rather than read past the list's end.
  if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size())
    dialog.selectNameFilter(request.filters[request.selectedFilter]);
  dialog.setDefaultSuffix(request.defaultSuffix);
  // Cancelling, or accepting with no file selected, gives an empty string.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString Present(QWidget* parent, const FileDialogRequest& request) {
  const FileDialogPresenter& presenter = InstalledPresenter();
  return presenter ? presenter(parent, request) : ShowQtDialog(parent, request);
}

}  // namespace

FileDialogPresenter SetFileDialogPresenter(FileDialogPresenter presenter) {
  // The old presenter is moved out before the new one is assigned, so the caller receives it
  // intact.
  FileDialogPresenter previous = std::move(InstalledPresenter());
  InstalledPresenter() = std::move(presenter);
  return previous;
}

QStringList ToQtFilters(const QString& pipeFilter) {
  const QStringList parts = pipeFilter.split(QLatin1Char('|'));
  QStringList filters;
  // The i + 1 bound stops at the last complete pair. For example, "xls|*.xls|xlsx" yields only
  // "xls (*.xls)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // SkipEmptyParts drops empties left by a trailing ';', so "*.a;*.b;" becomes "*.a *.b".
    const QString patterns =
        parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return filters;
}

QString RunOpenDialog(QWidget* parent, const QString& filter, int selectedFilter) {
  return Present(parent, FileDialogRequest{false, ToQtFilters(filter), selectedFilter, QString()});
}

QString RunSaveDialog(QWidget* parent, const QString& filter, const QString& defaultSuffix) {
  // A save dialog always starts on the first filter.
  return Present(parent, FileDialogRequest{true, ToQtFilters(filter), 0, defaultSuffix});
}

}  // namespace vz

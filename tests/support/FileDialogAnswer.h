#pragma once
// Answers a real QFileDialog as the operator does: types the whole path into its name field and
// presses the accept button. QFileDialog::selectFile() would leave the field alone once it has
// the focus, which it gains at a moment no test controls; a typed path is read whatever has the
// focus.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>

namespace vz::test {

inline void AcceptTypedPath(QFileDialog& dialog, const QString& path) {
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr) << "the file dialog has no name field";
  name->setText(path);
  EXPECT_EQ(dialog.selectedFiles(), QStringList{path});
  static_cast<QDialog&>(dialog).accept();
}

}  // namespace vz::test

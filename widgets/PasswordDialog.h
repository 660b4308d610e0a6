#pragma once
// The table engine's password prompt: a small modal dialog with a prompt, a masked entry of at
// most 255 characters and the buttons "OK" and "Cancel". The password is never logged or kept.
#include <QDialog>
#include <string>

class QLineEdit;

namespace vz {

class PasswordDialog : public QDialog {
  Q_OBJECT

 public:
  // The entry starts with `password` (Windows-1252), all of it selected, so typing replaces it.
  PasswordDialog(const QString& caption, const QString& prompt, const std::string& password,
                 QWidget* parent = nullptr);

  // The entered text as Windows-1252.
  std::string password() const;
  QLineEdit* entry() const { return entry_; }

 private:
  QLineEdit* entry_;
};

// Asks for a password. OK: `password` becomes the entered text and the answer is true. Cancel
// or closing: false, `password` unchanged. Suits the table session's OnPassword handler.
bool RequestPassword(std::string& password, QWidget* parent = nullptr,
                     const QString& caption = QStringLiteral("Login password"),
                     const QString& prompt = QStringLiteral("Enter password:"));

}  // namespace vz

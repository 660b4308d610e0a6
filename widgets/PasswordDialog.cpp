/*
 * Builds the masked entry between its prompt and the OK and Cancel buttons, converting the text to
 * and from Windows-1252 at its edges; RequestPassword runs the dialog modally and writes back only
 * on acceptance.
 */
#include "widgets/PasswordDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/TextConversion.h"

namespace vz {
namespace {

// QLineEdit cuts text beyond this limit, so a longer initial password is shortened in the entry.
constexpr int kMaxPasswordChars = 255;

}  // namespace

PasswordDialog::PasswordDialog(const QString& caption, const QString& prompt,
                               const std::string& password, QWidget* parent)
    : QDialog(parent), entry_(new QLineEdit(this)) {
  setWindowTitle(caption);
  setModal(true);
  auto* label = new QLabel(prompt, this);
  label->setWordWrap(true);
  entry_->setEchoMode(QLineEdit::Password);
  entry_->setMaxLength(kMaxPasswordChars);
  entry_->setText(ToQString(password));
  entry_->selectAll();
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  // OK is the default button, so Enter in the entry accepts the dialog.
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(entry_);
  layout->addWidget(buttons);
  // Fixing the size at the layout's hint keeps the dialog from being resized.
  setFixedSize(sizeHint());
}

std::string PasswordDialog::password() const {
  return ToAnsi(entry_->text());
}

bool RequestPassword(std::string& password, QWidget* parent, const QString& caption,
                     const QString& prompt) {
  PasswordDialog dialog(caption, prompt, password, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  password = dialog.password();
  return true;
}

}  // namespace vz

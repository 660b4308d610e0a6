/*
 * Routes every box through one process-wide presenter slot: each public function builds a request
 * captioned with the application's display name and hands it to the installed presenter, or, while
 * the slot is empty, to a modal QMessageBox with fixed button texts.
 */
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vz {
namespace {

MessagePresenter& InstalledPresenter() {
  // Built on first use, so the slot exists however early a presenter is installed.
  static MessagePresenter presenter;
  return presenter;
}

QMessageBox::Icon IconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Question:
      return QMessageBox::Question;
    case MessageKind::Information:
      return QMessageBox::Information;
    case MessageKind::Warning:
      return QMessageBox::Warning;
    case MessageKind::Error:
      return QMessageBox::Critical;
  }
  // Reached only for a value outside the four named kinds.
  return QMessageBox::NoIcon;
}

// The modal box with the Italian button texts (Qt's own would follow the process locale).
bool ShowModalBox(QWidget* parent, const MessageRequest& request) {
  QMessageBox box(IconOf(request.kind), request.caption, request.text, QMessageBox::NoButton,
                  parent);
  if (request.kind != MessageKind::Question) {
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
    return true;
  }
  QPushButton* yes = box.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  box.exec();
  // Escape and the window's close button trigger the escape button No, so only a click on Sì
  // answers true.
  return box.clickedButton() == yes;
}

bool Present(QWidget* parent, MessageKind kind, const QString& text) {
  const MessageRequest request{kind, QGuiApplication::applicationDisplayName(), text};
  const MessagePresenter& presenter = InstalledPresenter();
  return presenter ? presenter(parent, request) : ShowModalBox(parent, request);
}

}  // namespace

MessagePresenter SetMessagePresenter(MessagePresenter presenter) {
  // The old presenter is moved out before the new one is stored, so the caller gets it back whole
  // and can restore it later.
  MessagePresenter previous = std::move(InstalledPresenter());
  InstalledPresenter() = std::move(presenter);
  return previous;
}

bool AskYesNo(QWidget* parent, const QString& text) {
  return Present(parent, MessageKind::Question, text);
}

void ShowInformation(QWidget* parent, const QString& text) {
  Present(parent, MessageKind::Information, text);
}

void ShowWarning(QWidget* parent, const QString& text) {
  WarningBeep();
  Present(parent, MessageKind::Warning, text);
}

void ShowError(QWidget* parent, const QString& text) {
  Present(parent, MessageKind::Error, text);
}

void WarningBeep() {
  QApplication::beep();
}

}  // namespace vz

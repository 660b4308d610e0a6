/*
 * A right-aligned numeric line edit. It replaces its regular-expression validator whenever
 * whole-number mode changes, and it turns a typed point into a comma before the base line edit
 * sees the key.
 */
#include "widgets/DBNumericEdit.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace vz {
namespace {

QValidator* MakeValidator(bool wholeNumbers, QObject* parent) {
  // Every part of either pattern is optional, so an empty text or a lone minus already matches. In
  // decimal mode "-3,25" passes, but a second comma never does.
  const QString pattern =
      wholeNumbers ? QStringLiteral("-?[0-9]*") : QStringLiteral("-?[0-9]*(,[0-9]*)?");
  return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

}  // namespace

DBNumericEdit::DBNumericEdit(QWidget* parent) : DBLineEdit(parent) {
  setAlignment(Qt::AlignRight);
  setValidator(MakeValidator(wholeNumbers_, this));
}

void DBNumericEdit::setWholeNumbers(bool value) {
  wholeNumbers_ = value;
  const QValidator* old = validator();
  // The new validator is installed before the old one is deleted, so the edit never refers to a
  // freed validator.
  setValidator(MakeValidator(wholeNumbers_, this));
  delete old;
}

void DBNumericEdit::keyPressEvent(QKeyEvent* event) {
  // The point of the numeric keypad is the decimal separator of the Italian settings.
  if (!wholeNumbers_ && event->text() == QStringLiteral(".")) {
    // A synthetic comma key carrying the original modifiers replaces the point, so the validator
    // and the text both receive a comma.
    QKeyEvent comma(event->type(), Qt::Key_Comma, event->modifiers(), QStringLiteral(","));
    DBLineEdit::keyPressEvent(&comma);
    return;
  }
  DBLineEdit::keyPressEvent(event);
}

}  // namespace vz

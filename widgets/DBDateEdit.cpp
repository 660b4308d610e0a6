/*
 * Extends DBLineEdit with a popup calendar. The date lives only as text and is converted to and
 * from QDate through the program's date routines. A calendar click, a calendar activation and the
 * today button all go through pick, which closes the popup and hands the date to chooseDate, and
 * so to typeText as if typed. setDate only replaces the text.
 */
#include "widgets/DBDateEdit.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "widgets/TextConversion.h"

namespace vz {
namespace {

// "dd/mm/yyyy" has ten characters.
constexpr int kDateChars = 10;

QDate ToQDate(TDateTime value) {
  int year = 0, month = 0, day = 0;
  DecodeDate(value, year, month, day);
  return QDate(year, month, day);
}

TDateTime FromQDate(const QDate& date) {
  return EncodeDate(date.year(), date.month(), date.day());
}

// An invalid QDate gives empty text, which date() reads back as the null date.
QString DateText(const QDate& date) {
  return date.isValid() ? ToQString(DateToStr(FromQDate(date))) : QString();
}

}  // namespace

DBDateEdit::DBDateEdit(QWidget* parent)
    : DBLineEdit(parent),
      popup_(new QFrame(this, Qt::Popup)),
      calendar_(new QCalendarWidget(popup_)),
      today_(new QPushButton(popup_)) {
  // Limits typing to the ten characters of "dd/mm/yyyy".
  setMaxChars(kDateChars);
  popup_->setFrameShape(QFrame::Box);
  auto* layout = new QVBoxLayout(popup_);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(calendar_);
  layout->addWidget(today_);
  calendar_->setFirstDayOfWeek(Qt::Monday);
  calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  QTextCharFormat sunday = calendar_->weekdayTextFormat(Qt::Sunday);
  sunday.setForeground(Qt::red);
  calendar_->setWeekdayTextFormat(Qt::Sunday, sunday);
  connect(calendar_, &QCalendarWidget::clicked, this, &DBDateEdit::pick);
  // Besides clicks, activation (Enter or a double click in the calendar) also picks the date.
  connect(calendar_, &QCalendarWidget::activated, this, &DBDateEdit::pick);
  // Today comes from vz::Date(), the same clock as the button's label, not from
  // QDate::currentDate.
  connect(today_, &QPushButton::clicked, this, [this] { pick(ToQDate(vz::Date())); });
  // The arrow action at the edit's trailing edge opens the calendar, as F4 and Alt+Down do.
  QAction* drop =
      addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  connect(drop, &QAction::triggered, this, &DBDateEdit::showCalendar);
}

QDate DBDateEdit::date() const {
  TDateTime value = 0;
  // Empty text is tested first, so it never reaches the parser and always gives the null date.
  if (text().isEmpty() || !TryStrToDate(ToAnsi(text()), value)) return QDate();
  return ToQDate(value);
}

void DBDateEdit::setDate(const QDate& date) {
  setText(DateText(date));
}

bool DBDateEdit::chooseDate(const QDate& date) {
  return typeText(DateText(date));
}

void DBDateEdit::showCalendar() {
  const QDate shown = date();
  calendar_->setSelectedDate(shown.isValid() ? shown : ToQDate(vz::Date()));
  today_->setText(QStringLiteral("Oggi: ") + ToQString(DateToStr(vz::Date())));
  popup_->adjustSize();
  // The popup is a top-level window, so the edit's bottom-left corner is mapped to global
  // coordinates.
  popup_->move(mapToGlobal(QPoint(0, height())));
  popup_->show();
  // The calendar takes the focus so that the arrow keys and Enter work on it at once.
  calendar_->setFocus(Qt::PopupFocusReason);
}

void DBDateEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F4 ||
      (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
    showCalendar();
    return;
  }
  DBLineEdit::keyPressEvent(event);
}

void DBDateEdit::pick(const QDate& date) {
  // The popup is hidden before the write, so it is closed even when the write fails and beeps.
  popup_->hide();
  if (!chooseDate(date)) QApplication::beep();
}

}  // namespace vz

#pragma once
// DBDateEdit: a date edit ("dd/mm/yyyy") with a drop-down calendar whose weeks begin on Monday,
// with Sundays marked and a button "Oggi: " followed by today's date. Empty text is the null
// date. Bound to a date field it reads and writes the field as DBLineEdit does; a date picked
// from the calendar is written at once. Without a data source it is a plain date edit.
#include <QDate>

#include "widgets/DBLineEdit.h"

class QCalendarWidget;
class QFrame;
class QPushButton;

namespace vz {

class DBDateEdit : public DBLineEdit {
  Q_OBJECT

 public:
  explicit DBDateEdit(QWidget* parent = nullptr);

  // The date in the text; invalid when the text is empty or not a date.
  QDate date() const;
  // Shows `date` (an invalid one empties the edit) without editing the dataset.
  void setDate(const QDate& date);
  // Takes `date` as the operator's choice: puts the dataset into editing and writes the field.
  // An invalid date writes null. False when the dataset cannot be edited or the write failed
  // (the error box was shown then).
  bool chooseDate(const QDate& date);

  // Opens the calendar below the edit, on the shown date (today when there is none).
  void showCalendar();
  QFrame* calendarPopup() const { return popup_; }
  QCalendarWidget* calendar() const { return calendar_; }
  QPushButton* todayButton() const { return today_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void pick(const QDate& date);

  QFrame* popup_;
  QCalendarWidget* calendar_;
  QPushButton* today_;
};

}  // namespace vz

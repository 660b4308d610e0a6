#pragma once
// TFormComuni: the municipality picker ("Comuni"), where the operator fills the municipality,
// postcode and province of the address book's current recipient from "Comuni.d", the list of
// Italian municipalities delivered in the program's folder. The picker owns its own table on
// that file, opened each time the window becomes active and sorted by name; the table is never
// changed nor written, and goes away with the window.
//
// "&Inserisci", a double click on the grid and Enter on it put the recipient into editing (an
// empty address book gets a new recipient) and copy the three values into it without posting:
// the address book's "Conferma" stores them. A list that could not be opened, or holds no
// municipality, is reported and changes nothing; a failed opening is reported only once per
// window, however often it becomes active again.
//
// Controls by object name: the grid "DBGridEh2", the buttons "SpeedButton1" (Inserisci) and
// "SpeedButton2" (Chiudi).
#include <QDialog>
#include <QPointer>
#include <memory>

#include "db/DataSource.h"

namespace vz {

class DBGrid;
class TArnoTable;

class TFormComuni : public QDialog {
  Q_OBJECT

 public:
  // Frees itself when closed. The table binds to DataModule1 at the first activation, so the
  // picker may be made before the data module.
  explicit TFormComuni(QWidget* parent = nullptr);
  ~TFormComuni() override;

  TArnoTable& Comuni() const { return *comuni_; }
  DBGrid& Grid() const { return *grid_; }

  // The window became active: opens the table (nothing when it is open already).
  void FormActivate();
  // "&Inserisci": copies the current municipality into the current recipient and closes.
  void SpeedButton1Click();
  // A title click: sorts by "Comune", "Provincia" or "CODAVVPOST" after the column's position.
  void DBGridEh2TitleBtnClick(int column);

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<TArnoTable> comuni_;
  TDataSource comuniSou_;
  DBGrid* grid_ = nullptr;
  bool openFailureShown_ = false;
};

// The program's reference to the picker made last (at start-up or by the address book's
// "Località" button); null once that picker is gone.
extern QPointer<TFormComuni> FormComuni;

}  // namespace vz

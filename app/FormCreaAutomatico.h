#pragma once
// TFormCreaAutomatico: the automatic-creation window ("Creazione automatico cartolina AR"),
// where the operator selects recipients from a scratch copy of the address book and creates
// one card of the batch for each, with consecutive numbers. The program makes the one window
// at start-up, owned by the main window, which shows it modally; closing it only hides it, so
// the copy with its selection and the window's values last for the whole run.
//
// Controls by object name: the grid "Griglia", "Button1" (select all), "Button2" (select
// none), "Button3" (create), "tefxSpeedButton2" (close), the number "CodiceRaccomanda" and its
// check digit "CControllo", the type boxes "CheckRaccomandata", "CheckPacco",
// "CheckAssicurata", the insured amount "AssicurataEuro", the date "DataSpedizione", the
// postage "PDJAffrancatura", the office "PDJUfficio" with the list "TeDBLookupComboBox1", the
// postage switch "CheckImportoEsecutori" and the progress bar "ProgressBar1".
#include <QDialog>
#include <memory>

#include "db/DataSource.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;

namespace vz {

class DBDateEdit;
class DBGrid;
class DBLookupComboBox;
class FormStorage;
class TFormPrincipale;
class TMemData;

class TFormCreaAutomatico : public QDialog {
  Q_OBJECT

 public:
  // Binds to DataModule1, which must exist; the cards go into `principale`'s batch.
  explicit TFormCreaAutomatico(TFormPrincipale& principale);
  ~TFormCreaAutomatico() override;

  // The scratch copy; null before the window was first shown.
  TMemData* MemClienti() const { return memClienti_.get(); }

  // Builds the copy of the recipients again unless the main window says it is up to date.
  void FormActivate();
  // Sets `Selezione` of every row the copy yields (the grid's filter applied).
  void Seleziona(bool value);
  // "Crea Raccomandate dai destinatari selezionati".
  void Button3Click();
  void TeDBLookupComboBox1CloseUp(bool chosen);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildSettings();
  void BuildGrid();
  QCheckBox* TypeBox(const QString& caption, const char* name);

  TFormPrincipale& principale_;
  std::unique_ptr<TMemData> memClienti_;
  TDataSource appoSou_;
  DBGrid* grid_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLineEdit* codice_ = nullptr;
  QLineEdit* controllo_ = nullptr;
  QCheckBox* raccomandata_ = nullptr;
  QCheckBox* pacco_ = nullptr;
  QCheckBox* assicurata_ = nullptr;
  QLineEdit* assicurataEuro_ = nullptr;
  DBDateEdit* data_ = nullptr;
  QLineEdit* affrancatura_ = nullptr;
  QLineEdit* ufficio_ = nullptr;
  DBLookupComboBox* uffici_ = nullptr;
  QCheckBox* importoEsecutori_ = nullptr;
  FormStorage* storage_ = nullptr;
};

}  // namespace vz

#pragma once
// TFormPrincipale: the main window, where the operator composes the card batch card by card
// over the picture of the return-receipt form, moves through it, saves and loads it, and
// starts the prints. Closing it ends the program.
//
// Controls carry the object names the tests and the other windows find them by: the number
// edit "PDJDNumRaccoma", the check digit "PDJDCodiceControllo", the other card edits "DB" +
// field name ("DBDestinatario"), the type boxes "DBRaccomandata", "DBPacco", "DBAssicurata",
// the postage label and edit "LabelAffrancatura" and "PDJAffrancatura", the post-office list
// "TeDBLookupComboBox1", the record id "RecIdRaccomanda", the buttons "Destinatari",
// "AnagraficaAzienda", "UfficiPostali", "PulsanteStampe", "CreazioneAutomatica",
// "AltreFunzioni", "Esci", "tefxSpeedButton4" (Nuova), "TeButton7" (Azzera tutto), the
// navigator "Navigatore" and the menu entries by their handler's name.
#include <QWidget>
#include <functional>

#include "app/CardBatch.h"
#include "app/CardPrints.h"
#include "db/DataSource.h"

class QAction;
class QMenu;
class QLabel;
class QFrame;
class QSpinBox;

namespace vz {

class DBLineEdit;
class TPostOfficeList;

class TFormPrincipale : public QWidget {
  Q_OBJECT

 public:
  // `settingsFile` is the INI file of the settings kept for the whole machine; the window's
  // settings are read from it now and written back when the window closes or is destroyed.
  explicit TFormPrincipale(const QString& settingsFile, QWidget* parent = nullptr);
  ~TFormPrincipale() override;

  TCardBatch& Batch() { return batch_; }
  TMemData& Raccomanda() { return batch_.Raccomanda(); }
  TDataSource& RaccomandaSou() { return raccomandaSou_; }
  TCardPrints& Prints() { return prints_; }

  // The post offices the list offers: rows of `source`'s dataset, field `Ufficio`. Not owned;
  // must outlive the window or be unset first.
  void SetUfficioSource(TDataSource* source);

  // True while the automatic creation holds an up-to-date copy of the recipients.
  bool DestinatariCaricati() const { return destinatariCaricati_; }
  void SetDestinatariCaricati(bool value) { destinatariCaricati_ = value; }

  // Texts the save and open dialogs answer: the chosen file (UTF-8 path as QString), or an
  // empty text when the operator cancelled. The defaults run the file dialogs.
  using FileChooser = std::function<QString(QWidget* parent)>;
  void SetFileChoosers(FileChooser save, FileChooser open);

  // ---- handlers; each raises what its dataset operations raise (the window runs them
  // through the error guard) ----

  // The number edit was left: with 11 or more characters the check digit is computed into
  // the card; otherwise the focus goes back to the number edit.
  void PDJDNumRaccomaExit();
  // A post office was picked from the list: the card and the last office used take it.
  void TeDBLookupComboBox1CloseUp(const QString& ufficio);
  // "Nuova": completes the current card's empty date and office, goes to the last card and
  // appends the card that follows it.
  void tefxSpeedButton4Click();
  // "Azzera tutto": empties the batch after the operator's confirmation.
  void TeButton7Click();
  // The postage switch: shows or hides the postage label and edit.
  void CampoImportoaffrancatura1Click();
  // The window became active: the postage switch's caption follows the label's visibility.
  void FormActivate();
  // "Cartolina Corrente (F5)" and the F5 key: posts the card being edited, prints it, and
  // after the last card moves the focus to the recipient of the card that follows it.
  void PulsanteStampeClick();
  // "Stampa tutte le cartoline".
  void Duplicabollettino1Click();
  // "Stampa Cartoline etichette A4": shows the A4 panel, the focus in its number of blanks.
  void StampaCartolinefoglioA41Click();
  // The A4 panel's "Chiudi" and "Stampa" (which closes the panel once the sheet is printed).
  void TeButton8Click();
  void TeButton9Click();
  // "Stampa distinta".
  void MenuItem1Click();
  // "Stampa Indirizzi".
  void StampaIndirizzi1Click();
  void Salvatuttiibollettiniinmemoria1Click();
  void Caricatuttiibollettiniinmemoria1Click();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildTopBar();
  QWidget* BuildCardArea();
  void BuildBottomBar();
  void BuildMenu(QWidget* button);
  void BuildPrints();
  DBLineEdit* AddEdit(QWidget* area, const char* field, const QRect& place,
                      const char* name = nullptr);
  void BindNumberRule();
  void LoadSettings();
  void SaveSettings();

  TCardBatch batch_;
  TDataSource raccomandaSou_;
  TCardPrints prints_{batch_};
  QString settingsFile_;
  bool destinatariCaricati_ = false;
  FileChooser chooseSaveFile_;
  FileChooser chooseOpenFile_;

  DBLineEdit* numero_ = nullptr;
  DBLineEdit* destinatario_ = nullptr;
  QLabel* labelAffrancatura_ = nullptr;
  DBLineEdit* affrancatura_ = nullptr;
  TPostOfficeList* uffici_ = nullptr;
  QMenu* altreFunzioni_ = nullptr;
  QAction* campoAffrancatura_ = nullptr;
  QFrame* pannelloA4_ = nullptr;
  QSpinBox* numeroBrelico_ = nullptr;
};

}  // namespace vz

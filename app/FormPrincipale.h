#pragma once
// TFormPrincipale: the main window, where the operator composes the card batch card by card
// over the picture of the return-receipt form, moves through it, saves and loads it, and
// starts the prints. Closing it ends the program.
//
// Controls carry the object names the tests and the other windows find them by: the number
// edit "PDJDNumRaccoma", the check digit "PDJDCodiceControllo", the other card edits "DB" +
// field name ("DBDestinatario"), the type boxes "DBRaccomandata", "DBPacco", "DBAssicurata",
// the postage label and edit "LabelAffrancatura" and "PDJAffrancatura", the post-office list
// "TeDBLookupComboBox1", the hidden last office "StoreUfficio", the record id
// "RecIdRaccomanda", the buttons "Destinatari",
// "AnagraficaAzienda", "UfficiPostali", "PulsanteStampe", "CreazioneAutomatica",
// "AltreFunzioni", "Esci", "tefxSpeedButton4" (Nuova), "TeButton7" (Azzera tutto), the
// navigator "Navigatore" and the menu entries by their handler's name.
#include <QWidget>
#include <vector>

#include "app/CardBatch.h"
#include "app/CardPrints.h"
#include "db/DataSource.h"

class QAction;
class QMenu;
class QLabel;
class QLineEdit;
class QFrame;
class QSpinBox;

namespace vz {

class CardImport;
class DBLineEdit;
class DBLookupComboBox;
class TFormCreaAutomatico;
class TUffici_Postali;

class TFormPrincipale : public QWidget {
  Q_OBJECT

 public:
  // The window's settings are kept for the whole machine (FormStorage, SettingsScope::Machine):
  // restored each time it is shown and written back each time it closes.
  explicit TFormPrincipale(QWidget* parent = nullptr);
  ~TFormPrincipale() override;

  CardBatch& Batch() { return batch_; }
  TMemData& Raccomanda() { return batch_.Raccomanda(); }
  TDataSource& RaccomandaSou() { return raccomandaSou_; }
  CardPrints& Prints() { return prints_; }

  // The post offices the list offers: rows of `source`'s dataset, field `Ufficio`. Not owned;
  // must outlive the window or be unset first.
  void SetUfficioSource(TDataSource* source);

  // The post-office window that "Uffici postali" shows; the program makes it at start-up with
  // this window as its parent, which owns it.
  void SetUfficiPostali(TUffici_Postali* window) { ufficiPostali_ = window; }
  // The automatic-creation window that "Creazione Automatica" shows; made like the post-office
  // window.
  void SetFormCreaAutomatico(TFormCreaAutomatico* window) { formCreaAutomatico_ = window; }

  // True while the automatic creation holds an up-to-date copy of the recipients.
  bool DestinatariCaricati() const { return destinatariCaricati_; }
  void SetDestinatariCaricati(bool value) { destinatariCaricati_ = value; }

  // The last post office used, which every new card starts with and which is kept between
  // runs.
  QString StoreUfficio() const;
  void SetStoreUfficio(const QString& ufficio);

  // ---- handlers; each raises what its dataset operations raise (the window runs them
  // through the error guard) ----

  // "Destinatari": the automatic creation's copy of the recipients is out of date from now on;
  // a new address book, shown modally; it frees itself when closed.
  void DestinatariClick();
  // "Anagrafica azienda": a new company window, shown modally; it frees itself when closed.
  void AnagraficaAziendaClick();
  // "Uffici postali": shows the post-office window modally (nothing before it exists).
  void UfficiPostaliClick();
  // "Creazione Automatica": shows the automatic-creation window modally.
  void CreazioneAutomaticaClick();
  // The number edit was left: with 11 or more characters the check digit is computed into
  // the card; otherwise the focus goes back to the number edit.
  void PDJDNumRaccomaExit();
  // The post-office list closed; when an office was `chosen` the card and the last office
  // used take it, otherwise nothing changes.
  void TeDBLookupComboBox1CloseUp(bool chosen);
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
  // "Importa bollettini da excel" (not shown): the card import of the column panel's letters.
  void Importabollettinidaexcel1Click();
  // "Configura colonne excel" (not shown): shows the column panel.
  void Configuracolonneexcel1Click();
  CardImport& ImportCards() { return *cardImport_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void BuildTopBar();
  QWidget* BuildCardArea();
  void BuildBottomBar();
  void BuildMenu(QWidget* button);
  void BuildPrints();
  // Binds `edit` to `field` of the card and lays it on `place`; named "DB" + field unless
  // `name` is given.
  DBLineEdit* AddEdit(DBLineEdit* edit, const char* field, const QRect& place,
                      const char* name = nullptr);
  void BuildRecipientLines(QWidget* area, std::vector<QWidget*>& tabOrder);
  void BindNumberRule();

  CardBatch batch_;
  TDataSource raccomandaSou_;
  CardPrints prints_{batch_};
  bool destinatariCaricati_ = false;

  DBLineEdit* numero_ = nullptr;
  DBLineEdit* destinatario_ = nullptr;
  QLabel* labelAffrancatura_ = nullptr;
  DBLineEdit* affrancatura_ = nullptr;
  DBLookupComboBox* uffici_ = nullptr;
  QLineEdit* storeUfficio_ = nullptr;
  QMenu* altreFunzioni_ = nullptr;
  QAction* campoAffrancatura_ = nullptr;
  QFrame* pannelloA4_ = nullptr;
  QSpinBox* numeroBrelico_ = nullptr;
  TUffici_Postali* ufficiPostali_ = nullptr;
  TFormCreaAutomatico* formCreaAutomatico_ = nullptr;
  CardImport* cardImport_ = nullptr;
};

}  // namespace vz

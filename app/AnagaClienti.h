#pragma once
// TAnagaClienti: the address book ("Inserisci in questa Anagrafica i destinatari da utilizzare
// nelle Cartoline"), where the operator keeps the recipients of the cards, the data module's
// Clienti: a read-only grid on the left, the record inspector of the current recipient on the
// right, and a bottom bar with the commands, the import button and a navigator.
//
// What reaches "Clienti.d": while the window is open, every post of a recipient writes the
// whole table and accepts its changes at once, however it comes: "Conferma", or the grid, the
// navigator or the keys moving off an edited recipient (a program that ends in between would
// otherwise lose it). "Cancella" writes after its delete; "Nuovo", "&Duplica", "Stampa" and
// closing the window post what is under way first. "Annulla" drops only the pending edit or new
// record. An import that appends thousands of recipients holds those writes back and writes
// once, at its end.
//
// A title click sorts the whole table by the clicked column's field; the order belongs to the
// data module's table, so it lasts after the window closes. The window can be made before the
// data module exists (at start-up); it binds to it when made later, or when first shown.
//
// Controls by object name: the grid "DBGridEh1", the inspector "DBInspector1", the command bar
// "SpeedBar1" (buttons found by caption), the import button "Importa" with its entries
// "Importadatidaexcel1" and "ConfiguracolonneExcel1", the import's panel "Panel2", the
// navigator "Navigatore". The panel's letters and "Azzera anagrafiche" are kept per user.
#include <QDialog>

#include "db/DataSource.h"
#include "report/DataSetReportSource.h"
#include "report/Report.h"

class QMenu;
class QToolButton;

namespace vz {

class DBGrid;
class DBInspector;
class DBNavigator;
class RecipientsImport;
class SpeedBar;

class TAnagaClienti : public QDialog {
  Q_OBJECT

 public:
  // Frees itself when closed.
  explicit TAnagaClienti(QWidget* parent = nullptr);
  ~TAnagaClienti() override;

  DBGrid& Grid() const { return *grid_; }
  DBInspector& Inspector() const { return *inspector_; }
  SpeedBar& Bar() const { return *bar_; }
  DBNavigator& Navigator() const { return *navigator_; }
  TDataSource& ClientiSou() { return clientiSou_; }
  Report& repReport1() { return report_; }

  // "Importa" opens ImportaMenu: "Importa dati da excel", a separator, "Configura colonne
  // Excel". The import's column panel lies under the grid.
  QToolButton* ImportaButton() const { return importa_; }
  QMenu* ImportaMenu() const { return importaMenu_; }
  RecipientsImport& ImportRecipients() const { return *importPanel_; }

  // Templates are looked up in the current directory, then in `folder` (empty: the folder of
  // the program file).
  void SetProgramFolder(QString folder) { programFolder_ = std::move(folder); }

  // Posts the recipient being edited or inserted when it was changed (an untouched new one is
  // dropped), then writes the whole table to "Clienti.d" and accepts its changes; nothing is
  // written while the table holds no unwritten change. Raises the table's errors; after a
  // failed write the changes stay in memory for the next one.
  void WriteClienti();

  // ---- handlers; each raises what its table operations raise (the controls run them through
  // the error guard) ----

  // "Nuovo": a new empty recipient in insert state, the focus on "Numero".
  void SpeedItem7Click();
  // "Cancella": after the operator's Yes, deletes the current recipient and writes the table;
  // nothing, and no question, on an empty table.
  void SpeedItem8Click();
  // "Conferma": posts the recipient and writes the table.
  void BotConfermaClick();
  // "Annulla": drops the pending edit or new recipient.
  void BotAnnullaClick();
  // "&Duplica": after the operator's Yes, a copy of the current recipient in insert state, the
  // focus on "Descrizione".
  void SpeedItem11Click();
  // "Stampa": the list of every recipient in the table's order, in the preview; the template
  // "ElencoClienti.fr3" missing is an error naming it.
  void SpeedItem12Click();
  // A title click: the table sorted by the field of the column at `column` (from 0).
  void DBGridEh1TitleBtnClick(int column);
  // "Conferma" and "Annulla" enabled exactly while the table is being edited or inserted.
  void ClientiSouStateChange();
  // The "Località" row's button: the municipality picker, modal.
  void DBInspector1Row4EditButtonClick();
  // "Importa dati da excel": the recipients import of the column panel's letters; it writes
  // the table itself.
  void Importadatidaexcel1Click();
  // "Configura colonne Excel": shows the column panel.
  void ConfiguracolonneExcel1Click();

  // AfterPost of the recipients while the window is bound to them: the table is written and
  // its changes accepted. A failed write raises; the record stays posted and the table keeps
  // its unsaved changes for the next write.
  void ClientiAfterPost(TDataSet& dataSet);

  // Ends the window as QDialog does, after the pending edit was posted (or an untouched new
  // recipient dropped) and the table written. A post that fails keeps the window open; a write
  // that fails is shown and the window closes, its changes kept in memory.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildInspector();
  QWidget* BuildBottomBar();
  void BuildImportMenu();
  // Binds the window to DataModule1 when it exists and the window is not bound yet.
  void BindDataModule();

  TDataSource clientiSou_;
  // The recipients' AfterPost before the window bound them, given back when it goes.
  TDataSetNotifyEvent previousAfterPost_;
  DataSetReportSource repDBDestinatari_;
  Report report_;
  QString programFolder_;
  DBGrid* grid_ = nullptr;
  DBInspector* inspector_ = nullptr;
  SpeedBar* bar_ = nullptr;
  QToolButton* conferma_ = nullptr;
  QToolButton* annulla_ = nullptr;
  QToolButton* importa_ = nullptr;
  QMenu* importaMenu_ = nullptr;
  RecipientsImport* importPanel_ = nullptr;
  DBNavigator* navigator_ = nullptr;
};

}  // namespace vz

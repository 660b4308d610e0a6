#pragma once
// RecipientsImport: the address book's import of recipients into `Clienti`. It is the column
// panel `Panel2` (hidden until shown), where the operator gives the sheet column of thirteen
// recipient fields by their letters, the first data row and whether the address book is
// emptied first ("Azzera anagrafiche"), together with the Excel importer `ImportaExcel` and
// the dBase importer `ImportFromDBF1` that no visible control starts.
//
// An import changes "Clienti.d" only when it succeeds: the table is then written once, at the
// end. One row that fails fails the whole run, which still goes on to name every such row. An
// emptying asked for happens once the workbook has been read, so an unreadable file empties
// nothing; a failed or cancelled run leaves the file as it was and puts the table in memory
// back as the file holds it.
//
// Object names: the panel "Panel2", the letter edits "IDCodice" ... "IDNCivico", the first row
// "CurrencyEdit1", the check box "CheckAzzera", "Chiudi" "SpeedButton3" and the never shown
// dBase button "Button3".
#include <QFrame>
#include <QStringList>
#include <vector>

#include "app/ExcelImportSetup.h"
#include "import/ImportFromDBF.h"
#include "import/ImportFromXLS.h"

class QCheckBox;
class QLineEdit;

namespace vz {

class TArnoDatabase;
class TArnoTable;

class RecipientsImport : public QFrame {
  Q_OBJECT

 public:
  // The panel of an address book that may be made before its table: the imports need
  // SetClienti first.
  explicit RecipientsImport(QWidget* parent);
  // Imports into `clienti`, written through `database`; both must outlive the panel.
  void SetClienti(TArnoTable& clienti, TArnoDatabase& database);

  TImportFromXLS& ImportaExcel() { return importaExcel_; }
  TImportFromDBF& ImportFromDBF1() { return importFromDBF1_; }

  // The panel's settings the address book keeps between openings (the letters, except those
  // of "Indirizzo 1" and "N° Civico", and "Azzera anagrafiche"), as FormStorage names them.
  static QStringList StoredSettings();

  // "Importa dati da excel" (precondition: SetClienti was called): refuses letters that name no
  // column, builds the mapping lines (none when every edit is empty: the importer then maps the
  // header row's columns), asks for the workbook (a cancelled dialog ends the command), reads the
  // first row (a number with a fractional part raises the conversion error before anything
  // changes), runs the import and tells the operator how it went: a run with rows that failed
  // names each of them by sheet row, field, column and reason. Raises what the checks and the
  // importer's start raise, and a failed write of the table.
  void Importadatidaexcel1Click();
  // "Configura colonne Excel": shows the panel; its "Chiudi" hides it.
  void ConfiguracolonneExcel1Click() { show(); }
  void SpeedButton3Click() { hide(); }
  // The dBase import of "Importa dati": after the operator's confirmation and the file's
  // choice, appends or updates recipients by `Numero`, blanks the values that only repeat a
  // field name of the table, writes the table, deletes the recipients with a `DescriSuCC1`
  // and writes the table again.
  void Button3Click();

 private:
  void BuildPanel();
  void ConfigureImporters();
  // The table after the Excel import: written on success, otherwise read back from its file;
  // then the operator's message.
  void ConcludeExcelImport();
  void WriteClienti();
  void BlankFieldNameValues();
  void DeleteStatRecipients();

  TArnoTable* clienti_ = nullptr;
  TArnoDatabase* database_ = nullptr;
  TImportFromXLS importaExcel_;
  TImportFromDBF importFromDBF1_;
  std::vector<ColumnChoice> letters_;
  QLineEdit* firstRow_ = nullptr;
  QCheckBox* checkAzzera_ = nullptr;
  bool emptied_ = false;
  // The rows the run could not import, one line each, for the operator's message.
  QStringList failedRows_;
};

}  // namespace vz

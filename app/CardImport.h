#pragma once
// CardImport: the main window's card import from an Excel workbook. It is the column panel
// (hidden until shown), where the operator gives the sheet column of each card field by its
// letters and the sheet row the cards start at, together with the importer `ImportaExcel` that
// appends one card per sheet row to the batch. After each card the check digit is computed and
// the type code of the "Tipo" column ("1", "2", "3") becomes the card's dispatch type.
//
// Object names: the panel "PannelloImportazione", the letter edits "IM_Tipo", "IM_NRaccoma",
// "IM_Importo", "IM_DataSpedizione", "IM_Ufficio", "IM_Destinatario", "IM_Indirizzo",
// "IM_Numero", "IM_Cap", "IM_Localita", "IM_Provincia", the first row "NumPrimaRiga" and the
// button "ChiudiButton1"; the window stores their values.
#include <QFrame>
#include <QStringList>
#include <vector>

#include "app/ExcelImportSetup.h"
#include "import/ImportFromXLS.h"

class QSpinBox;

namespace vz {

class CardBatch;

class CardImport : public QFrame {
  Q_OBJECT

 public:
  // The importer appends to `batch`'s cards; `batch` must outlive the panel.
  CardImport(CardBatch& batch, QWidget* parent);

  TImportFromXLS& ImportaExcel() { return importaExcel_; }

  // The import: refuses letters that name no column, asks for the workbook (a cancelled
  // dialog ends the command), builds the mapping lines, runs the importer from the first row
  // on and tells the operator how it went: the cards imported, the sheet rows skipped with
  // their reason and the cards whose number takes no check digit, or why the workbook could
  // not be read. Raises what the letter check and the importer's start raise.
  void Importa();
  // After each imported card: the check digit when the number can take one (a card whose
  // number cannot keeps none, is named in the outcome, and the import goes on), and the type
  // of the exact codes "1", "2" and "3" in `Mit_Numero`.
  void ImportaExcelAfterRecordEvent(TImportBaseComponent& sender, bool& abort);
  // A row that fails is skipped and the import goes on; its sheet row and reason are kept for
  // the outcome.
  void ImportaExcelErrorEvent(TImportBaseComponent& sender, const std::exception& error,
                              bool& abort);
  // "Chiudi": hides the panel.
  void ChiudiButton1Click() { hide(); }

 private:
  void ShowOutcome(const QString& file);

  CardBatch& batch_;
  TImportFromXLS importaExcel_;
  std::vector<ColumnChoice> letters_;
  QSpinBox* numPrimaRiga_ = nullptr;
  // What the run met, one line per sheet row, for the outcome.
  QStringList skippedRows_;
  QStringList withoutDigit_;
  // Cards added by the run so far that the per-record event has seen to.
  int cardsSeen_ = 0;
};

}  // namespace vz

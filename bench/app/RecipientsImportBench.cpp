// The recipients import at the size of a large address book: 10,000 sheet rows of five
// columns read, appended to the emptied recipients table and written to "Clienti.d".
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>
#include <string>

#include "BenchProgram.h"
#include "SheetWorkbook.h"
#include "TempFolder.h"
#include "app/DataModule1.h"
#include "app/RecipientsImport.h"
#include "layouts/TableLayouts.h"
#include "storage/ArnoTable.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBoxes.h"

namespace {

// The rows written per run, and also the record count the final check expects in Clienti.
constexpr int kRows = 10000;

// The header row comes first, then kRows rows. Cap stays five digits: i = 1 gives "10001" and i =
// 10000 gives "20000".
std::string Workbook() {
  vz::test::SheetTexts rows = {{"Descrizione", "Indirizzo", "Cap", "Citta", "Provincia"}};
  for (int i = 1; i <= kRows; ++i) {
    rows.push_back({"Destinatario " + std::to_string(i), "Via Roma " + std::to_string(i),
                    std::to_string(10000 + i % 89999), "Torino", "TO"});
  }
  return vz::test::SheetWorkbook({rows});
}

void BM_ImportRecipients(benchmark::State& state) {
  vz::BenchApplication();
  vz::TempFolder folder;
  // Every persistent table gets an empty file, so the data module below finds each one it opens.
  for (const vz::TableLayout* layout : vz::PersistentTableLayouts())
    vz::WriteEmptyTableFile(*layout, folder.File(layout->TableName));
  const std::string workbook = folder.Write("destinatari.xls", Workbook());
  vz::TDataModule1 module(folder.Path());
  QWidget window;
  auto* panel = new vz::RecipientsImport(&window);
  panel->SetClienti(*module.Clienti, *module.ArnoDatabase1);
  // Each edit box gets a sheet column letter, matching the header order from Descrizione in A to
  // Provincia in E.
  const std::pair<const char*, const char*> kLetters[] = {{"IDDescrizione", "A"},
                                                          {"IDIndirizzo", "B"},
                                                          {"IDCap", "C"},
                                                          {"IDCitta", "D"},
                                                          {"IDProvincia", "E"}};
  for (const auto& [edit, letters] : kLetters)
    window.findChild<QLineEdit*>(QLatin1String(edit))->setText(QLatin1String(letters));
  // Each run replaces the table, so every iteration imports into the same empty book.
  window.findChild<QCheckBox*>(QStringLiteral("CheckAzzera"))->setChecked(true);
  // Every message is answered with true, so no dialog stops the timed loop.
  vz::ScopedMessagePresenter silent([](QWidget*, const vz::MessageRequest&) { return true; });
  // The file dialog is replaced so the import picks the workbook written above. The old presenter
  // is kept so it can be restored after the loop.
  const vz::FileDialogPresenter previous = vz::SetFileDialogPresenter(
      [&](QWidget*, const vz::FileDialogRequest&) { return QString::fromStdString(workbook); });

  for (auto _ : state) panel->Importadatidaexcel1Click();
  vz::SetFileDialogPresenter(previous);
  // Because CheckAzzera empties the table on each run, Clienti should hold exactly kRows rows at
  // the end, whatever the iteration count.
  if (module.Clienti->RecordCount() != kRows) state.SkipWithError("rows missing");
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_ImportRecipients)->Unit(benchmark::kMillisecond);

}  // namespace

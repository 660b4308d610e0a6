// The address book over 100,000 recipients: opening the window (made, bound and shown, its
// grid painted) and a title click that sorts the whole table by another column.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "BenchProgram.h"
#include "RecipientsTable.h"
#include "TempFolder.h"
#include "app/AnagaClienti.h"
#include "app/DataModule1.h"
#include "layouts/TableLayouts.h"
#include "storage/ArnoTable.h"

namespace vz {
namespace {

constexpr int kRecords = 100000;

// A program folder whose "Clienti.d" holds kRecords recipients, opened by the data module.
struct Program {
  Program() {
    Recipients(kRecords, "")->SaveTableFile(folder.File("Clienti.d"), 0, false, "");
    for (const TableLayout* layout : PersistentTableLayouts())
      if (layout != &ClientiLayout()) WriteEmptyTableFile(*layout, folder.File(layout->TableName));
    dataModule = std::make_unique<TDataModule1>(folder.Path());
  }
  TempFolder folder;
  std::unique_ptr<TDataModule1> dataModule;
};

Program& TheProgram() {
  BenchApplication();
  static Program program;
  return program;
}

void BM_OpenAddressBook(benchmark::State& state) {
  TheProgram();
  for (auto _ : state) {
    auto* window = new TAnagaClienti;
    window->show();
    QApplication::processEvents();
    state.PauseTiming();
    window->close();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

void BM_TitleClickSort(benchmark::State& state) {
  Program& program = TheProgram();
  auto* window = new TAnagaClienti;
  window->show();
  QApplication::processEvents();
  // Descrizione and Cap take turns, so every click really sorts.
  int column = 0;
  for (auto _ : state) {
    column = column == 0 ? 2 : 0;
    window->DBGridEh1TitleBtnClick(column);
    QApplication::processEvents();
  }
  benchmark::DoNotOptimize(program.dataModule->Clienti->IndexFieldNames());
  window->close();
  QApplication::processEvents();
}

BENCHMARK(BM_OpenAddressBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleClickSort)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vz

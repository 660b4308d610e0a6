// Data grid over a large table: opening the grid and going to the table's end read only the
// records of the grid's window, not every record. Counters: `fetches` (records the dataset
// fetched for the grid, per iteration) and `rows` (the grid's window).
#include <benchmark/benchmark.h>

#include <QKeyEvent>
#include <memory>
#include <string>

#include "BenchProgram.h"
#include "db/DataSource.h"
#include "storage/ArnoTable.h"
#include "widgets/DBGrid.h"
#include "widgets/DBGridModel.h"
#include "widgets/DBGridView.h"

namespace vz {
namespace {

constexpr int kRecords = 100000;

// Counts every record the dataset fetches into its buffers.
class CountingTable : public TArnoTable {
 public:
  int fetches = 0;

 protected:
  TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override {
    ++fetches;
    return TArnoTable::GetRecord(buffer, mode, doCheck);
  }
};

// An in-memory table of kRecords recipients, made once.
CountingTable& Table() {
  static std::unique_ptr<CountingTable> table = [] {
    auto made = std::make_unique<CountingTable>();
    made->FieldDefs().Add("Codice", ftInteger);
    made->FieldDefs().Add("Descrizione", ftString, 40);
    made->FieldDefs().Add("Citta", ftString, 25);
    made->Open();
    for (int i = 0; i < kRecords; ++i) {
      made->AppendRecord({Variant(int32_t(i)),
                          Variant::FromAnsi("Destinatario " + std::to_string(i)),
                          Variant::FromAnsi("Citta " + std::to_string(i % 8000))});
    }
    return made;
  }();
  return *table;
}

void BM_OpenAndGoToEnd(benchmark::State& state) {
  BenchApplication();
  CountingTable& table = Table();
  TDataSource source;
  source.SetDataSet(&table);
  int fetches = 0;
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    table.First();
    table.fetches = 0;
    state.ResumeTiming();
    DBGrid grid;
    grid.resize(600, 700);
    grid.setDataSource(&source);
    grid.show();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(grid.view(), &end);
    benchmark::DoNotOptimize(table.Eof());
    fetches = table.fetches;
    rows = grid.model()->rowCount();
  }
  state.counters["fetches"] = fetches;
  state.counters["rows"] = rows;
  if (!table.Eof() || fetches >= kRecords / 100)
    state.SkipWithError("the grid read past its window");
  source.SetDataSet(nullptr);
}
BENCHMARK(BM_OpenAndGoToEnd)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vz

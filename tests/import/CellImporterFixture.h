#pragma once
// An import component over a small sheet of texts (a cell-model source made by code) and a
// display that records what a run showed; shared by the import tests and benchmarks.
#include <memory>
#include <string>
#include <vector>

#include "MemDataTarget.h"
#include "import/ImpCells.h"
#include "import/ImportBaseComponent.h"
#include "rtl/Text.h"

namespace vz::test {

using SheetRows = std::vector<std::vector<std::string>>;

// Reads the rows RowFirst..RowLast (1-based) of a sheet. A reference is column letters or, with
// `byHeader`, first a header text of row RowFieldNames (no regard to case); anything else is
// its own text. The columns are named by the header row.
class CellImporter : public TImportBaseComponent {
 public:
  using TImportBaseComponent::KeyEntries;
  using TImportBaseComponent::MappingEntries;
  using TImportBaseComponent::MergedEntries;
  using TImportBaseComponent::TImportBaseComponent;

  // Each text fills one cell; "" leaves the cell out.
  void SetRows(const SheetRows& rows) {
    cells_.Clear();
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        if (!rows[r][c].empty())
          cells_.SetCellValue(static_cast<int>(r), static_cast<int>(c),
                              Variant::FromAnsi(rows[r][c]), taLeftJustify, -1);
    cells_.RowCount = static_cast<int>(rows.size());
  }
  TSpreadSheetCells& Cells() { return cells_; }
  // Builds the entries of a run as the row loop does.
  void BuildEntries() {
    ParseMappings();
    MergeColumns();
  }

  bool readable = true;
  bool byHeader = false;

 protected:
  void FirstRow() override { position_ = RowFirst() - 1; }
  void NextRow() override { ++position_; }
  bool HasRow() override { return position_ < cells_.RowCount && position_ < RowLast(); }
  int GetRowCount() override { return cells_.RowCount; }
  bool IsSourceReadable() const override { return readable; }
  Variant GetColumnValue(const std::string& reference) override {
    int column = HeaderColumn(reference);
    if (column < 0) column = ColumnIndexFromLetters(reference, cells_.ColCount);
    if (column < 0) return Variant::FromAnsi(reference);
    return cells_.GetCellValue(position_, column);
  }
  void BuildColumns() override {
    for (int c = 0; c < cells_.ColCount; ++c) Columns().Add().FieldName = HeaderText(c);
  }

 private:
  std::string HeaderText(int column) const {
    const Variant value = cells_.GetCellValue(RowFieldNames() - 1, column);
    return value.IsNull() ? std::string() : value.ToAnsi();
  }
  int HeaderColumn(const std::string& reference) const {
    if (!byHeader || RowFieldNames() < 1) return -1;
    for (int c = 0; c < cells_.ColCount; ++c)
      if (SameText(HeaderText(c), reference)) return c;
    return -1;
  }

  TSpreadSheetCells cells_;
  int position_ = 0;
};

// What the runs showed, in order: "open <caption>|<status>|<counters>|<animation>", "range a b
// c", "update <status> <processed>/<errors>/<added>/<deleted>/<updated>", "close",
// "message <text>", "wait 1" / "wait 0".
struct DisplayLog {
  std::vector<std::string> calls;
  bool opens = true;
  int cancelAfterUpdates = -1;  // the operator presses Cancel during that many-th update
  int updates = 0;
  bool canceled = false;
};

class RecordingDisplay : public ImpDisplay {
 public:
  explicit RecordingDisplay(DisplayLog& log) : log_(log) {}
  bool OpenProgress(const ImpProgressCaptions& c) override {
    log_.calls.push_back("open " + c.Caption + "|" + c.Status + "|" + std::to_string(c.Counters) +
                         "|" + std::to_string(c.Animation));
    return log_.opens;
  }
  void SetProgressRange(int min, int max, int position) override {
    log_.calls.push_back("range " + std::to_string(min) + " " + std::to_string(max) + " " +
                         std::to_string(position));
  }
  bool UpdateProgress(const std::string& status, const ImpProgressCounters& n) override {
    log_.calls.push_back("update " + status + " " + std::to_string(n.Processed) + "/" +
                         std::to_string(n.Errors) + "/" + std::to_string(n.Added) + "/" +
                         std::to_string(n.Deleted) + "/" + std::to_string(n.Updated));
    if (++log_.updates == log_.cancelAfterUpdates) log_.canceled = true;
    return true;
  }
  bool CloseProgress() override {
    log_.calls.push_back("close");
    return true;
  }
  bool ProgressCanceled() const override { return log_.canceled; }
  void ShowResultMessage(const std::string& text) override {
    log_.calls.push_back("message " + text);
  }
  void SetWaitCursor(bool wait) override { log_.calls.push_back("wait " + std::to_string(wait)); }

 private:
  DisplayLog& log_;
};

// Fills `importer` with `rows` rows of `columns` cells (the first three whole numbers, the rest
// texts) and one mapping line per column, F0='A', F1='B', ...; returns the target fields they
// need (F0..F2 integers, the rest texts of 30).
inline std::vector<TargetField> PrepareWideImport(CellImporter& importer, int rows, int columns) {
  std::vector<TargetField> fields;
  SheetRows cells(static_cast<size_t>(rows));
  for (int c = 0; c < columns; ++c) {
    const std::string name = "F" + std::to_string(c);
    fields.emplace_back(name, c < 3 ? ftInteger : ftString, 30);
    importer.Mappings().Add(name + "='" + ColumnLettersFromIndex(c + 1) + "'");
    for (int r = 0; r < rows; ++r)
      cells[static_cast<size_t>(r)].push_back(c < 3 ? std::to_string(r * 10 + c)
                                                    : "Testo " + std::to_string(r));
  }
  importer.SetRows(cells);
  return fields;
}

// The timed loop of an import benchmark (`State` is the benchmark library's state): each
// iteration runs the import into a new target of `fields`, made outside the timing.
template <typename State>
void TimeWideImport(State& state, CellImporter& importer, const std::vector<TargetField>& fields,
                    int rows) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TDataSet> target = NewMemDataTarget(fields);
    importer.SetDataSet(target.get());
    state.ResumeTiming();
    importer.Execute();
    if (importer.Statistic().TotalAdded != rows) state.SkipWithError("rows were lost");
  }
}

}  // namespace vz::test

#pragma once
// A TArnoDataset over a table image held in memory, for the dataset tests: the image is made
// from field specs, reloaded by Refresh, and "saved" back into memory.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ArnoCursorFixture.h"
#include "ErrorOf.h"
#include "db/Field.h"
#include "rtl/Exception.h"
#include "rtl/Stream.h"
#include "storage/ArnoDataset.h"

namespace vz::testing {

class TMemoryTable : public TArnoDataset {
 public:
  explicit TMemoryTable(const std::vector<FieldSpec>& specs) {
    TFieldDefs defs;
    for (const FieldSpec& spec : specs) defs.Add(spec.name, spec.type, spec.size);
    image = EmptyTableImage(defs);
  }
  ~TMemoryTable() override { Close(); }

  std::string image;    // what the next open or refresh reads
  int saves = 0;        // SaveIfModified calls that wrote
  bool reloads = true;  // whether Refresh reads the image again
  // Runs after each write, to damage or replace what the next load reads.
  std::function<void(TMemoryTable&)> afterSave;

  using TArnoDataset::CountChange;

 protected:
  void OpenFromSource() override {
    TMemoryStream stream;
    stream.WriteBytes(image);
    LoadStoreFromStream(stream, false);
  }
  void SaveIfModified() override {
    if (!HasUnsavedChanges() || !Store()) return;
    image = SaveImage(*Store());
    ++saves;
    if (afterSave) afterSave(*this);
  }
  bool ReloadsFromSource() const override { return reloads; }
};

// Appends and posts one record with the given field texts.
inline void AddRow(TArnoDataset& table,
                   const std::vector<std::pair<std::string, std::string>>& values) {
  table.Append();
  for (const auto& [name, text] : values) table.FieldByName(name)->SetAsString(text);
  table.Post();
}

// A table (of class Table) opened with the given rows, all of them written and accepted (as if
// read from its file).
template <typename Table = TMemoryTable>
std::unique_ptr<Table> OpenWith(const std::vector<FieldSpec>& specs,
                                const std::vector<Values>& rows) {
  auto table = std::make_unique<Table>(specs);
  table->Open();
  for (const Values& row : rows) AddRow(*table, row);
  table->FlushToFile();
  table->AcceptChanges();
  return table;
}

// The values of one field over the visible records, joined by ','.
inline std::string Column(TArnoDataset& table, const std::string& name) {
  std::string result;
  table.First();
  for (bool first = true; !table.Eof(); first = false) {
    result += (first ? "" : ",") + table.FieldByName(name)->AsString();
    table.Next();
  }
  return result;
}

}  // namespace vz::testing

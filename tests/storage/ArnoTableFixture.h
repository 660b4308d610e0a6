#pragma once
// Table files in a temporary folder for the table, database and session tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ArnoDatasetFixture.h"
#include "TempFolder.h"
#include "rtl/Exception.h"
#include "storage/ArnoDatabase.h"
#include "storage/ArnoTable.h"

namespace vz::testing {

inline std::vector<FieldSpec> ClientiFields() {
  return {{"Codice", ftInteger}, {"Nome", ftString, 30}};
}

// Writes the file of an empty table with `specs` at `path`.
inline void WriteEmptyTable(const std::string& path,
                            const std::vector<FieldSpec>& specs = ClientiFields()) {
  TFieldDefs defs;
  for (const FieldSpec& spec : specs) defs.Add(spec.name, spec.type, spec.size);
  WriteFile(path, EmptyTableImage(defs));
}

// A database on a fresh folder, and file tables on it.
class TableFolder {
 public:
  TableFolder() { database.SetDatabasePath(folder.File("")); }

  // A closed table named `name` on the database, reading `fileName` (created empty unless it
  // exists or `create` is false).
  std::unique_ptr<TArnoTable> Table(const std::string& name, const std::string& fileName,
                                    bool create = true) {
    if (create && !std::filesystem::exists(folder.File(fileName)))
      WriteEmptyTable(folder.File(fileName));
    auto table = std::make_unique<TArnoTable>();
    table->SetName(name);
    table->SetDatabase(&database);
    table->SetTableName(fileName);
    return table;
  }

  // The same table, opened.
  std::unique_ptr<TArnoTable> Opened(const std::string& name, const std::string& fileName) {
    auto table = Table(name, fileName);
    table->Open();
    return table;
  }

  // The Nome values of the file as a fresh table reads them.
  std::string Names(const std::string& fileName) {
    TArnoTable reader;
    reader.SetDatabase(&database);
    reader.SetTableName(fileName);
    reader.Open();
    return Column(reader, "Nome");
  }

  TempFolder folder;
  TArnoDatabase database;
};

}  // namespace vz::testing

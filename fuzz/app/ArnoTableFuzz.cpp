// Opens arbitrary bytes as a table file the way the program opens its tables: a database on
// a folder, a table named after the file, then every field of every record read as text, as
// display text and as its value. Each input is opened once with the fields the file itself
// describes and once with the persistent fields of each of the program's four table layouts,
// as its windows and data module open them. Errors the table reports are fine; undefined
// behaviour, crashes and leaks are findings.
#include <cstdint>
#include <string>

#include "TempFolder.h"
#include "db/Field.h"
#include "layouts/TableLayouts.h"
#include "rtl/Exception.h"
#include "storage/ArnoDatabase.h"
#include "storage/ArnoTable.h"

namespace {

// One folder for the whole run, removed at exit.
const vz::TempFolder& Folder() {
  static const vz::TempFolder folder;
  return folder;
}

void ReadEveryField(vz::TArnoTable& table, size_t fileSize) {
  // A table never has more records than its file has bytes; the bound keeps a damaged
  // count from looping on.
  size_t records = 0;
  for (table.First(); !table.Eof() && records <= fileSize; table.Next(), ++records) {
    for (int i = 0; i < table.FieldCount(); ++i) {
      const vz::TField* field = table.Fields(i);
      (void)field->AsString();
      (void)field->DisplayText();
      (void)field->AsVariant();
    }
  }
}

// Opens the file with the persistent fields of `layout`, or with fields made from the file's
// own descriptors when there is none.
void OpenAndRead(const vz::TableLayout* layout, size_t fileSize) {
  vz::TArnoDatabase database;
  database.SetDatabasePath(Folder().File(""));
  vz::TArnoTable table;
  table.SetName("Fuzz");
  if (layout) vz::CreateLayoutFields(layout->Fields, table);
  table.SetDatabase(&database);
  table.SetTableName("Fuzz.d");
  table.SetPassword("fuzz");
  try {
    table.Open();
    ReadEveryField(table, fileSize);
  } catch (const vz::Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vz::WriteFile(Folder().File("Fuzz.d"), std::string(reinterpret_cast<const char*>(data), size));
  const vz::TableLayout* const layouts[] = {nullptr, &vz::ClientiLayout(),
                                            &vz::UfficioPostaleLayout(), &vz::AnagaAziendaLayout(),
                                            &vz::ComuniLayout()};
  for (const vz::TableLayout* layout : layouts) OpenAndRead(layout, size);
  return 0;
}

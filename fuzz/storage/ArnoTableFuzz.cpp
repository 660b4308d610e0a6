// Opens arbitrary bytes as a table file the way the program opens its tables: a database on
// a folder, a table named after the file, then every field of every record read as text, as
// display text and as its value. Errors the table reports are fine; undefined behaviour,
// crashes and leaks are findings.
#include <cstdint>
#include <string>

#include "TempFolder.h"
#include "db/Field.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vz::WriteFile(Folder().File("Fuzz.d"), std::string(reinterpret_cast<const char*>(data), size));
  vz::TArnoDatabase database;
  database.SetDatabasePath(Folder().File(""));
  vz::TArnoTable table;
  table.SetDatabase(&database);
  table.SetTableName("Fuzz.d");
  table.SetPassword("fuzz");
  try {
    table.Open();
    ReadEveryField(table, size);
  } catch (const vz::Exception&) {
  }
  return 0;
}

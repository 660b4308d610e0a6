// Feeds outside bytes, as a batch file on disk, to the batch-file load of the in-memory
// dataset over fields of every kind a batch uses, then saves what it loaded and loads the saved
// file again. Besides not crashing: a load either replaces the rows by one row per line after
// the header, or fails and leaves the rows that were there, with their ids; and a saved batch
// loads back into rows that save to the very same file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "TempFolder.h"
#include "db/BooleanField.h"
#include "db/DateTimeFields.h"
#include "db/NumericFields.h"
#include "db/StringFields.h"
#include "memdata/DelimitedText.h"
#include "memdata/MemData.h"
#include "rtl/Exception.h"
#include "tests/memdata/MemDataFixture.h"

namespace {

// One folder for the whole run, removed at exit.
const vz::TempFolder& Folder() {
  static const vz::TempFolder folder;
  return folder;
}

// A batch holding the rows "uno" and "due", standing on the second.
struct Batch {
  vz::TMemData data;
  vz::TStringField* name = vz::test::AddField<vz::TStringField>(data, "Nome", 8);

  Batch() {
    vz::test::AddField<vz::TWideStringField>(data, "Largo", 4);
    vz::test::AddField<vz::TCurrencyField>(data, "Importo");
    vz::test::AddField<vz::TFloatField>(data, "Peso");
    vz::test::AddField<vz::TIntegerField>(data, "Pezzi");
    vz::test::AddField<vz::TSmallintField>(data, "Piccolo");
    vz::test::AddField<vz::TAutoIncField>(data, "Contatore");
    vz::test::AddField<vz::TBooleanField>(data, "Urgente");
    vz::test::AddField<vz::TDateField>(data, "Giorno");
    vz::test::AddField<vz::TDateTimeField>(data, "Momento");
    data.Open();
    for (const char* text : {"uno", "due"}) {
      data.Append();
      name->SetAsString(text);
      data.Post();
    }
    data.Last();
  }
};

// Saves `batch`, loads the file into a fresh batch and saves that: both files must be equal.
void CheckRoundTrip(vz::TMemData& batch) {
  const std::string first = Folder().File("first.bck"), second = Folder().File("second.bck");
  batch.SaveToDelimitedFile(first);
  Batch again;
  again.data.LoadFromDelimitedFile(first);
  again.data.SaveToDelimitedFile(second);
  if (vz::ReadFile(first) != vz::ReadFile(second)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string input = Folder().Write("input.bck", bytes);
  Batch batch;
  std::size_t lines = 0;
  try {
    lines = vz::DelimitedText(bytes, input).Lines().size();
    batch.data.LoadFromDelimitedFile(input);
  } catch (const vz::Exception&) {
    if (batch.data.RecordCount() != 2 || batch.data.RecNo() != 2) std::abort();
    if (batch.name->AsString() != "due" || batch.data.RecIdField()->AsInteger() != 2) std::abort();
    if (batch.data.Loading()) std::abort();
    return 0;
  }
  const std::size_t expected = lines == 0 ? 2 : lines - 1;
  if (static_cast<std::size_t>(batch.data.RecordCount()) != expected || batch.data.Loading())
    std::abort();
  for (batch.data.First(); !batch.data.Eof(); batch.data.Next()) {
    for (int i = 0; i < batch.data.FieldCount(); ++i) batch.data.Fields(i)->Text();
  }
  CheckRoundTrip(batch.data);
  return 0;
}

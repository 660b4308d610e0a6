// Feeds outside bytes to the batch-file loader of the in-memory dataset, over fields of every
// kind a batch uses. Besides not crashing: a load either replaces the rows by one row per line
// after the header, or fails and leaves the rows that were there, with their ids.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "db/BooleanField.h"
#include "db/DateTimeFields.h"
#include "db/NumericFields.h"
#include "db/StringFields.h"
#include "memdata/DelimitedText.h"
#include "memdata/MemData.h"
#include "rtl/Exception.h"
#include "tests/memdata/MemDataFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vz::TMemData batch;
  auto* name = vz::test::AddField<vz::TStringField>(batch, "Nome", 8);
  vz::test::AddField<vz::TWideStringField>(batch, "Largo", 4);
  vz::test::AddField<vz::TCurrencyField>(batch, "Importo");
  vz::test::AddField<vz::TFloatField>(batch, "Peso");
  vz::test::AddField<vz::TIntegerField>(batch, "Pezzi");
  vz::test::AddField<vz::TSmallintField>(batch, "Piccolo");
  vz::test::AddField<vz::TAutoIncField>(batch, "Contatore");
  vz::test::AddField<vz::TBooleanField>(batch, "Urgente");
  vz::test::AddField<vz::TDateField>(batch, "Giorno");
  vz::test::AddField<vz::TDateTimeField>(batch, "Momento");
  batch.Open();
  for (const char* text : {"uno", "due"}) {
    batch.Append();
    name->SetAsString(text);
    batch.Post();
  }
  batch.Last();

  std::size_t lines = 0;
  try {
    lines = vz::DelimitedText(bytes, "fuzz").Lines().size();
    batch.LoadFromDelimitedBytes(bytes, "fuzz");
  } catch (const vz::Exception&) {
    if (batch.RecordCount() != 2 || batch.RecNo() != 2 || name->AsString() != "due") std::abort();
    if (batch.RecIdField()->AsInteger() != 2 || batch.Loading()) std::abort();
    return 0;
  }
  const std::size_t expected = lines == 0 ? 2 : lines - 1;
  if (static_cast<std::size_t>(batch.RecordCount()) != expected || batch.Loading()) std::abort();
  for (batch.First(); !batch.Eof(); batch.Next()) {
    for (int i = 0; i < batch.FieldCount(); ++i) batch.Fields(i)->Text();
  }
  return 0;
}

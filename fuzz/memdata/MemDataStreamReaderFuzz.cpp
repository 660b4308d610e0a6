// Feeds outside bytes to the binary data stream load of the in-memory dataset, over a field of
// every type the stream knows. Besides not crashing: a load either replaces the rows by rows
// numbered 1 .. n whose every value can be shown, or fails and leaves the rows that were there,
// with their ids, blob values and current record.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "db/BlobField.h"
#include "db/BooleanField.h"
#include "db/DateTimeFields.h"
#include "db/NumericFields.h"
#include "db/StringFields.h"
#include "memdata/MemData.h"
#include "rtl/Exception.h"
#include "rtl/Stream.h"
#include "tests/memdata/MemDataFixture.h"

namespace {

// A field of a type without a class of its own: it holds a value but cannot show it.
void AddPlain(vz::TDataSet& dataSet, const char* name, vz::TFieldType type) {
  auto* field = new vz::TField(&dataSet, type);
  field->SetFieldName(name);
  field->SetDataSet(&dataSet);
}

// Shows every value of every row; a value that cannot be shown may raise, nothing else.
void ShowEverything(vz::TMemData& snapshot) {
  int expectedId = 1;
  for (snapshot.First(); !snapshot.Eof(); snapshot.Next(), ++expectedId) {
    if (snapshot.RecIdField()->AsInteger() != expectedId) std::abort();
    for (int i = 0; i < snapshot.FieldCount(); ++i) {
      vz::TField* field = snapshot.Fields(i);
      const vz::TFieldType type = field->DataType();
      if (type == vz::ftBCD || type == vz::ftTimeStamp) {
        field->IsNull();
        continue;
      }
      try {
        field->Text();
      } catch (const vz::Exception&) {
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vz::TMemData snapshot;
  auto* name = vz::test::AddField<vz::TStringField>(snapshot, "Nome", 8);
  vz::test::AddField<vz::TWideStringField>(snapshot, "Largo", 4);
  vz::test::AddField<vz::TIntegerField>(snapshot, "Pezzi");
  vz::test::AddField<vz::TSmallintField>(snapshot, "Piccolo");
  vz::test::AddField<vz::TWordField>(snapshot, "Parola");
  vz::test::AddField<vz::TAutoIncField>(snapshot, "Contatore");
  vz::test::AddField<vz::TLargeintField>(snapshot, "Grande");
  vz::test::AddField<vz::TFloatField>(snapshot, "Peso");
  vz::test::AddField<vz::TCurrencyField>(snapshot, "Valuta");
  vz::test::AddField<vz::TBooleanField>(snapshot, "Urgente");
  vz::test::AddField<vz::TDateField>(snapshot, "Giorno");
  vz::test::AddField<vz::TTimeField>(snapshot, "Ora");
  vz::test::AddField<vz::TDateTimeField>(snapshot, "Momento");
  vz::test::AddField<vz::TGuidField>(snapshot, "Codice", 38);
  auto* note = vz::test::AddField<vz::TMemoField>(snapshot, "Note");
  vz::test::AddField<vz::TBlobField>(snapshot, "Dati");
  AddPlain(snapshot, "Importo", vz::ftBCD);
  AddPlain(snapshot, "Stampa", vz::ftTimeStamp);
  snapshot.Persistent().SetOption(vz::poNone);
  snapshot.Open();
  for (const char* text : {"uno", "due"}) {
    snapshot.Append();
    name->SetAsString(text);
    note->SetAsString(text);
    snapshot.Post();
  }
  snapshot.Last();

  vz::TMemoryStream stream;
  stream.Write(data, size);
  stream.SetPosition(0);
  try {
    snapshot.LoadFromDataStream(stream);
  } catch (const vz::Exception&) {
    if (snapshot.RecordCount() != 2 || snapshot.RecNo() != 2 || name->AsString() != "due") {
      std::abort();
    }
    if (note->AsString() != "due" || snapshot.RecIdField()->AsInteger() != 2) std::abort();
    if (snapshot.Loading() || snapshot.ControlsDisabled()) std::abort();
    return 0;
  }
  if (snapshot.Loading() || snapshot.ControlsDisabled() || !snapshot.Active()) std::abort();
  ShowEverything(snapshot);
  return 0;
}

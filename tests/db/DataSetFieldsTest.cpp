// Blob fields through blob streams, lookup fields, stored activation and default fields.
#include <gtest/gtest.h>

#include <map>

#include "ShownErrors.h"
#include "VectorDataSetFixture.h"
#include "db/ApplicationException.h"
#include "db/BlobField.h"
#include "db/NumericFields.h"
#include "db/StringFields.h"
#include "rtl/Exception.h"
#include "rtl/Stream.h"

namespace vz::test {
namespace {

// One memo definition gives the dataset exactly one blob field.
std::unique_ptr<TVectorDataSet> MakeMemoDataSet() {
  auto ds = std::make_unique<TVectorDataSet>();
  ds->FieldDefs().Add("Nome", ftString, 10);
  ds->FieldDefs().Add("Note", ftMemo);
  ds->Open();
  return ds;
}

TEST(DataSetFieldsTest, MemoValuesGoThroughBlobStreams) {
  auto ds = MakeMemoDataSet();
  auto* note = dynamic_cast<TMemoField*>(ds->FieldByName("Note"));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(ds->BlobFieldCount(), 1);
  ds->Append();
  EXPECT_TRUE(note->IsNull());
  // The text, CRLF included, goes through the blob stream. After the post, AsString, AsVariant and
  // SaveToStream all return the same bytes.
  note->SetAsString("prima riga\r\nseconda");
  EXPECT_TRUE(note->Modified());
  ds->Post();
  EXPECT_EQ(note->AsString(), "prima riga\r\nseconda");
  EXPECT_EQ(note->AsVariant().ToAnsi(), "prima riga\r\nseconda");

  TMemoryStream out;
  note->SaveToStream(out);
  EXPECT_EQ(out.View(), "prima riga\r\nseconda");
  EXPECT_THROW(note->SetAsString("x"), EDatabaseError) << "writing a blob needs edit state";

  ds->Edit();
  TMemoryStream in;
  in.WriteBytes("nuovo");
  // "nuovo" is loaded in edit state. The trace shows Cancel closing the blob between
  // InternalCancel and AfterCancel, which discards it and restores the posted text.
  note->LoadFromStream(in);
  EXPECT_EQ(note->AsString(), "nuovo");
  ds->trace.clear();
  ds->Cancel();
  EXPECT_EQ(ds->TakeTrace(), "BeforeCancel InternalCancel CloseBlob AfterCancel");
  EXPECT_EQ(note->AsString(), "prima riga\r\nseconda");

  ds->Edit();
  // Clear followed by Post stores a null memo.
  note->Clear();
  ds->Post();
  EXPECT_TRUE(note->IsNull());
}

// A source of lookup values keyed by code.
class CodeTable : public TVectorDataSet {
 public:
  std::map<int, std::string> names;
  // Lookup is answered from the map, so the table needs no rows. The EXPECTs check that the field
  // passes its LookupKeyFields and LookupResultField, and an unknown code gives Null.
  Variant Lookup(const std::string& keyFields, const Variant& keyValues,
                 const std::string& resultFields) override {
    EXPECT_EQ(keyFields, "Codice");
    EXPECT_EQ(resultFields, "Descrizione");
    const auto it = names.find(keyValues.ToInt32());
    return it == names.end() ? Variant::Null() : Variant::FromAnsi(it->second);
  }
};

TEST(DataSetFieldsTest, LookupFieldsTakeTheirValueFromTheLookupDataset) {
  CodeTable codes;
  codes.FieldDefs().Add("Codice", ftInteger);
  codes.names = {{1, "Raccomandata"}, {2, "Pacco"}};
  codes.Open();

  TVectorDataSet cards;
  cards.FieldDefs().Add("Tipo", ftInteger);
  auto* tipo = new TIntegerField(&cards);
  tipo->SetFieldName("Tipo");
  tipo->SetDataSet(&cards);
  auto* nomeTipo = new TStringField(&cards);
  nomeTipo->SetFieldName("NomeTipo");
  nomeTipo->SetSize(20);
  nomeTipo->SetLookup(true);
  nomeTipo->SetLookupDataSet(&codes);
  nomeTipo->KeyFields = "Tipo";
  nomeTipo->LookupKeyFields = "Codice";
  nomeTipo->LookupResultField = "Descrizione";
  nomeTipo->SetDataSet(&cards);
  cards.Open();
  // The value of "Tipo" is the key. Changing it during an edit updates the lookup at once, and
  // code 3, absent from the map, yields null.
  cards.AppendRecord({Variant(int32_t(2))});
  EXPECT_EQ(nomeTipo->AsString(), "Pacco");
  cards.Edit();
  tipo->SetAsInteger(1);
  EXPECT_EQ(nomeTipo->AsString(), "Raccomandata");
  tipo->SetAsInteger(3);
  EXPECT_TRUE(nomeTipo->IsNull());
  cards.Cancel();
  cards.Close();
  codes.Close();
}

TEST(DataSetFieldsTest, DefaultFieldsLiveFromOpenToClose) {
  auto ds = MakeDataSet();
  ds->Open();
  ASSERT_EQ(ds->FieldCount(), 2);
  EXPECT_TRUE(ds->DefaultFields());
  EXPECT_EQ(ds->Fields(1)->FieldName(), "Numero");
  // Index counts from 0 and FieldByNumber from 1. GetFieldList accepts names separated by "; ".
  EXPECT_EQ(ds->Fields(1)->Index(), 1);
  EXPECT_EQ(ds->FieldByNumber(2), ds->Fields(1));
  EXPECT_EQ(ds->Fields(0)->Size(), 10);
  EXPECT_EQ(ds->GetFieldList("Numero; Nome").size(), 2u);
  EXPECT_THROW(ds->Fields(0)->SetFieldName("Altro"), EDatabaseError)
      << "fields change only while closed";
  ds->Close();
  EXPECT_EQ(ds->FieldCount(), 0);
}

TEST(DataSetFieldsTest, PersistentFieldsMustMatchTheirDefinitions) {
  auto ds = MakeDataSet();
  // A string field named "Numero" clashes with the integer definition. The open fails and the
  // dataset stays closed.
  auto* numero = new TStringField(ds.get());
  numero->SetFieldName("Numero");
  numero->SetDataSet(ds.get());
  try {
    ds->Open();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(),
                 "Raccomanda: Type mismatch for field 'Numero', expecting: String actual: Integer");
  }
  EXPECT_FALSE(ds->Active());
  auto* other = new TIntegerField(ds.get());
  // "numero" differs from "Numero" only in case, yet it is refused as a duplicate.
  other->SetFieldName("numero");
  EXPECT_THROW(other->SetDataSet(ds.get()), EDatabaseError) << "duplicate field name";
  delete other;
  delete numero;
  EXPECT_EQ(ds->FieldCount(), 0);
}

TEST(DataSetFieldsTest, StoredActiveOpensWhenLoaded) {
  auto ds = MakeDataSet();
  // While loading, Open is only recorded; Loaded carries it out.
  ds->SetLoading(true);
  ds->Open();
  EXPECT_FALSE(ds->Active());
  ds->Loaded();
  EXPECT_TRUE(ds->Active());
}

TEST(DataSetFieldsTest, ShownExceptionsReachTheInstalledHandler) {
  // While ShownErrors lives, it collects the messages that HandleApplicationException shows, and
  // here the text arrives without any prefix.
  ShownErrors shown;
  HandleApplicationException(std::make_exception_ptr(EDatabaseError("Boom")));
  EXPECT_EQ(shown.messages, std::vector<std::string>{"Boom"});
}

}  // namespace
}  // namespace vz::test

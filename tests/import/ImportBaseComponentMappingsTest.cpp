/*
 * Covers how the import component turns mapping lines into entries, resolves their expressions for
 * each sheet row and writes the converted values into the fixture's target. A run flows from the
 * mapping lines through BuildEntries into key, mapping and merged entries. Each row is then
 * evaluated and passes, in turn, through trimming and character-set conversion, OnGetCellParams,
 * OnBeforeRecordEvent, value conversion and OnBeforeFieldUpdate before the post. The tests also
 * pin the lines that OnCreateStructure or the header produce, the SUBSTITUTE and LOOKUP functions,
 * and base64 decoding in encoded sources.
 */
#include <gmock/gmock.h>

#include "ImportBaseComponentFixture.h"
#include "VectorDataSet.h"
#include "rtl/ComponentRegistry.h"

namespace vz::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Reuses ImportFixture unchanged, so each test starts with a fresh Numero/Nome target and the
// recording display.
class ImportBaseComponentMappingsTest : public ImportFixture {};

// "NAME expression position" per entry.
std::vector<std::string> Describe(const ImpEntries& entries) {
  // Only joins the three members; the uppercasing seen in the expectations comes from the
  // component.
  std::vector<std::string> texts;
  for (const ImpEntry& e : entries)
    texts.push_back(e.Name + " " + e.Expression + " " + std::to_string(e.Position));
  return texts;
}

TEST_F(ImportBaseComponentMappingsTest, LinesAndKeysBecomeTiedEntries) {
  struct Case {
    std::vector<std::string> lines;
    TImportMode mode;
    const char* keys;
    std::vector<std::string> keyEntries, mappingEntries, merged;
  };
  // Target fields: RecId 0, Numero 1, Nome 2.
  const Case kCases[] = {
      {{"Nome='A'", "Citta="}, imAppend, "", {}, {"NOME 'A' 0"}, {"NOME 'A' 2"}},
      {{"Numero= 'A'"}, imUpdate, "Numero", {"NUMERO 'A' 0"}, {"NUMERO 'A' 0"}, {"NUMERO 'A' 1"}},
      {{"Numero=", "Nome='B'"},
       imUpdate,
       "numero",
       {"NUMERO  1"},
       {"NOME 'B' 0"},
       {"NOME 'B' 2", "NUMERO  1"}},
      {{"Nome='A'", "nome='B'"},
       imAppend,
       "",
       {},
       {"NOME 'A' 1", "NOME 'A' -1"},
       {"NOME 'A' 2", "NOME 'A' 2"}},
      {{"Manca='C'", " Numero = 'A' "},
       imAppendNewOnly,
       " Numero ",
       {"NUMERO 'A' 1"},
       {"MANCA 'C' 0", "NUMERO 'A' 1"},
       {"MANCA 'C' -1", "NUMERO 'A' 1"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lines.front());
    importer.Mappings().Clear();
    for (const std::string& line : c.lines) importer.Mappings().Add(line);
    importer.SetMode(c.mode);
    importer.SetDatasetKeys(c.keys);
    importer.BuildEntries();
    EXPECT_THAT(Describe(importer.KeyEntries()), ElementsAreArray(c.keyEntries));
    EXPECT_THAT(Describe(importer.MappingEntries()), ElementsAreArray(c.mappingEntries));
    EXPECT_THAT(Describe(importer.MergedEntries()), ElementsAreArray(c.merged));
  }
}

TEST_F(ImportBaseComponentMappingsTest, WithoutLinesTheHeaderMapsFieldsByNameOrLabel) {
  struct Case {
    bool useDisplayNames;
    std::vector<std::string> header;
    std::vector<std::string> rows;
  };
  // Header names match field names in any case. With UseDisplayNames they match display labels
  // instead, so "Ragione" fills Nome and an unmatched header column is ignored. The reversed
  // header in the first case swaps the columns, giving "2 Anna".
  const Case kCases[] = {
      {false, {"nome", "NUMERO"}, {"2 Anna"}},
      {false, {"Ragione", "numero"}, {"2 "}},
      {true, {"Ragione", "x"}, {" Anna"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.header.front());
    ResetTarget();
    target->FieldByName("Nome")->SetDisplayLabel("Ragione");
    importer.byHeader = true;
    importer.SetRows({c.header, {"Anna", "2"}});
    // Row 1 holds the header, so data starts at row 2.
    importer.SetRowFirst(2);
    importer.SetUseDisplayNames(c.useDisplayNames);
    std::vector<std::string> lines;
    // The hook captures the generated lines only so a failing expectation can print them.
    importer.OnBeforeUpdate = [&](TImportBaseComponent& sender) {
      lines.push_back(sender.Mappings().Text());
    };
    importer.Execute();
    EXPECT_EQ(importer.Statistic().Result, irExecuted);
    EXPECT_THAT(Rows(), ElementsAreArray(c.rows)) << (lines.empty() ? "" : lines.front());
    EXPECT_EQ(importer.Mappings().Count(), 0) << "the automatic lines live for one run";
  }
}

// The automatic lines are removed even when the source cannot be read and the run fails.
TEST_F(ImportBaseComponentMappingsTest, AutomaticLinesGoAlsoAfterAFailedRun) {
  importer.byHeader = true;
  importer.SetRows({{"Nome"}, {"Anna"}});
  importer.readable = false;
  importer.Execute();
  EXPECT_EQ(importer.Statistic().Result, irFailed);
  EXPECT_EQ(importer.Mappings().Count(), 0);
}

// A plain TImportBaseComponent gets no lines from a header. OnCreateStructure receives every
// target column, including RecId, with its type value and size, and the lines it adds are kept
// after the run.
TEST_F(ImportBaseComponentMappingsTest, CreateStructureSeesTheTargetColumnsAndMayWriteLines) {
  TImportBaseComponent plain;
  plain.SetDataSet(target.get());
  plain.SetDisplayFactory([this] { return std::make_unique<RecordingDisplay>(log); });
  std::vector<std::string> columns;
  plain.OnCreateStructure = [&](TImportBaseComponent& sender, TImpColumns& list) {
    for (int i = 0; i < list.Count(); ++i)
      columns.push_back(list.Items(i).FieldName + ":" + std::to_string(list.Items(i).DataType) +
                        ":" + std::to_string(list.Items(i).Size));
    sender.Mappings().Add("Nome=x");
  };
  plain.Execute();
  EXPECT_THAT(columns, ElementsAre("RecId:1:0", "Numero:1:0", "Nome:0:20"));
  EXPECT_EQ(plain.Mappings().Text(), "Nome=x\r\n") << "lines a handler wrote stay";
}

// With the MS-DOS character set the cell text is converted before OnGetCellParams sees it. Setting
// the value to an empty Variant leaves Numero empty, so the row reads with a leading space.
TEST_F(ImportBaseComponentMappingsTest, CellParamsConvertOemTextAndMayClearAValue) {
  importer.SetRows({{"7", "citt\x85"}});
  MapNumeroNome();
  importer.SetCharacterSet(csiASCII_MSDOS);
  std::vector<std::string> seen;
  importer.OnGetCellParams = [&](TImportBaseComponent&, TField* field, Variant& value) {
    seen.push_back(field->FieldName() + "=" + value.ToAnsi());
    if (field->FieldName() == "Numero") value = Variant();
  };
  importer.Execute();
  EXPECT_THAT(seen, ElementsAre("Numero=7", "Nome=citt\xE0"));
  EXPECT_THAT(Rows(), ElementsAre(" citt\xE0"));
}

// A source whose values come base64-encoded.
class EncodedImporter : public CellImporter {
 protected:
  // Makes the base component treat every source value as base64-encoded.
  bool IsEncodedValue() const override { return true; }
};

TEST_F(ImportBaseComponentMappingsTest, AnEncodedSourceDecodesCdataTextsAndBlobValues) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    bool encoded;
    std::string numero, text;
    std::string expected;  // "Numero|Nome|Dati"
  };
  // For an encoded source, text wrapped as "[CDATA[...]" is decoded for every field, while bare
  // text is decoded only for the blob. Decoding happens once, and the wrapper's last character is
  // dropped without being checked ("!" works like "]"). Blob bytes may include zero and high
  // bytes. A source that does not encode keeps every text as read, the blob included.
  const Case kCases[] = {
      {"a wrapped text is decoded for every field", true, "[CDATA[MTI=]", "[CDATA[QW5uYQ==]",
       "12|Anna|Anna"},
      {"a bare text is decoded for the blob only", true, "7", "QW5uYQ==", "7|QW5uYQ==|Anna"},
      {"a wrapped text is decoded once", true, "7", "[CDATA[VVZWVg==]", "7|UVVV|UVVV"},
      {"the closing character is dropped unread", true, "7", "[CDATA[TWFu!", "7|Man|Man"},
      {"bytes of every value reach the blob", true, "7", "AP+A", "7|AP+A|\x00\xFF\x80"s},
      {"a source that does not encode keeps its texts", false, "7", "[CDATA[QW5uYQ==]",
       "7|[CDATA[QW5uYQ==]|[CDATA[QW5uYQ==]"},
      {"a source that does not encode keeps its blob texts", false, "7",
       "QW5uYQ==", "7|QW5uYQ==|QW5uYQ=="},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EncodedImporter encoded;
    CellImporter plain;
    // Both importers are built each pass; the reference picks the one the case needs.
    CellImporter& source = c.encoded ? encoded : plain;
    source.SetDisplayFactory([] { return std::make_unique<NullImpDisplay>(); });
    // A new target each pass, so a run that writes nothing shows as "<failed>".
    target = NewMemDataTarget({TargetField{"Numero", ftInteger}, TargetField{"Nome", ftString, 20},
                               TargetField{"Dati", ftBlob}});
    source.SetDataSet(target.get());
    source.SetRows({{c.numero, c.text}});
    source.Mappings().Add("Numero='A'");
    source.Mappings().Add("Nome='B'");
    source.Mappings().Add("Dati='B'");
    source.Execute();
    target->First();
    const std::string row = target->Eof() ? "<failed>"
                                          : target->FieldByName("Numero")->AsString() + "|" +
                                                target->FieldByName("Nome")->AsString() + "|" +
                                                target->FieldByName("Dati")->AsString();
    EXPECT_EQ(row, c.expected);
  }
}

TEST_F(ImportBaseComponentMappingsTest, BeforeRecordHandlerMayChangeTheValues) {
  importer.SetRows({{"7", "Anna"}});
  MapNumeroNome();
  // The values array has one element per mapping entry. Each element is itself an array of name,
  // expression, resolved value and target field index (2 for Nome). Replacing element 2 changes
  // what gets written.
  importer.OnBeforeRecordEvent = [](TImportBaseComponent&, const std::string& fields,
                                    Variant& values, bool&) {
    EXPECT_EQ(fields, "");
    Variant& nome = values.At(1);
    EXPECT_EQ(nome.At(0).ToAnsi(), "NOME");
    EXPECT_EQ(nome.At(1).ToAnsi(), "'B'");
    EXPECT_EQ(nome.At(3).ToInt32(), 2);
    nome.At(2) = Variant::FromAnsi(nome.At(2).ToAnsi() + "!");
  };
  importer.Execute();
  EXPECT_THAT(Rows(), ElementsAre("7 Anna!"));
}

// The handler runs once per field write, in mapping order. Refusing Nome leaves it empty but the
// row is still posted.
TEST_F(ImportBaseComponentMappingsTest, FieldUpdateHandlerSeesEachWriteAndMayRefuseIt) {
  importer.SetRows({{"7", "Anna"}});
  MapNumeroNome();
  std::vector<std::string> seen;
  importer.OnBeforeFieldUpdate = [&](TImportBaseComponent&, TField& field, Variant& value,
                                     bool& accept) {
    seen.push_back(field.FieldName() + "=" + value.ToAnsi());
    accept = field.FieldName() != "Nome";
  };
  importer.Execute();
  EXPECT_THAT(seen, ElementsAre("Numero=7", "Nome=Anna"));
  EXPECT_THAT(Rows(), ElementsAre("7 "));
}

TEST_F(ImportBaseComponentMappingsTest, SubstituteReplacesByTheLists) {
  struct Case {
    const char* cell;
    const char* expected;
  };
  // The lists split on ';' and "b " still matches "b". "c" has no third replacement and yields
  // empty. A value not in the list ("x") also comes out empty.
  const Case kCases[] = {{"a", "7 uno"}, {"b", "7 due"}, {"c", "7 "}, {"x", "7 "}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.cell);
    ResetTarget();
    importer.SetRows({{"7", c.cell}});
    importer.Mappings().Clear();
    importer.Mappings().Add("Numero='A'");
    importer.Mappings().Add("Nome=SUBSTITUTE('B', 'a;b ;c', 'uno;due ')");
    importer.Execute();
    EXPECT_THAT(Rows(), ElementsAre(c.expected));
  }
}

// A dataset that answers Locate by walking its rows (one key field).
class WalkingDataSet : public TVectorDataSet {
 public:
  using TVectorDataSet::TVectorDataSet;
  // Compares the key field's text with the key value and stays on the match; on a miss the dataset
  // is left at Eof. The options are ignored.
  bool Locate(const std::string& keyFields, const Variant& keyValues, TLocateOptions) override {
    for (First(); !Eof(); Next())
      if (FieldByName(keyFields)->AsString() == keyValues.ToAnsi()) return true;
    return false;
  }
};

// The first part of the LOOKUP name is matched against registered application components, ignoring
// case. An unregistered form ("Altro") finds nothing, so Nome stays empty without any error. A
// component that is not a dataset ("Semplice") fails both rows, and nothing is added.
TEST_F(ImportBaseComponentMappingsTest, LookupFindsADatasetByName) {
  TComponent form;
  form.SetName("Moduli");
  RegisterApplicationComponent(&form);
  auto* comuni = new WalkingDataSet(&form);
  comuni->SetName("Comuni");
  comuni->FieldDefs().Add("Numero", ftInteger);
  comuni->FieldDefs().Add("Nome", ftString, 10);
  comuni->Open();
  comuni->AppendRecord({Variant(int32_t{2}), Variant::FromAnsi("Roma")});
  TComponent other;
  other.SetName("Altro");
  auto* plain = new TComponent(&form);
  plain->SetName("Semplice");

  struct Case {
    const char* dataset;
    std::vector<std::string> rows;
    int errors;
  };
  const Case kCases[] = {
      {"Moduli.Comuni", {"2 Roma", "3 "}, 0},
      {"moduli.comuni", {"2 Roma", "3 "}, 0},
      {"Altro.Comuni", {"2 ", "3 "}, 0},
      {"Moduli.Semplice", {}, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.dataset);
    ResetTarget();
    importer.SetRows({{"2"}, {"3"}});
    importer.Mappings().Clear();
    importer.Mappings().Add("Numero='A'");
    importer.Mappings().Add(std::string("Nome=LOOKUP('") + c.dataset + "', 'Numero', 'A', 'Nome')");
    importer.Execute();
    EXPECT_THAT(Rows(), ElementsAreArray(c.rows));
    EXPECT_EQ(importer.Statistic().TotalErrors, c.errors);
  }
}

// A name without a form part is looked up among the components of the importer's owner.
TEST_F(ImportBaseComponentMappingsTest, LookupWithoutAFormSearchesTheOwner) {
  TComponent owner;
  auto* comuni = new WalkingDataSet(&owner);
  comuni->SetName("Comuni");
  comuni->FieldDefs().Add("Numero", ftInteger);
  comuni->FieldDefs().Add("Nome", ftString, 10);
  comuni->Open();
  comuni->AppendRecord({Variant(int32_t{5}), Variant::FromAnsi("Pisa")});
  auto* owned = new CellImporter(&owner);
  owned->SetDataSet(target.get());
  owned->SetDisplayFactory([] { return std::make_unique<NullImpDisplay>(); });
  owned->SetRows({{"5"}});
  owned->Mappings().Add("Nome=LOOKUP('Comuni', 'Numero', 'A', 'Nome')");
  owned->Execute();
  EXPECT_THAT(Rows(), ElementsAre(" Pisa"));
}

// Trimming is applied before OnGetCellParams, so the handler sees the trimmed text.
TEST_F(ImportBaseComponentMappingsTest, TrimSpacesTrimsTheResolvedTexts) {
  struct Case {
    TImpTrimSpaces mode;
    const char* expected;
  };
  const Case kCases[] = {{tsNoTrim, "[  Anna  ]"},
                         {tsTrimLeft, "[Anna  ]"},
                         {tsTrimRight, "[  Anna]"},
                         {tsTrimLeftRight, "[Anna]"}};
  for (const Case& c : kCases) {
    importer.SetRows({{"1", "  Anna  "}});
    MapNumeroNome();
    importer.SetTrimSpaces(c.mode);
    std::string seen;
    importer.OnGetCellParams = [&](TImportBaseComponent&, TField* field, Variant& value) {
      if (field->FieldName() == "Nome") seen = "[" + value.ToAnsi() + "]";
    };
    importer.Execute();
    EXPECT_EQ(seen, c.expected);
  }
}

// Under doDMY, 31/02/2020 is not a valid date and "x" is not a number, so each of those rows fails
// alone. Only the first row is added, with "1.234,5" read as 1234.5.
TEST_F(ImportBaseComponentMappingsTest, ValuesAreConvertedAndBadOnesFailTheirRow) {
  target = NewMemDataTarget({TargetField{"Giorno", ftDate}, TargetField{"Peso", ftFloat}});
  importer.SetDataSet(target.get());
  importer.DataFormats().DateOrder = doDMY;
  importer.SetRows({{"31/12/2020", "1.234,5"}, {"31/02/2020", "1"}, {"01/01/2021", "x"}});
  importer.Mappings().Add("Giorno='A'");
  importer.Mappings().Add("Peso='B'");
  importer.Execute();
  EXPECT_EQ(importer.Statistic().TotalAdded, 1);
  EXPECT_EQ(importer.Statistic().TotalErrors, 2);
  target->First();
  EXPECT_EQ(target->FieldByName("Giorno")->AsString(), "31/12/2020");
  EXPECT_DOUBLE_EQ(target->FieldByName("Peso")->AsFloat(), 1234.5);
}

}  // namespace
}  // namespace vz::test

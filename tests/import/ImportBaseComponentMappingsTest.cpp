#include <gmock/gmock.h>

#include "ImportBaseComponentFixture.h"

namespace vz::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class ImportBaseComponentMappingsTest : public ImportFixture {};

// "NAME expression position" per entry.
std::vector<std::string> Describe(const ImpEntries& entries) {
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
    importer.SetRowFirst(2);
    importer.SetUseDisplayNames(c.useDisplayNames);
    std::vector<std::string> lines;
    importer.OnBeforeUpdate = [&](TImportBaseComponent& sender) {
      lines.push_back(sender.Mappings().Text());
    };
    importer.Execute();
    EXPECT_EQ(importer.Statistic().Result, irExecuted);
    EXPECT_THAT(Rows(), ElementsAreArray(c.rows)) << (lines.empty() ? "" : lines.front());
    EXPECT_EQ(importer.Mappings().Count(), 0) << "the automatic lines live for one run";
  }
}

TEST_F(ImportBaseComponentMappingsTest, AutomaticLinesGoAlsoAfterAFailedRun) {
  importer.byHeader = true;
  importer.SetRows({{"Nome"}, {"Anna"}});
  importer.readable = false;
  importer.Execute();
  EXPECT_EQ(importer.Statistic().Result, irFailed);
  EXPECT_EQ(importer.Mappings().Count(), 0);
}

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

TEST_F(ImportBaseComponentMappingsTest, BeforeRecordHandlerMayChangeTheValues) {
  importer.SetRows({{"7", "Anna"}});
  MapNumeroNome();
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

}  // namespace
}  // namespace vz::test

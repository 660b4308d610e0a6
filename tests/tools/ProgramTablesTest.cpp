/*
 * Tests the program's table files. WriteProgramTables writes the persistent tables and the
 * municipality table into a folder. The tests read them back either through TArnoCursor, checking
 * layouts and entries field by field, or through TArnoTable, which opens the file and locates a
 * row. ReadComuni is also checked on its own for upper-casing, ordering and the line-numbered
 * errors it raises on malformed CSV text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "TempFolder.h"
#include "db/Field.h"
#include "layouts/TableLayouts.h"
#include "rtl/Exception.h"
#include "rtl/Stream.h"
#include "rtl/Text.h"
#include "storage/ArnoCursor.h"
#include "storage/ArnoDatabase.h"
#include "storage/ArnoTable.h"
#include "storage/ArnoValueText.h"
#include "tools/ProgramTables.h"

namespace vz {
namespace {

// The municipality list under the source tree, found through the VZ_SOURCE_DIR build definition.
const std::string kComuniCsv = std::string(VZ_SOURCE_DIR) + "/data/comuni.csv";

// Opens a table file with the engine's reader; fails the test when it does not open cleanly.
void LoadTable(const std::string& path, TArnoCursor& cursor) {
  TMemoryStream file;
  file.LoadFromFile(path);
  std::string warning;
  // LoadTableStream returns a warning text; any text other than empty counts as a failed load
  // here.
  ASSERT_NO_THROW(warning = cursor.LoadTableStream(file)) << path;
  ASSERT_EQ(warning, "") << path;
}

void ExpectLayout(const TArnoCursor& cursor, const TableLayout& layout) {
  // The count is asserted first, so the loop below never indexes past either field list.
  ASSERT_EQ(cursor.Fields().size(), layout.Fields.size()) << layout.TableName;
  for (size_t i = 0; i < layout.Fields.size(); ++i) {
    const LayoutField& expected = layout.Fields[i];
    const TArnoField& actual = cursor.Fields()[i];
    EXPECT_EQ(actual.Name, expected.Name) << layout.TableName;
    EXPECT_EQ(CodeToFieldType(actual.TypeCode), expected.DataType) << expected.Name;
    EXPECT_EQ(int(actual.Size), expected.Size) << expected.Name;
  }
}

std::string Text(const TArnoCursor& cursor, int entry, int field) {
  return FieldValueToText(cursor.EntryAt(entry)->Data(), cursor.Fields()[field], true);
}

TEST(ProgramTablesTest, WritesTheFourTablesWithTheirLayouts) {
  TempFolder folder;
  WriteProgramTables(folder.File(""), kComuniCsv);
  EXPECT_THAT(folder.Entries(),
              testing::ElementsAre("AnagaAzienda.d", "Clienti.d", "Comuni.d", "UfficioPostale.d"));
  // Each persistent table must be written with no entries; Comuni is loaded again below and
  // checked against its own layout.
  for (const TableLayout* layout : PersistentTableLayouts()) {
    TArnoCursor cursor;
    LoadTable(folder.File(layout->TableName), cursor);
    ExpectLayout(cursor, *layout);
    EXPECT_EQ(cursor.EntryCount(), 0) << layout->TableName;
  }
  TArnoCursor comuni;
  LoadTable(folder.File("Comuni.d"), comuni);
  ExpectLayout(comuni, ComuniLayout());
}

TEST(ProgramTablesTest, LayoutsHaveTheirKnownShape) {
  EXPECT_EQ(ClientiLayout().Fields.size(), 91u);
  EXPECT_STREQ(ClientiLayout().Fields[0].Name, "Codice");
  EXPECT_EQ(ClientiLayout().Fields[0].DataType, ftAutoInc);
  // The expected label ends in a single raw byte rather than a UTF-8 sequence, because
  // EXPECT_STREQ compares bytes.
  EXPECT_STREQ(ClientiLayout().Fields[4].DisplayLabel, "Citt\xE0");
  EXPECT_STREQ(ClientiLayout().Fields[90].Name, "Mit_Nazione");
  EXPECT_EQ(UfficioPostaleLayout().Fields.size(), 1u);
  EXPECT_EQ(AnagaAziendaLayout().Fields.size(), 8u);
  EXPECT_STREQ(AnagaAziendaLayout().Fields[7].Name, "CodiceSap");
}

TEST(ProgramTablesTest, ComuniHoldsEveryMunicipalityAndPostcodeInOrderOfName) {
  TempFolder folder;
  WriteComuniTable(ReadComuni(ReadFile(kComuniCsv)), folder.File(""));
  TArnoCursor cursor;
  LoadTable(folder.File("Comuni.d"), cursor);
  ASSERT_EQ(cursor.EntryCount(), 8570);
  bool romaFound = false;
  for (int i = 0; i < cursor.EntryCount(); ++i) {
    // Field 0 must number the entries 1, 2, 3 in order, and field 1, the name, must never decrease
    // under AnsiCompareStr.
    ASSERT_EQ(Text(cursor, i, 0), std::to_string(i + 1));
    if (i > 0) {
      ASSERT_LE(AnsiCompareStr(Text(cursor, i - 1, 1), Text(cursor, i, 1)), 0) << i;
    }
    // One known row shows that the province and postcode columns line up with the name.
    romaFound |=
        Text(cursor, i, 1) == "ROMA" && Text(cursor, i, 2) == "RM" && Text(cursor, i, 3) == "00118";
  }
  EXPECT_TRUE(romaFound);
}

TEST(ProgramTablesTest, TheTableEngineFindsAMunicipalityInComuni) {
  TempFolder folder;
  WriteComuniTable(ReadComuni(ReadFile(kComuniCsv)), folder.File(""));
  TArnoDatabase database;
  // The file is opened by folder and table name, so the engine's own reader and Locate see what
  // WriteComuniTable wrote.
  database.SetDatabasePath(folder.File(""));
  TArnoTable comuni;
  comuni.SetName("Comuni");
  comuni.SetDatabase(&database);
  comuni.SetTableName("Comuni.d");
  comuni.Open();
  EXPECT_EQ(comuni.RecordCount(), 8570);
  // Locate takes the field names joined by semicolons and a Variant array of values in the same
  // order, with an empty third argument.
  ASSERT_TRUE(comuni.Locate("COMUNE;PROVINCIA;CODAVVPOST",
                            Variant::ArrayOf({Variant::FromAnsi("ROMA"), Variant::FromAnsi("RM"),
                                              Variant::FromAnsi("00118")}),
                            {}));
  EXPECT_EQ(comuni.FieldByName("COMUNE")->AsString(), "ROMA");
  EXPECT_GT(comuni.FieldByName("Progressivo")->AsInteger(), 0);
}

TEST(ProgramTablesTest, ExistingPersistentTablesAreKept) {
  TempFolder folder;
  // An existing table with arbitrary content must survive byte for byte, while a missing table
  // such as UfficioPostale.d is still written and loads cleanly.
  WriteFile(folder.File("Clienti.d"), "the operator's data");
  WriteProgramTables(folder.File(""), kComuniCsv);
  EXPECT_EQ(ReadFile(folder.File("Clienti.d")), "the operator's data");
  TArnoCursor cursor;
  LoadTable(folder.File("UfficioPostale.d"), cursor);
}

TEST(ProgramTablesTest, UpperCasesInWindows1252AndSortsByName) {
  // Lines end in CRLF and come in input order, not name order; the second name carries a UTF-8
  // letter that must come back as one upper-case Windows-1252 byte.
  const std::vector<Comune> comuni = ReadComuni(
      "codice_istat;comune;provincia;cap\r\n"
      "001;Zollino;LE;73010\r\n"
      "002;Agli\xC3\xA8;TO;10011\r\n"
      "003;Abano Terme;PD;35031\r\n"
      "004;Abano Terme;PD;35030\r\n");
  ASSERT_EQ(comuni.size(), 4u);
  EXPECT_EQ(comuni[0].Comune, "ABANO TERME");
  EXPECT_EQ(comuni[0].Cap, "35031");  // equal names keep the list's order
  EXPECT_EQ(comuni[1].Cap, "35030");
  EXPECT_EQ(comuni[2].Comune, "AGLI\xC8");
  EXPECT_EQ(comuni[2].Provincia, "TO");
  EXPECT_EQ(comuni[3].Comune, "ZOLLINO");
}

TEST(ProgramTablesTest, MalformedLinesAreRefusedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* message;
  };
  // 61 characters make the name too long; longLine is declared before kCases and outlives the
  // loop, so its c_str stays valid.
  const std::string kLong(61, 'a');
  const std::string longLine = "codice_istat;comune;provincia;cap\n1;" + kLong + ";RM;00100\n";
  const Case kCases[] = {
      {"", "comuni.csv, line 1: the list holds no municipality"},
      {"codice_istat;comune;provincia;cap\n", "comuni.csv, line 2: the list holds no municipality"},
      {"comune;provincia;cap\n", "comuni.csv, line 1: the header"},
      {"codice_istat;comune;provincia;cap\n1;Roma;RM\n", "comuni.csv, line 2: expected 4 fields"},
      {"codice_istat;comune;provincia;cap\n1;Roma;RM;00118;x\n",
       "comuni.csv, line 2: expected 4 fields"},
      {"codice_istat;comune;provincia;cap\n1;Roma;RM;00118\n\n",
       "comuni.csv, line 3: expected 4 fields"},
      {"codice_istat;comune;provincia;cap\n1;;RM;00118\n", "comuni.csv, line 2: the name"},
      {"codice_istat;comune;provincia;cap\n1;\xC5\xA6;RM;00118\n", "comuni.csv, line 2: the name"},
      {longLine.c_str(), "comuni.csv, line 2: the name"},
      {"codice_istat;comune;provincia;cap\n1;Roma;Rm;00118\n", "comuni.csv, line 2: the province"},
      {"codice_istat;comune;provincia;cap\n1;Roma;R;00118\n", "comuni.csv, line 2: the province"},
      {"codice_istat;comune;provincia;cap\n1;Roma;RM;0011\n", "comuni.csv, line 2: the postcode"},
      {"codice_istat;comune;provincia;cap\n1;Roma;RM;0011A\n", "comuni.csv, line 2: the postcode"},
  };
  for (const Case& c : kCases) {
    try {
      ReadComuni(c.text);
      // Every case must throw; if ReadComuni returns normally, a failure is recorded and the loop
      // goes on.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const Exception& e) {
      // StartsWith lets the message carry more text after the line number and the failing part.
      EXPECT_THAT(e.what(), testing::StartsWith(c.message)) << c.text;
    }
  }
}

}  // namespace
}  // namespace vz

/*
 * Tests the DBF importer against tables built byte by byte with DbfWriter. Each test gives the
 * fixture a source, maps target fields with expression lines, runs Execute and compares Rows()
 * with texts such as "2|Bruno". The fixture's constructor loads the five-person table, so a test
 * that never calls UseSource reads that table. The cases cover field references, row ranges over
 * deleted records, fields that map themselves, column types, code-page conversion, a cut file and
 * the default file settings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DbfWriter.h"
#include "FileImportFixture.h"
#include "import/ImpDBF.h"
#include "import/ImportFromDBF.h"

namespace vz {
namespace {

using dbftest::DbfWriter;
using dbftest::RightJustified;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Five people, records 1 and 3 deleted; the name field's name is ten characters long.
std::string FivePeople() {
  // FPROG is numeric with width 4 and NOMEPERSON is a character field with width 20; that name
  // uses all ten characters that the mapping test compares.
  DbfWriter writer(0x03, {{"FPROG", 'N', 4}, {"NOMEPERSON", 'C', 20}});
  const char* names[] = {"Anna", "Bruno", "Carla", "Dario", "Elena"};
  for (int i = 0; i < 5; ++i)
    writer.Record({RightJustified(std::to_string(i + 1), 4), names[i]}, i == 0 || i == 2);
  return writer.Bytes();
}

class ImportFromDBFTest : public test::FileImportFixture<TImportFromDBF> {
 protected:
  ImportFromDBFTest() { UseSource(FivePeople(), "people.dbf"); }
};

// RowFirst and RowLast count live records only. With 2..3 the walk skips Bruno and reads Dario and
// Elena, and 4 is past the three live records, so no row is written and no error is counted.
TEST_F(ImportFromDBFTest, FieldNamesAreReferencesAndTheWalkStopsAtTheLiveRecords) {
  const struct {
    std::vector<std::string> lines;
    int first, last;
    std::vector<std::string> rows;
  } kCases[] = {
      {{"Numero=FPROG", "Nome=NOMEPERSON"}, 1, INT_MAX, {"2|Bruno", "4|Dario", "5|Elena"}},
      // Case is ignored, and only the first ten characters are compared.
      {{"Numero='fprog'", "Nome='NomePersonaFisica'"}, 2, 3, {"4|Dario", "5|Elena"}},
      // A name that is no field is its own text.
      {{"Numero=FPROG", "Nome='COGNOME'"}, 3, INT_MAX, {"5|COGNOME"}},
      {{"Numero=FPROG", "Nome=NOMEPERSON"}, 4, INT_MAX, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.first);
    // The target is emptied so that each case's Rows() holds only its own run.
    ResetTarget();
    Map(c.lines);
    importer.SetRowFirst(c.first);
    importer.SetRowLast(c.last);
    importer.Execute();
    EXPECT_EQ(importer.Statistic().Result, irExecuted);
    EXPECT_EQ(importer.Statistic().TotalErrors, 0) << "no row past the live records is read";
    EXPECT_THAT(Rows(), ElementsAreArray(c.rows));
  }
}

// No mapping lines are given, so Execute pairs table fields with target fields of the same name;
// Mappings() is still empty afterwards.
TEST_F(ImportFromDBFTest, FieldsMapThemselvesWhenNamedExactly) {
  DbfWriter writer(0x03, {{"Numero", 'N', 4}, {"NOME", 'C', 20}});
  writer.Record({RightJustified("9", 4), "Zeno"});
  UseSource(writer.Bytes(), "exact.dbf");
  Map({});
  importer.Execute();
  // "NOME" maps itself (the target takes it for its field Nome); "Numero" too.
  EXPECT_THAT(Rows(), ElementsAre("9|Zeno"));
  EXPECT_EQ(importer.Mappings().Count(), 0) << "automatic lines live for one run";
}

TEST_F(ImportFromDBFTest, ColumnsTakeTheFieldTypes) {
  const struct {
    char letter;
    TImpDataType type;
  } kCases[] = {{'I', itInteger}, {'+', itInteger}, {'B', itBLOB},  {'G', itBLOB},
                {'D', itDate},    {'N', itFloat},   {'Y', itFloat}, {'L', itBoolean},
                {'M', itMEMO},    {'P', itGraphic}, {'T', itTime},  {'C', itString}};
  std::vector<dbftest::DbfFieldSpec> fields;
  // Every field gets size 8 and 2 decimals whatever its type, so the checks below show that Size
  // and Precision pass through unchanged for each letter.
  for (const auto& c : kCases) fields.push_back({std::string("F_") + c.letter, c.letter, 8, 2});
  UseSource(DbfWriter(0x30, fields).Bytes(), "types.dbf");
  Map({});
  importer.Execute();
  // ASSERT stops the test before the loop would index columns that are not there.
  ASSERT_EQ(importer.Columns().Count(), static_cast<int>(std::size(kCases)));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].letter);
    const TImpColumn& column = importer.Columns().Items(static_cast<int>(i));
    EXPECT_EQ(column.FieldName, std::string("F_") + kCases[i].letter);
    EXPECT_EQ(column.DataType, kCases[i].type);
    EXPECT_EQ(column.Size, 8);
    EXPECT_EQ(column.Precision, 2);
  }
}

// The stored bytes are always 85h and 9Bh. Under the DOS character set every driver gives E0h F8h.
// Under the Windows set, drivers 0x03 and 0x00 leave the bytes as stored, while 0x01 and 0x02 turn
// 9Bh into A2h and F8h respectively.
TEST_F(ImportFromDBFTest, TextsAreConvertedFromTheirCodePageOnce) {
  struct Case {
    uint8_t languageDriver;
    TImpCharacterSet characterSet;
    const char* expected;
  };
  // 85h is a grave "a" in both DOS code pages and an ellipsis in Windows-1252; 9Bh is a cent
  // sign in 437, a slashed "o" in 850 (the DOS character set's) and an angle quote in 1252.
  const Case kCases[] = {
      {0x01, csiANSI_WINDOWS, "citt\xE0 \xA2"}, {0x01, csiASCII_MSDOS, "citt\xE0 \xF8"},
      {0x02, csiANSI_WINDOWS, "citt\xE0 \xF8"}, {0x02, csiASCII_MSDOS, "citt\xE0 \xF8"},
      {0x03, csiANSI_WINDOWS, "citt\x85 \x9B"}, {0x03, csiASCII_MSDOS, "citt\xE0 \xF8"},
      {0x00, csiANSI_WINDOWS, "citt\x85 \x9B"}, {0x00, csiASCII_MSDOS, "citt\xE0 \xF8"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "driver " << int(c.languageDriver) << ", DOS "
                                    << (c.characterSet == csiASCII_MSDOS));
    UseSource(DbfWriter(0x03, {{"NOME", 'C', 12}})
                  .LanguageDriver(c.languageDriver)
                  .Record({"citt\x85 \x9B"})
                  .Bytes(),
              "cp.dbf");
    ResetTarget();
    Map({"Nome=NOME"});
    importer.SetCharacterSet(c.characterSet);
    importer.Execute();
    // Numero is not mapped, so its column reads "<null>".
    EXPECT_THAT(Rows(), ElementsAre(std::string("<null>|") + c.expected));
  }
}

TEST_F(ImportFromDBFTest, ADamagedTableFailsAndLeavesTheTargetAlone) {
  Map({"Numero=FPROG"});
  // Twenty bytes cut the table short; ExpectLoadFailure checks that TDBF fails to load it and that
  // the target gets no rows.
  ExpectLoadFailure<TDBF>(folder.Write("short.dbf", FivePeople().substr(0, 20)));
}

TEST_F(ImportFromDBFTest, FileSettings) {
  TImportFromDBF fresh;
  EXPECT_EQ(fresh.SourceFileName(), "Import.DBF");
  EXPECT_EQ(fresh.GetDefaultExt(), ".DBF");
  EXPECT_EQ(fresh.GetFilter(), "DBase file (*.dbf)|*.DBF|All files (*.*)|*.*");
}

}  // namespace
}  // namespace vz

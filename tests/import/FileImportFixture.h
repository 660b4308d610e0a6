#pragma once
// An importer of a real source (workbook or dBase table) aimed at an in-memory target with
// Numero (integer) and Nome (text 20), a source file in a temporary folder, and the target's
// rows read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExcelFixture.h"
#include "MemDataTarget.h"
#include "TempFolder.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "import/ImpDisplay.h"
#include "import/ImpTypes.h"

namespace vz::test {

template <typename Importer>
class FileImportFixture : public ::testing::Test {
 protected:
  FileImportFixture() {
    ResetTarget();
    importer.SetDisplayFactory([] { return std::make_unique<NullImpDisplay>(); });
  }

  void ResetTarget() {
    target =
        NewMemDataTarget({TargetField{"Numero", ftInteger}, TargetField{"Nome", ftString, 20}});
    importer.SetDataSet(target.get());
  }

  // Writes the source file and points the importer at it.
  void UseSource(const std::string& bytes, const std::string& name) {
    importer.SetSourceFileName(folder.Write(name, bytes));
  }

  void Map(const std::vector<std::string>& lines) {
    importer.Mappings().Clear();
    for (const std::string& line : lines) importer.Mappings().Add(line);
  }

  // The target's rows as "Numero|Nome" ("<null>" for a null value).
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (target->First(); !target->Eof(); target->Next())
      rows.push_back(Text(target->FieldByName("Numero")) + "|" + Text(target->FieldByName("Nome")));
    return rows;
  }

  // A copy import of `path` over a target holding one record must fail with the message that
  // `Reader` gives for the same file, and leave the record.
  template <typename Reader>
  void ExpectLoadFailure(const std::string& path) {
    ResetTarget();
    target->Append();
    target->FieldByName("Nome")->SetAsString("Resta");
    target->Post();
    importer.SetSourceFileName(path);
    importer.SetMode(imCopy);
    Reader reader;
    const std::string expected = LoadError([&] { reader.LoadFromFile(path); });
    ASSERT_FALSE(expected.empty());
    importer.Execute();
    EXPECT_EQ(importer.Statistic().Result, irFailed);
    EXPECT_EQ(importer.LoadError(), expected);
    EXPECT_THAT(Rows(), ::testing::ElementsAre("<null>|Resta"));
  }

  static std::string Text(TField* field) { return field->IsNull() ? "<null>" : field->AsString(); }

  TempFolder folder;
  std::unique_ptr<TDataSet> target;
  Importer importer;
};

}  // namespace vz::test

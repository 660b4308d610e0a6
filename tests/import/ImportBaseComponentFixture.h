#pragma once
// The import component over a small sheet of texts, writing into an in-memory dataset, with a
// display that records what the run showed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CellImporterFixture.h"
#include "MemDataTarget.h"
#include "db/Field.h"

namespace vz::test {

// A target with Numero (integer) and Nome (text 20), the importer aimed at it, and the
// display log.
class ImportFixture : public ::testing::Test {
 protected:
  ImportFixture() {
    ResetTarget();
    importer.SetDisplayFactory([this] { return std::make_unique<RecordingDisplay>(log); });
  }

  // A new empty target (table "Clienti"), aimed at by the importer.
  void ResetTarget(bool nomeRequired = false) {
    TargetField nome{"Nome", ftString, 20};
    nome.Required = nomeRequired;
    target = NewMemDataTarget({TargetField{"Numero", ftInteger}, nome}, "Target", "Clienti");
    importer.SetDataSet(target.get());
  }

  // Replaces the mapping lines by Numero='A' and Nome='B'.
  void MapNumeroNome() {
    importer.Mappings().Clear();
    importer.Mappings().Add("Numero='A'");
    importer.Mappings().Add("Nome='B'");
  }

  // Appends rows of (Numero, Nome) texts to the target.
  void Fill(const SheetRows& rows) {
    for (const auto& row : rows) {
      target->Append();
      target->FieldByName("Numero")->SetAsString(row[0]);
      target->FieldByName("Nome")->SetAsString(row[1]);
      target->Post();
    }
  }

  // The target's rows as "Numero Nome" texts (a null value reads as empty).
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (target->First(); !target->Eof(); target->Next())
      rows.push_back(target->FieldByName("Numero")->AsString() + " " +
                     target->FieldByName("Nome")->AsString());
    return rows;
  }

  // Answers the key search by walking the target for the Numero given (one key).
  void LocateByWalking() {
    importer.OnLocateRecord = [this](TImportBaseComponent&, const std::string&,
                                     const Variant& values, bool& exist, bool& executeLocate) {
      executeLocate = false;
      exist = false;
      const std::string wanted = values.IsNull() ? std::string() : values.ToAnsi();
      for (target->First(); !target->Eof() && !exist;) {
        if (target->FieldByName("Numero")->AsString() == wanted)
          exist = true;
        else
          target->Next();
      }
    };
  }

  std::unique_ptr<TDataSet> target;
  CellImporter importer;
  DisplayLog log;
};

}  // namespace vz::test

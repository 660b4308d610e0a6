/*
 * Checks the basic life of an in-memory table: it opens empty, takes appended rows, edits the
 * first row in place, deletes the last and counts each change it has not saved.
 */
#include <gtest/gtest.h>

#include "ArnoDatasetFixture.h"
#include "db/Field.h"
#include "rtl/Exception.h"

namespace vz::testing {
namespace {

std::vector<FieldSpec> Clienti() {
  return {{"Codice", ftString, 10}, {"Nome", ftString, 40}, {"Eta", ftInteger}, {"Nato", ftDate}};
}

TEST(ArnoDatasetCore, OpensNavigatesAndPosts) {
  TMemoryTable table(Clienti());
  table.Open();
  EXPECT_TRUE(table.IsEmpty());
  AddRow(table, {{"Codice", "A1"}, {"Nome", "Rossi"}, {"Eta", "40"}});
  AddRow(table, {{"Codice", "B2"}, {"Nome", "Bianchi"}, {"Eta", "0"}});
  EXPECT_EQ(table.RecordCount(), 2);
  EXPECT_EQ(Column(table, "Nome"), "Rossi,Bianchi");
  table.First();
  table.Edit();
  table.FieldByName("Nome")->SetAsString("Verdi");
  table.Post();
  EXPECT_EQ(Column(table, "Nome"), "Verdi,Bianchi");
  table.Last();
  table.Delete();
  EXPECT_EQ(Column(table, "Codice"), "A1");
  // Four changes: two appended rows, one edit and one deletion.
  EXPECT_EQ(table.UnsavedChangeCount(), 4);
}

}  // namespace
}  // namespace vz::testing

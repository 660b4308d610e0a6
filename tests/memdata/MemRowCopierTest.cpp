// Copying rows from another dataset straight into the row store: the values and nulls that
// arrive, the numbering of the new rows, the view (filter, sort, cursor) after the batch, and
// the pairs of fields a batch refuses before anything changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ErrorOf.h"
#include "MemDataFixture.h"
#include "memdata/MemData.h"
#include "memdata/MemRowCopier.h"

namespace vz {
namespace {

using test::AddField;
using test::Batch;
using ::testing::ElementsAre;

// Every field's text of the current row, '|' between them.
std::string RowText(const Batch& batch) {
  std::string text;
  for (const TField* field :
       {static_cast<const TField*>(batch.nome), static_cast<const TField*>(batch.importo),
        static_cast<const TField*>(batch.pezzi), static_cast<const TField*>(batch.urgente),
        static_cast<const TField*>(batch.giorno), static_cast<const TField*>(batch.peso)}) {
    // A null shows as "null", so it can be told apart from an empty text.
    text += (field->IsNull() ? std::string("null") : field->Text()) + "|";
  }
  return text;
}

// Each pair puts the target field first and the source field second.
std::vector<MemRowCopier::FieldPair> SameFields(Batch& target, const Batch& source) {
  return {{target.nome, source.nome},     {target.importo, source.importo},
          {target.pezzi, source.pezzi},   {target.urgente, source.urgente},
          {target.giorno, source.giorno}, {target.peso, source.peso}};
}

// Copies every row of `source` into `target` in one batch.
void CopyAll(TMemData& target, TDataSet& source, std::vector<MemRowCopier::FieldPair> pairs) {
  MemRowCopier copier(target, std::move(pairs));
  // AppendRow copies the row at the source cursor, and Finish runs once, after the last row.
  for (source.First(); !source.Eof(); source.Next()) copier.AppendRow();
  copier.Finish();
}

struct MemRowCopierTest : ::testing::Test {
  Batch source;
  Batch target;

  // The source mixes rows with every field set, with only a name, and with a partial set, so both
  // values and nulls are copied. The target starts with one row.
  MemRowCopierTest() {
    source.data.Open();
    source.Add("primo", "12,50", "3", "True", "01/02/2025", "0,75");
    source.Add("secondo");
    source.Add("terzo", "", "1", "False");
    target.data.Open();
    target.Add("vecchio", "", "9");
  }
};

TEST_F(MemRowCopierTest, AppendsValuesAndNullsNumberedAfterTheRowsThereStandingOnTheFirst) {
  CopyAll(target.data, source.data, SameFields(target, source));
  EXPECT_EQ(target.data.RecordCount(), 4);
  // After the batch the cursor stands on the first row, the one that was there before.
  EXPECT_EQ(target.nome->AsString(), "vecchio");
  // The three copied rows take ids 2 to 4, after the existing row's 1.
  EXPECT_THAT(target.RecIds(), ElementsAre(1, 2, 3, 4));
  std::vector<std::string> copied;
  std::vector<std::string> original;
  // Comparison starts at row 2, the first copied row, and follows the source's row order.
  for (target.data.SetRecNo(2); !target.data.Eof(); target.data.Next())
    copied.push_back(RowText(target));
  for (source.data.First(); !source.data.Eof(); source.data.Next())
    original.push_back(RowText(source));
  EXPECT_EQ(copied, original);
}

TEST_F(MemRowCopierTest, CutsTextToTheTargetSizeAndKeepsAutoIncrementValues) {
  TMemData keyed;
  auto* codice = AddField<TAutoIncField>(keyed, "Codice");
  auto* nome = AddField<TStringField>(keyed, "Nome", 20);
  keyed.Open();
  for (const char* name : {"alfa", "beta", "un nome lungo"}) {
    keyed.Append();
    nome->SetAsString(name);
    keyed.Post();
  }
  keyed.First();
  // Deleting the first row leaves counter values 2 and 3, so the copied keys show the gap.
  keyed.Delete();
  // The counter goes into Pezzi, and the 20-character Nome goes into the target's shorter Nome.
  CopyAll(target.data, keyed, {{target.pezzi, codice}, {target.nome, nome}});
  target.data.SetRecNo(2);
  std::vector<std::string> rows;
  for (; !target.data.Eof(); target.data.Next()) rows.push_back(RowText(target));
  // Nome holds 12 characters; the keys keep the gap the deleted row left.
  EXPECT_THAT(rows,
              ElementsAre("beta|null|2|null|null|null|", "un nome lung|null|3|null|null|null|"));
}

TEST_F(MemRowCopierTest, NewRowsJoinTheFilterAndTheSortOrder) {
  target.data.SetSortedField("Nome");
  // The filter hides rows without Pezzi, and the copied "secondo" row has none.
  target.data.SetOnFilterRecord(
      [this](TDataSet&, bool& accept) { accept = !target.pezzi->IsNull(); });
  target.data.SetFiltered(true);
  CopyAll(target.data, source.data, SameFields(target, source));
  // The copied rows are sorted by name among the old row and filtered like it.
  EXPECT_THAT(target.Names(), ElementsAre("primo", "terzo", "vecchio"));
}

TEST_F(MemRowCopierTest, RefusesPairsItCannotCopyBeforeAnythingChanges) {
  TMemData other;
  auto* alien = AddField<TIntegerField>(other, "Pezzi");
  other.Open();
  struct Case {
    std::vector<MemRowCopier::FieldPair> pairs;
    const char* error;
  };
  const Case kCases[] = {
      {{{target.nome, source.nome}, {target.pezzi, source.nome}},
       "Batch: Type mismatch for field 'Pezzi', expecting: Integer actual: String"},
      {{{alien, source.pezzi}}, "Batch: Field 'Pezzi' not found"},
      {{{target.data.RecIdField(), source.pezzi}}, "Batch: Field 'RecId' not found"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ErrorOf([&] { MemRowCopier copier(target.data, c.pairs); }), c.error);
    // Each refusal comes from the constructor, so the target keeps its single row.
    EXPECT_EQ(target.data.RecordCount(), 1);
  }
  // Read-only is refused at construction too, with the dataset name in front of the message.
  target.data.SetReadOnly(true);
  EXPECT_EQ(ErrorOf([&] { MemRowCopier copier(target.data, SameFields(target, source)); }),
            "Batch: Cannot modify a read-only dataset");
}

TEST_F(MemRowCopierTest, ABatchLeftUnfinishedStillShowsItsRows) {
  target.data.SetOnFilterRecord([](TDataSet&, bool& accept) { accept = true; });
  target.data.SetFiltered(true);
  {
    // The copier is destroyed at the end of this block without Finish.
    MemRowCopier copier(target.data, SameFields(target, source));
    source.data.First();
    copier.AppendRow();
  }
  // The row copied before the copier was destroyed still passes the filter and shows after the old
  // row.
  EXPECT_THAT(target.Names(), ElementsAre("vecchio", "primo"));
}

}  // namespace
}  // namespace vz

// Key search of the in-memory dataset: Locate, Lookup and FindRecNoByValue over the visible rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ErrorOf.h"
#include "MemDataFixture.h"
#include "db/BlobField.h"
#include "memdata/MemData.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

using test::AddField;
using test::Batch;
using test::BlobRows;

// Five rows, the fourth with a null name; open on the last row.
struct MemDataLocateTest : ::testing::Test {
  Batch batch;

  MemDataLocateTest() {
    batch.data.Open();
    batch.Add("Rossi", "1,5", "3", "True", "01/02/2024", "0,5");
    batch.Add("rossi mario", "", "7", "False");
    batch.Add("Bianchi", "2", "3", "", "03/02/2024");
    batch.Add("", "", "9");
    batch.Add("ROSSI", "", "3");
  }
};

// Each case starts from the last row, so a miss can be told apart from a hit because the cursor
// must stay on RecNo 5.
TEST_F(MemDataLocateTest, FindsTheFirstMatchingVisibleRow) {
  const TLocateOptions none;
  const TLocateOptions anyCase{loCaseInsensitive};
  const TLocateOptions partial{loPartialKey};
  const TLocateOptions both{loCaseInsensitive, loPartialKey};
  struct Case {
    const char* fields;
    Variant key;
    TLocateOptions options;
    int recNo;  // 0: not found
  };
  // The fixture rows are Rossi, rossi mario, Bianchi, a null name and ROSSI, with Pezzi 3, 7, 3, 9
  // and 3. A case-sensitive partial "ross" skips "Rossi" and finds row 2, while "ROSS" with both
  // options finds row 1. An empty partial key finds nothing, although it is a prefix of every
  // name. A null key finds the null row 4. Text "9" is converted to match Pezzi, and a single
  // non-array key for two fields simply finds nothing.
  const Case kCases[] = {
      {"Nome", "Rossi", none, 1},
      {"Nome", "rossi", none, 0},
      {"Nome", "rossi", anyCase, 1},
      {"nome", "ROSSI", none, 5},
      {"Nome", "ross", partial, 2},
      {"Nome", "ROSS", both, 1},
      {"Nome", "Rossi", partial, 1},
      {"Nome", "rossi mario", both, 2},
      {"Nome", "", partial, 0},
      {"Nome", Variant::Null(), none, 4},
      {"Nome", "Rossi mario e figli, Roma", both, 0},
      {"Nome", "Rossi mario e figli, Roma", none, 0},
      {"Pezzi", 7, none, 2},
      {"Pezzi", "9", none, 4},
      {"Pezzi", 4, none, 0},
      {"Urgente", false, none, 2},
      {"Importo", 2.0, none, 3},
      {"Giorno", Variant::FromDate(EncodeDate(2024, 2, 3)), none, 3},
      {"Nome;Pezzi", Variant::ArrayOf({"Bianchi", 3}), none, 3},
      {"Nome ; Pezzi", Variant::ArrayOf({"rossi", 3}), anyCase, 1},
      {"Nome;Pezzi", Variant::ArrayOf({"rossi", 9}), anyCase, 0},
      {"Nome;Pezzi", "Rossi", none, 0},
  };
  for (const Case& c : kCases) {
    // Resets the cursor so no earlier case decides where this search begins.
    batch.data.Last();
    const bool found = batch.data.Locate(c.fields, c.key, c.options);
    EXPECT_EQ(found, c.recNo > 0) << c.fields << " " << c.key.ToAnsi();
    EXPECT_EQ(batch.data.RecNo(), found ? c.recNo : 5)
        << c.fields << " " << c.key.ToAnsi() << ": the cursor stays when nothing is found";
  }
}

// Halving over the sorted rows only holds when the search compares as the sort does: a search
// ignoring case must still find the first row in order, which need not be the exact spelling.
TEST_F(MemDataLocateTest, ACaseRuleOtherThanTheSortsFindsTheFirstMatchInRowOrder) {
  // With a case-sensitive sort and a search that ignores case, "Rossi" comes first in row order.
  // With a case-insensitive sort and an exact search, only "ROSSI" matches.
  const struct {
    TSortOptions sort;
    TLocateOptions locate;
    const char* found;
  } kCases[] = {
      {{}, {loCaseInsensitive}, "Rossi"},
      {{soCaseInsensitive}, {}, "ROSSI"},
  };
  // Each case then sets its options, which re-sorts by Nome before the search.
  batch.data.SetSortedField("Nome");
  for (const auto& c : kCases) {
    batch.data.SetSortOptions(c.sort);
    // The expected place is taken from this view's own order, so it follows whatever the sort rule
    // did with the three spellings.
    const std::vector<std::string> names = batch.Names();
    const auto first = std::find(names.begin(), names.end(), c.found);
    ASSERT_TRUE(batch.data.Locate("Nome", "ROSSI", c.locate)) << c.found;
    EXPECT_EQ(batch.nome->AsString(), c.found);
    // RecNo counts from 1, so the zero-based index in the walked names is shifted by one.
    EXPECT_EQ(batch.data.RecNo(), first - names.begin() + 1) << c.found;
  }
}

// The filter below keeps Pezzi == 3, leaving Rossi, Bianchi and ROSSI visible as RecNo 1 to 3.
TEST_F(MemDataLocateTest, SearchesAndNumbersTheVisibleRowsOnly) {
  batch.data.SetFiltered(true);
  batch.data.SetOnFilterRecord(
      [this](TDataSet&, bool& accept) { accept = batch.pezzi->AsInteger() == 3; });
  // "rossi mario" has Pezzi 7, so it is hidden and cannot be found.
  EXPECT_FALSE(batch.data.Locate("Nome", "rossi mario", {}));
  EXPECT_TRUE(batch.data.Locate("Nome", "ROSSI", {}));
  EXPECT_EQ(batch.data.RecNo(), 3);
  // RecNo 3 counts only visible rows, while 4 matches ROSSI's zero-based place among all five
  // rows.
  EXPECT_EQ(batch.data.CurrentRowIndex(), 4);
  EXPECT_EQ(batch.data.FindRecNoByValue("Bianchi", "Nome"), 2);
  // -1 is the not-found answer, and the only row with Pezzi 7 is hidden.
  EXPECT_EQ(batch.data.FindRecNoByValue(7, "Pezzi"), -1);
  EXPECT_TRUE(batch.data.Lookup("Pezzi", 9, "Nome").IsNull());
}

TEST_F(MemDataLocateTest, LookupAnswersValuesWithoutMoving) {
  batch.data.SetRecNo(2);
  // An unknown result field ("Nope") gives a null element rather than an error, so the answer
  // still has three elements.
  const Variant pair = batch.data.Lookup("Nome", "Bianchi", "Pezzi;Nope;Giorno");
  ASSERT_TRUE(pair.IsArray());
  EXPECT_EQ(pair.ArrayHigh() - pair.ArrayLow(), 2);
  EXPECT_EQ(pair.At(0).ToInt32(), 3);
  EXPECT_TRUE(pair.At(1).IsNull());
  EXPECT_EQ(pair.At(2).ToDate(), EncodeDate(2024, 2, 3));

  EXPECT_EQ(batch.data.Lookup("Pezzi", 7, "Nome").ToAnsi(), "rossi mario");
  EXPECT_EQ(batch.data.Lookup("Nome", "Rossi", "Urgente").Type(), VarType::Boolean);
  EXPECT_TRUE(batch.data.Lookup("Nome", "Bianchi", "Peso").IsNull()) << "a null value";
  // Lookup matches exactly and with case, so "rossi" matches neither "Rossi" nor "rossi mario".
  EXPECT_TRUE(batch.data.Lookup("Nome", "rossi", "Pezzi").IsNull()) << "exact and with case";
  EXPECT_EQ(batch.data.RecNo(), 2);
  EXPECT_EQ(batch.data.FindRecNoByValue(3, "Pezzi"), 1);
  // Only row 5 has both exactly "ROSSI" and 3. Row 1 has Pezzi 3 but a different spelling.
  EXPECT_EQ(batch.data.FindRecNoByValue(Variant::ArrayOf({"ROSSI", 3}), "Nome;Pezzi"), 5);
}

// Blob values live apart from the row images, kept by row id, so they must follow the row that
// the search found, wherever the cursor stands and however the rows are ordered.
TEST(MemDataLocateTest_Blobs, LookupAnswersABlobFieldsContentAsText) {
  // Every blob type must give the same text answers.
  for (const TFieldType type : test::kBlobTypes) {
    SCOPED_TRACE(FieldTypeName(type));
    BlobRows rows(type);
    // The cursor sits on the "bb" row, so each lookup below reads a row other than the current
    // one.
    rows.data.SetRecNo(2);
    const Variant one = rows.data.Lookup("N", 1, "M");
    EXPECT_EQ(one.Type(), VarType::AnsiString);
    EXPECT_EQ(one.ToAnsi(), "abcdefg");
    const Variant pair = rows.data.Lookup("N", 2, "M;N");
    ASSERT_TRUE(pair.IsArray());
    EXPECT_EQ(pair.At(0).ToAnsi(), "bb");
    EXPECT_EQ(pair.At(1).ToInt32(), 2);
    // The bytes come back unchanged, including the zero byte, through a text-typed Variant.
    EXPECT_EQ(rows.data.Lookup("N", 4, "M").ToAnsi(), BlobRows::Binary());
    const Variant empty = rows.data.Lookup("N", 3, "M");
    EXPECT_EQ(empty.Type(), VarType::AnsiString) << "a blob without a value is an empty text";
    EXPECT_EQ(empty.ToAnsi(), "");
    EXPECT_EQ(rows.m->AsString(), "bb") << "the cursor stays";

    // After a descending sort on N, and then a filter hiding N 3 and 4, each lookup must still
    // return the blob of the row it matched.
    rows.data.SetSortOptions(TSortOptions{soDesc});
    rows.data.SetSortedField("N");
    EXPECT_EQ(rows.data.Lookup("N", 1, "M").ToAnsi(), "abcdefg");
    rows.data.SetFiltered(true);
    rows.data.SetOnFilterRecord([&](TDataSet&, bool& accept) { accept = rows.n->AsInteger() < 3; });
    EXPECT_EQ(rows.data.Lookup("N", 2, "M").ToAnsi(), "bb");
  }
}

TEST_F(MemDataLocateTest, BadKeysRaiseClearErrors) {
  // The memo field is added while the dataset is closed, then the dataset is reopened.
  batch.data.Close();
  AddField<TMemoField>(batch.data, "Memo");
  batch.data.Open();
  batch.Add("a");
  // An empty field list raises EMemDataError with no dataset-name prefix. The other faults raise
  // EDatabaseError prefixed "Batch:".
  EXPECT_EQ(ErrorOf<EMemDataError>([&] { batch.data.Locate("", "a", {}); }), "Field '' not found");
  EXPECT_EQ(ErrorOf<EDatabaseError>([&] { batch.data.Locate("Nope", "a", {}); }),
            "Batch: Field 'Nope' not found");
  EXPECT_EQ(ErrorOf<EDatabaseError>([&] { batch.data.Lookup("Memo", "a", "Nome"); }),
            "Batch: Field 'Memo' is of an unsupported type");
  EXPECT_EQ(ErrorOf<EDatabaseError>(
                [&] { batch.data.Locate("Nome;Pezzi", Variant::ArrayOf({"a"}), {}); }),
            "Batch: Fewer key values than key fields");
  // A text key that cannot convert to the integer field fails in the Variant conversion itself.
  EXPECT_THAT(ErrorOf<EVariantError>([&] { batch.data.Locate("Pezzi", "tre", {}); }),
              ::testing::StartsWith("Could not convert variant of type (String)"));
  // None of the failed searches moved the cursor off the row just added.
  EXPECT_EQ(batch.nome->AsString(), "a");
}

}  // namespace
}  // namespace vz

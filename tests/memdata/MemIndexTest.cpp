// Indexes of the in-memory dataset: their field names, their upkeep as rows are posted, added and
// deleted, and indexed searches agreeing with the scan.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "ErrorOf.h"
#include "MemDataFixture.h"
#include "memdata/MemData.h"
#include "rtl/Text.h"

namespace vz {
namespace {

using test::Batch;

// Builds an index on Pezzi before the open, then adds five rows named n1 to n5 whose Pezzi values
// are 10, 20, 30, 40 and 50.
struct MemIndexTest : ::testing::Test {
  Batch batch;
  TMemIndex* byPezzi;

  MemIndexTest() {
    byPezzi = &batch.data.Indexes().Add();
    // The name is given in a different case from the field's own, and the next test checks how it
    // resolves.
    byPezzi->SetFieldName("PEZZI");
    batch.data.Open();
    // The empty second argument leaves Importo unset.
    for (int i = 1; i <= 5; ++i) batch.Add("n" + std::to_string(i), "", std::to_string(10 * i));
  }

  // The record number of the first row, in row order, whose `field` matches `key` (a null key
  // matches nulls; texts compare with or without case), or 0.
  int ScanFor(const std::string& field, const Variant& key, bool caseInsensitive) {
    TField* f = batch.data.FieldByName(field);
    // recNo advances together with Next, so the value returned is the row's 1-based position in
    // row order.
    int recNo = 1;
    for (batch.data.First(); !batch.data.Eof(); batch.data.Next(), ++recNo) {
      if (key.IsNull() ? f->IsNull()
                       : !f->IsNull() && (caseInsensitive ? SameText(f->AsString(), key.ToAnsi())
                                                          : f->AsString() == key.ToAnsi())) {
        return recNo;
      }
    }
    return 0;
  }
};

TEST_F(MemIndexTest, NamesResolveToTheFieldsOwnSpelling) {
  EXPECT_EQ(byPezzi->FieldName(), "Pezzi");
  EXPECT_EQ(byPezzi->Field(), batch.pezzi);
  // An unknown name throws and keeps the name the index already had.
  EXPECT_EQ(ErrorOf<EDatabaseError>([&] { byPezzi->SetFieldName("Nope"); }),
            "Batch: Field 'Nope' not found");
  EXPECT_EQ(byPezzi->FieldName(), "Pezzi");

  Batch other;
  other.data.Indexes().Add().SetSortOptions({soDesc});
  other.data.Indexes().Items(0).SetFieldName("nome");
  // Copying indexes from another dataset resolves each name again against this dataset's fields.
  batch.data.SetIndexes(other.data.Indexes());
  ASSERT_EQ(batch.data.Indexes().Count(), 1u);
  EXPECT_EQ(batch.data.Indexes().Items(0).FieldName(), "Nome");
  EXPECT_EQ(batch.data.Indexes().Items(0).Field(), batch.nome) << "this dataset's own field";
  EXPECT_EQ(batch.data.Indexes().Items(0).SortOptions(), TSortOptions{soDesc});
}

TEST_F(MemIndexTest, ViewsAreDroppedWhenRowsChangeTheirOrder) {
  struct Step {
    const char* what;
    std::function<void(Batch&)> action;
    bool dirty;
  };
  const auto editRow = [](int recNo, const char* field, const char* text) {
    return [=](Batch& b) {
      b.data.SetRecNo(recNo);
      b.data.Edit();
      b.data.FieldByName(field)->SetText(text);
      b.data.Post();
    };
  };
  // Changing row 2 from 20 to 25 keeps it between 10 and 30, so the view stays, while 45 passes 30
  // and 40 and drops it.
  const Step kSteps[] = {
      {"another field edited", editRow(2, "Nome", "x"), false},
      {"a value kept between its neighbours", editRow(2, "Pezzi", "25"), false},
      {"a value moved past a neighbour", editRow(2, "Pezzi", "45"), true},
      {"a row appended", [](Batch& b) { b.Add("n6", "", "1"); }, true},
      {"a row deleted", [](Batch& b) { b.data.Delete(); }, true},
      {"a cancelled edit",
       [](Batch& b) {
         b.data.Edit();
         b.pezzi->SetText("0");
         b.data.Cancel();
       },
       false},
      {"the dataset opened again",
       [](Batch& b) {
         b.data.Close();
         b.data.Open();
       },
       true},
  };
  for (const Step& step : kSteps) {
    // The Locate at the start of every step rebuilds the view, so each step starts from a clean
    // index.
    batch.data.Locate("Pezzi", 10, {});
    ASSERT_FALSE(byPezzi->Dirty()) << step.what << ": a search made the view";
    step.action(batch);
    EXPECT_EQ(byPezzi->Dirty(), step.dirty) << step.what;
  }
  // Close and Open drop the view, and the open looks the field up again.
  EXPECT_EQ(byPezzi->Field(), batch.pezzi) << "looked up again at the open";
}

TEST_F(MemIndexTest, IndexedSearchAgreesWithTheScanThroughChanges) {
  TMemIndex& byName = batch.data.Indexes().Add();
  byName.SetFieldName("Nome");
  byName.SetSortOptions({soCaseInsensitive, soDesc});
  // A fixed seed makes every run replay the same rows, changes and searches.
  std::mt19937 random(11);
  const char* const kNames[] = {"rossi", "Rossi", "bianchi", "BIANCHI", "verdi", ""};
  // Each row gets one of the six names and a Pezzi value from 0 to 8.
  for (int i = 0; i < 200; ++i) batch.Add(kNames[random() % 6], "", std::to_string(random() % 9));
  for (int round = 0; round < 30; ++round) {
    batch.data.SetRecNo(1 + static_cast<int>(random() % batch.data.RecordCount()));
    switch (random() % 3) {
      case 0:
        batch.data.Edit();
        batch.pezzi->SetText(std::to_string(random() % 9));
        batch.nome->SetText(kNames[random() % 6]);
        batch.data.Post();
        break;
      case 1:
        // The inserted row sets only Nome, so its Pezzi is null and the null searches on Pezzi can
        // find something.
        batch.data.Insert();
        batch.nome->SetText(kNames[random() % 6]);
        batch.data.Post();
        break;
      default:
        batch.data.Delete();
    }
    const struct {
      const char* field;
      Variant key;
      bool caseInsensitive;
    } kSearches[] = {
        {"Pezzi", static_cast<int>(random() % 9), false},
        {"Pezzi", Variant::Null(), false},
        {"Nome", kNames[random() % 6], true},
        {"Nome", Variant::Null(), true},
    };
    for (const auto& s : kSearches) {
      const int expected = ScanFor(s.field, s.key, s.caseInsensitive);
      const TLocateOptions options =
          s.caseInsensitive ? TLocateOptions{loCaseInsensitive} : TLocateOptions{};
      const bool found = batch.data.Locate(s.field, s.key, options);
      // A failed Locate counts as 0, the same result ScanFor gives when nothing matches.
      EXPECT_EQ(found ? batch.data.RecNo() : 0, expected)
          << "round " << round << " " << s.field << " "
          << (s.key.IsNull() ? "null" : s.key.ToAnsi());
    }
  }
  // Every round ends with searches on Nome, so the case-insensitive index was rebuilt after the
  // last change.
  EXPECT_FALSE(byName.Dirty()) << "the case-insensitive name searches used the index";
}

TEST_F(MemIndexTest, AnIndexLosesTheFieldThatIsDestroyed) {
  batch.data.Close();
  TMemIndex& byPeso = batch.data.Indexes().Add();
  byPeso.SetFieldName("Peso");
  // Destroying the field clears it from the index, and reopening cannot find it again because no
  // field named Peso remains.
  delete batch.peso;
  EXPECT_EQ(byPeso.Field(), nullptr);
  batch.data.Open();
  EXPECT_EQ(byPeso.Field(), nullptr);
}

}  // namespace
}  // namespace vz

/*
 * Tests how a TMemoryTable detail follows a master through a TDataSource. Each test links the two
 * by giving the source its data set, then the detail its master source, master fields and range
 * field names. It then moves, edits, closes or swaps the master and reads the detail's visible
 * Nome column. In the fixture data Roma has two clients, Milano one and Torino none, while Neri's
 * Napoli is in no master row. Further cases cover pending detail edits being posted before the
 * range changes, refused sources and fields, value-by-value key matching, and ranges set on a
 * table by itself.
 */
#include <gtest/gtest.h>

#include "ArnoDatasetFixture.h"
#include "VectorDataSet.h"
#include "db/DataSource.h"
#include "storage/ArnoMasterLink.h"

namespace vz::testing {
namespace {

// Master layout: a city and its postal code, both strings.
std::vector<FieldSpec> Comuni() {
  return {{"Citta", ftString, 20}, {"Cap", ftString, 5}};
}

// Detail layout: Comune and Cap are the fields the tests pair with the master's Citta and Cap.
std::vector<FieldSpec> Clienti() {
  return {{"Nome", ftString, 20}, {"Comune", ftString, 20}, {"Cap", ftString, 5}};
}

// A master as the platform's key search drives it: the set-key state shows the key of the last
// search, each key value typed there is announced as a change of its field (the table engine
// writes its own keys without a word), and the search moves the master to the record the key
// names. A search must have run before, so that there is a key to type into.
class TSearchedTable : public TMemoryTable {
 public:
  using TMemoryTable::TMemoryTable;

  // Only switches the state, so the master does not move; because SetFieldData below raises field
  // changes in this state, each typed key value reaches the link as a change of its field.
  void SetKey() { SetState(dsSetKey); }
  // Reads the typed key before returning to browse, then locates it; the result tells whether a
  // master record with that Citta exists.
  bool GotoKey() {
    const Variant key = FieldByName("Citta")->AsVariant();
    SetState(dsBrowse);
    return Locate("Citta", key, {});
  }
  // The base write always runs, and the DataEvent is added only in dsSetKey, passing the field
  // pointer as the event's integer argument.
  void SetFieldData(TField* field, const void* buffer) override {
    TMemoryTable::SetFieldData(field, buffer);
    if (State() == dsSetKey) DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(field));
  }
};

// Clienti follows Comuni: its Comune equals the master's Citta.
struct MasterDetail {
  // Defaults pair Citta with Comune; other tests pass "Citta;Cap" or "Comune;Cap" to test unequal
  // field counts. Bianchi has no Cap and Neri's Napoli matches no master row.
  explicit MasterDetail(const std::string& masterFields = "Citta",
                        const std::string& rangeFields = "Comune")
      : master(OpenWith<TSearchedTable>(Comuni(), {{{"Citta", "Milano"}, {"Cap", "20100"}},
                                                   {{"Citta", "Roma"}, {"Cap", "00100"}},
                                                   {{"Citta", "Torino"}, {"Cap", "10100"}}})),
        detail(OpenWith(Clienti(), {{{"Nome", "Rossi"}, {"Comune", "Roma"}, {"Cap", "00100"}},
                                    {{"Nome", "Bianchi"}, {"Comune", "Milano"}},
                                    {{"Nome", "Verdi"}, {"Comune", "Roma"}, {"Cap", "00199"}},
                                    {{"Nome", "Neri"}, {"Comune", "Napoli"}}})) {
    // SetMasterFields is checked against the master's fields, as
    // AMasterFieldTheMasterLacksIsRefused shows, so the source must be linked first.
    source.SetDataSet(master.get());
    detail->SetMasterSource(&source);
    detail->SetMasterFields(masterFields);
    detail->SetRangeFieldNames(rangeFields);
  }

  // Moves the master to `citta`.
  void Show(const char* citta) {
    // An ASSERT in a void helper returns only from Show, so the calling test goes on after a
    // failed locate.
    ASSERT_TRUE(master->Locate("Citta", Variant::FromAnsi(citta), {}));
  }

  std::unique_ptr<TSearchedTable> master;
  std::unique_ptr<TMemoryTable> detail;
  TDataSource source;
};

// Master rows are Milano, Roma, Torino. First gives Milano (Bianchi), Next Roma (Rossi,Verdi),
// Next Torino (nothing), Last stays on Torino and Prior returns to Roma.
TEST(ArnoMasterLinkTest, TheDetailFollowsTheMasterRecord) {
  MasterDetail link;
  struct Step {
    std::function<void(TDataSet&)> move;
    const char* names;
  };
  const Step kSteps[] = {
      {[](TDataSet& m) { m.First(); }, "Bianchi"}, {[](TDataSet& m) { m.Next(); }, "Rossi,Verdi"},
      {[](TDataSet& m) { m.Next(); }, ""},         {[](TDataSet& m) { m.First(); }, "Bianchi"},
      {[](TDataSet& m) { m.Last(); }, ""},         {[](TDataSet& m) { m.Prior(); }, "Rossi,Verdi"},
  };
  for (const Step& step : kSteps) {
    step.move(*link.master);
    // On failure the message names the master city the detail should be following.
    EXPECT_EQ(Column(*link.detail, "Nome"), step.names)
        << link.master->FieldByName("Citta")->AsString();
  }
}

// Swapping the data set on the shared source relinks the detail. The master fields are looked up
// again on the new master, so dropping the old one is harmless. Adding Napoli there then brings up
// Neri.
TEST(ArnoMasterLinkTest, TheDetailFollowsAnotherOpenMasterGivenToItsSource) {
  MasterDetail link;
  link.Show("Roma");
  auto other = OpenWith(Comuni(), {{{"Citta", "Milano"}, {"Cap", "20100"}}});
  link.source.SetDataSet(other.get());
  EXPECT_EQ(Column(*link.detail, "Nome"), "Bianchi");
  // The master fields are the new master's: the old one may go.
  link.master.reset();
  AddRow(*other, {{"Citta", "Napoli"}});
  EXPECT_EQ(Column(*link.detail, "Nome"), "Neri");
}

// Append fills Comune from the master's Citta without marking the record modified. The posted
// record stays inside Roma's range, after Rossi and Verdi, and disappears once the master moves to
// Milano.
TEST(ArnoMasterLinkTest, ANewDetailRecordTakesTheMasterKey) {
  MasterDetail link;
  link.Show("Roma");
  link.detail->Append();
  EXPECT_EQ(link.detail->FieldByName("Comune")->AsString(), "Roma");
  EXPECT_FALSE(link.detail->Modified()) << "the key is part of the new record, not an edit";
  link.detail->FieldByName("Nome")->SetAsString("Gialli");
  link.detail->Post();
  EXPECT_EQ(Column(*link.detail, "Nome"), "Rossi,Verdi,Gialli");
  link.Show("Milano");
  EXPECT_EQ(Column(*link.detail, "Nome"), "Bianchi");
}

// Each case starts the same way: master on Roma, Rossi edited to Rossini but not posted. After the
// action the detail must be back in browse with one unsaved change, meaning the edit was posted
// rather than cancelled.
TEST(ArnoMasterLinkTest, APendingDetailEditIsPostedBeforeTheListChanges) {
  struct Case {
    const char* name;
    std::function<void(MasterDetail&)> action;
  };
  const Case kCases[] = {
      {"the master scrolls", [](MasterDetail& l) { l.master->Next(); }},
      {"the master closes", [](MasterDetail& l) { l.master->Close(); }},
      {"the master's key is edited",
       [](MasterDetail& l) {
         l.master->Edit();
         l.master->FieldByName("Citta")->SetAsString("Napoli");
       }},
      {"the master source is dropped", [](MasterDetail& l) { l.detail->SetMasterSource(nullptr); }},
      {"ApplyRange", [](MasterDetail& l) { l.detail->ApplyRange(); }},
      {"CancelRange", [](MasterDetail& l) { l.detail->CancelRange(); }},
  };
  for (const Case& c : kCases) {
    MasterDetail link;
    link.Show("Roma");
    link.detail->First();
    link.detail->Edit();
    link.detail->FieldByName("Nome")->SetAsString("Rossini");
    c.action(link);
    EXPECT_EQ(link.detail->State(), dsBrowse) << c.name;
    EXPECT_EQ(link.detail->UnsavedChangeCount(), 1) << c.name;
    // Dropping the source lifts the range, so Column lists the whole table in storage order and
    // shows the posted Rossini.
    link.detail->SetMasterSource(nullptr);
    EXPECT_EQ(Column(*link.detail, "Nome"), "Rossini,Bianchi,Verdi,Neri") << c.name;
  }
}

// With the master closed there is no range. Reopening puts the master on its first row, Milano, so
// only Bianchi shows.
TEST(ArnoMasterLinkTest, AClosedMasterShowsEveryDetailRecordUntilItReopens) {
  MasterDetail link;
  link.Show("Roma");
  link.master->Close();
  EXPECT_EQ(Column(*link.detail, "Nome"), "Rossi,Bianchi,Verdi,Neri");
  link.master->Open();
  EXPECT_EQ(Column(*link.detail, "Nome"), "Bianchi");
}

// The detail was closed while the master moved to Roma, yet it takes Roma's range on Open. Refresh
// keeps that range instead of widening to every record.
TEST(ArnoMasterLinkTest, TheDetailTakesTheMasterRangeWhenItOpensAndRefreshes) {
  MasterDetail link;
  link.detail->Close();
  link.Show("Roma");
  link.detail->Open();
  EXPECT_EQ(Column(*link.detail, "Nome"), "Rossi,Verdi");
  link.detail->Refresh();
  EXPECT_EQ(Column(*link.detail, "Nome"), "Rossi,Verdi");
}

// Cap is not a master field, so changing it neither scrolls the detail nor moves it off Verdi.
// Changing Citta re-ranges at once, while the master is still in edit. Cancel restores Roma.
TEST(ArnoMasterLinkTest, OnlyChangesOfMasterKeyFieldsMoveTheDetail) {
  MasterDetail link;
  link.Show("Roma");
  link.master->Edit();
  // Leaving the detail on its last record makes any re-ranging visible as a move and an
  // AfterScroll call.
  link.detail->Last();
  int scrolls = 0;
  link.detail->AfterScroll = [&](TDataSet&) { ++scrolls; };
  link.master->FieldByName("Cap")->SetAsString("00199");
  EXPECT_EQ(scrolls, 0);
  EXPECT_EQ(link.detail->FieldByName("Nome")->AsString(), "Verdi");
  link.master->FieldByName("Citta")->SetAsString("Napoli");
  EXPECT_EQ(link.detail->FieldByName("Nome")->AsString(), "Neri");
  link.master->Cancel();
  EXPECT_EQ(Column(*link.detail, "Nome"), "Rossi,Verdi");
}

// The typed key only updates the master's key buffer. The detail moves once GotoKey relocates the
// master to Milano.
TEST(ArnoMasterLinkTest, AKeyTypedIntoTheMasterMovesTheDetailOnlyWithTheSearch) {
  MasterDetail link;
  link.Show("Roma");
  link.master->SetKey();
  link.master->FieldByName("Citta")->SetAsString("Milano");
  EXPECT_EQ(Column(*link.detail, "Nome"), "Rossi,Verdi");
  ASSERT_TRUE(link.master->GotoKey());
  EXPECT_EQ(Column(*link.detail, "Nome"), "Bianchi");
}

// The detail follows each row AddRow adds to the master. "Reggio\tEmilia" matches D but not E's
// "Reggio", so the key is not compared as joined text. Roma with an empty Cap matches nothing,
// because B's Cap is 00100.
TEST(ArnoMasterLinkTest, KeysAreComparedValueByValue) {
  TMemoryTable master(Comuni());
  auto detail =
      OpenWith(Clienti(), {{{"Nome", "A"}, {"Cap", "00100"}},
                           {{"Nome", "B"}, {"Comune", "Roma"}, {"Cap", "00100"}},
                           {{"Nome", "C"}, {"Cap", "20100"}},
                           {{"Nome", "D"}, {"Comune", "Reggio\tEmilia"}, {"Cap", "42100"}},
                           {{"Nome", "E"}, {"Comune", "Reggio"}, {"Cap", "42100"}}});
  struct Case {
    const char* citta;
    const char* cap;
    const char* names;
  };
  const Case kCases[] = {
      {"", "00100", "A"},
      {"Reggio\tEmilia", "42100", "D"},
      {"Reggio", "42100", "E"},
      {"Roma", "", ""},
  };
  master.Open();
  TDataSource source;
  source.SetDataSet(&master);
  detail->SetMasterSource(&source);
  detail->SetMasterFields("Citta;Cap");
  detail->SetRangeFieldNames("Comune;Cap");
  for (const Case& c : kCases) {
    AddRow(master, {{"Citta", c.citta}, {"Cap", c.cap}});
    EXPECT_EQ(Column(*detail, "Nome"), c.names) << c.citta << "/" << c.cap;
  }
}

// The master's text "12" is converted to the integer Numero and matches dodici. "abc" cannot be
// converted, so it matches no record instead of raising an error or matching zero.
TEST(ArnoMasterLinkTest, AMasterValueTheDetailFieldCannotHoldMatchesNothing) {
  auto master = OpenWith({{"Codice", ftString, 10}}, {});
  auto detail =
      OpenWith({{"Nome", ftString, 10}, {"Numero", ftInteger}},
               {{{"Nome", "zero"}, {"Numero", "0"}}, {{"Nome", "dodici"}, {"Numero", "12"}}});
  TDataSource source;
  source.SetDataSet(master.get());
  detail->SetMasterSource(&source);
  detail->SetMasterFields("Codice");
  detail->SetRangeFieldNames("Numero");
  AddRow(*master, {{"Codice", "12"}});
  EXPECT_EQ(Column(*detail, "Nome"), "dodici");
  AddRow(*master, {{"Codice", "abc"}});
  EXPECT_EQ(Column(*detail, "Nome"), "");
}

// Citta pairs with Comune and the master's Cap is left unused, so both Roma clients show. Append
// sets only Comune and leaves Cap null.
TEST(ArnoMasterLinkTest, FewerRangeFieldsThanMasterFieldsPairByPosition) {
  MasterDetail link("Citta;Cap", "Comune");
  link.Show("Roma");
  EXPECT_EQ(Column(*link.detail, "Nome"), "Rossi,Verdi");
  link.detail->Append();
  EXPECT_EQ(link.detail->FieldByName("Comune")->AsString(), "Roma");
  EXPECT_TRUE(link.detail->FieldByName("Cap")->IsNull());
  // Cancel drops the appended record so it never reaches the store.
  link.detail->Cancel();
}

// The extra Cap range field has no master value to compare, so Rossi (00100) and Verdi (00199)
// both show.
TEST(ArnoMasterLinkTest, MoreRangeFieldsThanMasterFieldsCompareTheLeadingOnes) {
  MasterDetail link("Citta", "Comune;Cap");
  link.Show("Roma");
  EXPECT_EQ(Column(*link.detail, "Nome"), "Rossi,Verdi");
}

// The refusals are a non-Arno master, the detail as its own master, and the master made the
// detail's master, which would close a circle. Each refusal leaves MasterSource as it was, and the
// original link still works afterwards.
TEST(ArnoMasterLinkTest, RefusedMasterSourcesKeepThePreviousMaster) {
  MasterDetail link;
  test::TVectorDataSet other;
  TDataSource otherSource;
  otherSource.SetDataSet(&other);
  TDataSource detailSource;
  detailSource.SetDataSet(link.detail.get());
  struct Case {
    TArnoDataset* dataset;
    TDataSource* source;
    const char* error;
  };
  const Case kCases[] = {
      {link.detail.get(), &otherSource,
       "Use only TArnoDataset descendants for master-detail relationship"},
      {link.detail.get(), &detailSource, "Circular data link"},
      {link.master.get(), &detailSource, "Circular data link"},
  };
  for (const Case& c : kCases) {
    TDataSource* before = c.dataset->MasterSource();
    EXPECT_EQ(ErrorOf([&] { c.dataset->SetMasterSource(c.source); }), c.error);
    EXPECT_EQ(c.dataset->MasterSource(), before);
  }
  EXPECT_EQ(link.detail->GetDataSource(), &link.source);
  link.Show("Roma");
  EXPECT_EQ(Column(*link.detail, "Nome"), "Rossi,Verdi");
}

TEST(ArnoMasterLinkTest, AMasterFieldTheMasterLacksIsRefused) {
  MasterDetail link;
  EXPECT_EQ(ErrorOf([&] { link.detail->SetMasterFields("Provincia"); }),
            "Field 'Provincia' not found");
}

// The range runs from "B" to "R" on Nome. Bianchi and Neri fall inside it; "Rossi" sorts after "R"
// and Verdi after both, so those two are excluded.
TEST(ArnoMasterLinkTest, RangesOfTheDetailItself) {
  auto table = OpenWith(
      Clienti(),
      {{{"Nome", "Rossi"}}, {{"Nome", "Bianchi"}}, {{"Nome", "Verdi"}}, {{"Nome", "Neri"}}});
  table->SetRangeFieldNames("Nome");
  table->SetRangeFromValues({Variant::FromAnsi("B")}, {Variant::FromAnsi("R")});
  EXPECT_EQ(Column(*table, "Nome"), "Bianchi,Neri");
  table->CancelRange();
  EXPECT_EQ(Column(*table, "Nome"), "Rossi,Bianchi,Verdi,Neri");
  // An unopened table raises the closed-dataset error for both ApplyRange and CancelRange.
  TMemoryTable closed(Clienti());
  EXPECT_EQ(ErrorOf([&] { closed.ApplyRange(); }), "Cannot do this operation on closed dataset");
  EXPECT_EQ(ErrorOf([&] { closed.CancelRange(); }), "Cannot do this operation on closed dataset");
}

}  // namespace
}  // namespace vz::testing

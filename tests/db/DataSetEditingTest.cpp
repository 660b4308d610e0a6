// The change cycle's rules: errors and their prefix, required fields, error handlers, states
// restored after failures, disabled controls, calculated fields and data links.
#include <gtest/gtest.h>

#include "ErrorOf.h"
#include "VectorDataSetFixture.h"
#include "db/DataLink.h"
#include "db/DataSetGuards.h"
#include "db/DataSource.h"
#include "db/NumericFields.h"
#include "db/StringFields.h"
#include "rtl/Exception.h"

namespace vz::test {
namespace {

// While the dataset has a name, here "Raccomanda", every error starts with "name: ". Clearing the
// name drops that prefix, as the later messages show.
TEST(DataSetEditingTest, ErrorsCarryTheDatasetName) {
  auto ds = MakeDataSet();
  Fill(*ds, 1);
  TField* nome = ds->FieldByName("Nome");
  EXPECT_EQ(ErrorOf([&] { nome->SetAsString("x"); }),
            "Raccomanda: Dataset not in edit or insert mode");
  EXPECT_EQ(ErrorOf([&] { ds->FieldByName("Citta"); }), "Raccomanda: Field 'Citta' not found");
  EXPECT_EQ(ErrorOf([&] { ds->Post(); }), "Raccomanda: Dataset not in edit or insert mode");
  ds->SetName("");
  EXPECT_EQ(ErrorOf([&] { nome->SetAsString("x"); }), "Dataset not in edit or insert mode");
  ds->Close();
  EXPECT_EQ(ErrorOf([&] { ds->Next(); }), "Cannot perform this operation on a closed dataset");
}

TEST(DataSetEditingTest, ReadOnlyDatasetRefusesChanges) {
  auto ds = MakeDataSet();
  Fill(*ds, 1);
  // readOnly is checked before any state change. All three calls throw and leave browse state with
  // the one stored row.
  ds->readOnly = true;
  EXPECT_EQ(ErrorOf([&] { ds->Edit(); }), "Raccomanda: Cannot modify a read-only dataset");
  EXPECT_EQ(ErrorOf([&] { ds->Append(); }), "Raccomanda: Cannot modify a read-only dataset");
  EXPECT_EQ(ErrorOf([&] { ds->Delete(); }), "Raccomanda: Cannot modify a read-only dataset");
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_EQ(ds->StoredRows(), 1);
}

TEST(DataSetEditingTest, CancelRestoresTheStoredValues) {
  auto ds = MakeDataSet();
  Fill(*ds, 2);
  ds->Edit();
  ds->FieldByName("Nome")->SetAsString("changed");
  EXPECT_TRUE(ds->Modified());
  // During an edit, OldValue still gives the stored value. Cancel copies it back and clears
  // Modified. Cancelling an insert drops the new row and returns the cursor to R1.
  EXPECT_EQ(ds->FieldByName("Nome")->OldValue().ToAnsi(), "R1");
  ds->Cancel();
  EXPECT_EQ(ds->FieldByName("Nome")->AsString(), "R1");
  EXPECT_FALSE(ds->Modified());
  ds->Insert();
  ds->Cancel();
  EXPECT_EQ(ds->StoredRows(), 2);
  EXPECT_EQ(ds->FieldByName("Nome")->AsString(), "R1");
}

TEST(DataSetEditingTest, RequiredFieldsAreCheckedBeforeThePost) {
  auto ds = MakeDataSet();
  // Definition 1 is "Numero". The failed post names the missing field and stays in insert state,
  // so the same record can be completed and posted.
  ds->FieldDefs()[1]->SetRequired(true);
  ds->Open();
  ds->Append();
  ds->FieldByName("Nome")->SetAsString("A");
  EXPECT_EQ(ErrorOf([&] { ds->Post(); }), "Raccomanda: Field 'Numero' must have a value");
  EXPECT_EQ(ds->State(), dsInsert) << "a failed post stays in insert state";
  ds->FieldByName("Numero")->SetAsInteger(1);
  ds->Post();
  EXPECT_EQ(ds->StoredRows(), 1);
}

TEST(DataSetEditingTest, PostErrorHandlerMayRetryOrAbort) {
  auto ds = MakeDataSet();
  ds->FieldDefs()[1]->SetRequired(true);
  ds->Open();
  int calls = 0;
  // The handler receives the error and chooses an action. daRetry makes Post try again after
  // Numero is set to 7, so the handler runs once and the post succeeds. daAbort turns the failure
  // into EAbort and leaves the record in insert state.
  ds->OnPostError = [&](TDataSet& d, EDatabaseError&, TDataAction& action) {
    ++calls;
    d.FieldByName("Numero")->SetAsInteger(7);
    action = daRetry;
  };
  ds->Append();
  ds->Post();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ds->FieldByName("Numero")->AsInteger(), 7);
  ds->OnPostError = [](TDataSet&, EDatabaseError&, TDataAction& action) { action = daAbort; };
  ds->Append();
  EXPECT_THROW(ds->Post(), EAbort);
  EXPECT_EQ(ds->State(), dsInsert);
}

TEST(DataSetEditingTest, AFailedOpenIsClosedAgain) {
  auto ds = MakeDataSet();
  // When the engine refuses to open, Open closes the dataset again and frees the default fields it
  // made, so a later open builds its two fields afresh.
  ds->failOpen = true;
  EXPECT_EQ(ErrorOf([&] { ds->Open(); }), "Raccomanda: Cannot open");
  EXPECT_FALSE(ds->Active());
  EXPECT_EQ(ds->FieldCount(), 0) << "default fields made by the failed open are gone";
  ds->failOpen = false;
  ds->Open();
  EXPECT_EQ(ds->FieldCount(), 2);
}

TEST(DataSetEditingTest, AnEngineThatRefusesToCloseStaysOpen) {
  auto ds = MakeDataSet();
  Fill(*ds, 3);
  ds->Last();
  // A refused close leaves the dataset active in browse state. The cursor is then on R1 even
  // though Last ran before, and Next still works from there.
  ds->failClose = true;
  EXPECT_EQ(ErrorOf([&] { ds->Close(); }), "Raccomanda: Cannot close");
  EXPECT_TRUE(ds->Active());
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_EQ(ds->FieldByName("Nome")->AsString(), "R1");
  ds->Next();
  EXPECT_EQ(ds->FieldByName("Nome")->AsString(), "R2");
  ds->failClose = false;
  ds->Close();
  EXPECT_FALSE(ds->Active());
}

TEST(DataSetEditingTest, AnExceptionInOnNewRecordLeavesBrowseState) {
  auto ds = MakeDataSet();
  Fill(*ds, 2);
  // The throw happens inside Insert, after the new record has begun. Insert must return to browse
  // on the record it started from, R1.
  ds->OnNewRecord = [](TDataSet&) { throw EDatabaseError("no"); };
  EXPECT_THROW(ds->Insert(), EDatabaseError);
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_EQ(ds->FieldByName("Nome")->AsString(), "R1");
}

TEST(DataSetEditingTest, ANewRecordThatFailsBeforeThePostIsDropped) {
  struct Case {
    const char* name;
    std::function<void(TVectorDataSet&)> act;
    const char* current;  // an append has already moved to the end
  };
  // Each case starts on R2 after Fill and Next. A failed Insert stays on R2, while Append has
  // already moved to the end and stays on R3. The record calls put "uno" into the integer field
  // Numero, which fails. In every case the three stored rows remain, in order, with no partial
  // record.
  const Case kCases[] = {
      {"insert",
       [](TVectorDataSet& ds) {
         ds.failInsert = true;
         ds.Insert();
       },
       "R2"},
      {"append",
       [](TVectorDataSet& ds) {
         ds.failInsert = true;
         ds.Append();
       },
       "R3"},
      {"append record with a bad value",
       [](TVectorDataSet& ds) {
         ds.AppendRecord({Variant::FromAnsi("X"), Variant::FromAnsi("uno")});
       },
       "R3"},
      {"insert record with a bad value",
       [](TVectorDataSet& ds) {
         ds.InsertRecord({Variant::FromAnsi("X"), Variant::FromAnsi("uno")});
       },
       "R2"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto ds = MakeDataSet();
    Fill(*ds, 3);
    ds->Next();
    EXPECT_ANY_THROW(c.act(*ds));
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->StoredRows(), 3);
    EXPECT_EQ(ds->FieldByName("Nome")->AsString(), c.current);
    std::string seen;
    for (ds->First(); !ds->Eof(); ds->Next()) seen += ds->FieldByName("Nome")->AsString();
    EXPECT_EQ(seen, "R1R2R3");
  }
}

TEST(DataSetEditingTest, TemporaryStateIsRestoredWhenAnExceptionEscapes) {
  auto ds = MakeDataSet();
  Fill(*ds, 1);
  ds->Edit();
  ds->FieldByName("Nome")->SetAsString("x");
  try {
    // The guard switches the state to dsFilter for its scope. Its destructor restores dsEdit while
    // the exception unwinds, and the pending change survives.
    DataSetStateGuard guard(*ds, dsFilter);
    EXPECT_EQ(ds->State(), dsFilter);
    throw EDatabaseError("inside");
  } catch (const EDatabaseError&) {
  }
  EXPECT_EQ(ds->State(), dsEdit);
  EXPECT_TRUE(ds->Modified());
}

// Records what a data link hears.
class LogLink : public TDataLink {
 public:
  // Each notification appends a tag, so tests can compare the exact order of what the link hears.
  std::string log;

 protected:
  void ActiveChanged() override { log += Active() ? "[active]" : "[inactive]"; }
  void EditingChanged() override { log += Editing() ? "[editing]" : "[browsing]"; }
  void RecordChanged(TField* field) override {
    log += field ? "[field " + field->FieldName() + "]" : "[record]";
  }
  void UpdateData() override { log += "[update]"; }
};

TEST(DataSetEditingTest, DataLinkSeesStateAndRecordChanges) {
  auto ds = MakeDataSet();
  TDataSource source;
  LogLink link;
  // The link joins the source before the dataset does, so the open inside Fill produces "[active]"
  // first.
  link.SetDataSource(&source);
  source.SetDataSet(ds.get());
  std::string sourceLog;
  source.OnStateChange = [&](TDataSource& s) {
    sourceLog += "<" + std::to_string(s.State()) + ">";
  };
  Fill(*ds, 2);
  EXPECT_EQ(link.log.substr(0, 8), "[active]");
  link.log.clear();
  ds->Edit();
  ds->FieldByName("Nome")->SetAsString("x");
  ds->Post();
  // Edit reports editing and a record change. The field change names Nome. Post gathers data with
  // [update], then returns to browsing and refreshes the record.
  EXPECT_EQ(link.log, "[editing][record][field Nome][update][browsing][record]");
  link.log.clear();
  ds->Next();
  EXPECT_EQ(link.log, "[record]");
  link.log.clear();
  ds->Close();
  EXPECT_EQ(link.log, "[inactive]");
  // The closed state's number reaches OnStateChange as 0.
  EXPECT_EQ(sourceLog.substr(sourceLog.size() - 3), "<0>");
  source.SetEnabled(false);
  ds->Open();
  EXPECT_EQ(link.log, "[inactive]") << "a disabled source passes nothing on";
}

TEST(DataSetEditingTest, NestedDisableControlsSendOneChangeAtTheEnd) {
  auto ds = MakeDataSet();
  Fill(*ds, 3);
  TDataSource source;
  source.SetDataSet(ds.get());
  LogLink link;
  link.SetDataSource(&source);
  link.log.clear();
  {
    // The guard and the manual DisableControls nest. After EnableControls one level remains, so
    // the dataset is still disabled and silent. When the guard ends, the moves and the edit arrive
    // as a single "[record]".
    ControlsDisabler outer(*ds);
    ds->DisableControls();
    ds->Next();
    ds->Edit();
    ds->FieldByName("Nome")->SetAsString("y");
    ds->Post();
    ds->EnableControls();
    EXPECT_TRUE(ds->ControlsDisabled());
    EXPECT_EQ(link.log, "");
  }
  EXPECT_FALSE(ds->ControlsDisabled());
  EXPECT_EQ(link.log, "[record]");
}

TEST(DataSetEditingTest, CalculatedFieldsFollowTheRecordAndItsChanges) {
  TVectorDataSet ds;
  // The persistent fields are created before the definitions, so the open uses them and
  // DefaultFields is false.
  auto* nome = new TStringField(&ds);
  nome->SetFieldName("Nome");
  nome->SetSize(10);
  nome->SetDataSet(&ds);
  auto* numero = new TIntegerField(&ds);
  numero->SetFieldName("Numero");
  numero->SetDataSet(&ds);
  auto* doppio = new TIntegerField(&ds);
  doppio->SetFieldName("Doppio");
  doppio->SetCalculated(true);
  doppio->SetDataSet(&ds);
  ds.FieldDefs().Add("Nome", ftString, 10);
  ds.FieldDefs().Add("Numero", ftInteger);
  int runs = 0;
  // OnCalcFields runs in dsCalcFields state. The rows from Fill have Numero 1 and 2, so Doppio is
  // 2 and then 4. Setting 21 during the edit recomputes 42. Cancel recomputes 4 from the stored
  // row. Writing a calculated field outside that state throws.
  ds.OnCalcFields = [&](TDataSet& d) {
    ++runs;
    EXPECT_EQ(d.State(), dsCalcFields);
    if (!d.FieldByName("Numero")->IsNull()) {
      d.FieldByName("Doppio")->SetAsInteger(d.FieldByName("Numero")->AsInteger() * 2);
    }
  };
  Fill(ds, 2);
  EXPECT_FALSE(ds.DefaultFields());
  EXPECT_EQ(ds.CalcFieldsSize(), 5);
  EXPECT_EQ(doppio->AsInteger(), 2);
  ds.Next();
  EXPECT_EQ(doppio->AsInteger(), 4);
  ds.Edit();
  numero->SetAsInteger(21);
  EXPECT_EQ(doppio->AsInteger(), 42) << "a data field change recomputes calculated fields";
  EXPECT_EQ(ds.State(), dsEdit);
  ds.Cancel();
  EXPECT_EQ(doppio->AsInteger(), 4);
  EXPECT_GT(runs, 0);
  EXPECT_THROW(doppio->SetAsInteger(1), EDatabaseError);
}

// A detail dataset's link to its master, as the engines build it.
class DetailLink : public TDetailDataLink {
 public:
  explicit DetailLink(TVectorDataSet& detail) : detail_(detail) {}
  std::string log;

 protected:
  // The master learns its detail from GetDetailDataSet. CheckBrowseMode posts the detail's pending
  // record before the master moves. Only whole-record changes are logged, with the master's Nome.
  TDataSet* GetDetailDataSet() override { return &detail_; }
  void CheckBrowseMode() override {
    if (detail_.Active()) detail_.CheckBrowseMode();
  }
  void RecordChanged(TField* field) override {
    if (!field) log += DataSet()->FieldByName("Nome")->AsString() + " ";
  }

 private:
  TVectorDataSet& detail_;
};

class DetailDataSet : public TVectorDataSet {
 public:
  TDataSource* master = nullptr;
  // Exposing the master source lets IsLinkedTo follow the chain from the detail to its master.
  TDataSource* GetDataSource() const override { return master; }
};

TEST(DataSetEditingTest, ADetailFollowsItsMasterAndPostsBeforeItMoves) {
  auto masterSet = MakeDataSet();
  Fill(*masterSet, 3);
  DetailDataSet detail;
  detail.FieldDefs().Add("Nome", ftString, 10);
  detail.Open();
  detail.Append();
  detail.FieldByName("Nome")->SetAsString("d");
  TDataSource masterSource;
  masterSource.SetDataSet(masterSet.get());
  DetailLink link(detail);
  link.SetDataSource(&masterSource);
  EXPECT_EQ(link.DetailDataSet(), &detail);
  // Moving the master posts the detail's appended "d" first, then the record change logs R2.
  masterSet->Next();
  EXPECT_EQ(detail.State(), dsBrowse) << "the master's move posted the detail's pending record";
  EXPECT_EQ(detail.StoredRows(), 1);
  EXPECT_EQ(link.log, "R2 ");

  detail.master = &masterSource;
  TDataSource detailSource;
  detailSource.SetDataSet(&detail);
  EXPECT_TRUE(masterSet->IsLinkedTo(&detailSource)) << "the detail's source would make a circle";
  EXPECT_FALSE(detail.IsLinkedTo(&masterSource));
  // Making the detail's dataset the master's source would close a circle, so SetDataSet throws.
  // The master pointer is cleared before the local sources are destroyed.
  EXPECT_THROW(masterSource.SetDataSet(&detail), EDatabaseError);
  detail.master = nullptr;
}

}  // namespace
}  // namespace vz::test

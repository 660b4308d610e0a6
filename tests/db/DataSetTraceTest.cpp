// The order of hooks, events and internal operations of every dataset operation.
#include <gtest/gtest.h>

#include <functional>

#include "VectorDataSetFixture.h"

namespace vz::test {
namespace {

using Step = std::function<void(TVectorDataSet&)>;

// One row of the trace table. It gives a name for failure messages, the rows to fill, a setup step
// whose entries are cleared away, the step under test, and the entries that step must leave,
// separated by spaces.
struct Case {
  const char* name;
  int rows;      // rows stored before the step; -1: a fresh closed dataset
  Step prepare;  // runs before the trace is cleared
  Step act;
  // An empty string means the step must record nothing at all.
  const char* expected;
};

// Setup step for the cases that need nothing beyond Fill.
void Nothing(TVectorDataSet&) {}

// Shared by insert, append and edit on an empty dataset, which the table expects to give one
// sequence. The scroll hooks bracket the internal steps, and OnNewRecord runs before AfterInsert.
const char* const kNewRecord =
    "BeforeInsert BeforeScroll InternalInitRecord InternalInsert OnNewRecord AfterInsert "
    "AfterScroll";

// Cases with rows -1 start closed, so their Open shows InternalInitFieldDefs, which a reopen after
// Close does not repeat. A reopen ends with AfterScroll because there is a current row. Edit while
// editing and Cancel in browse record nothing. Next at the end shows BeforeScroll with no
// AfterScroll. AppendRecord and InsertRecord post through InternalAddRecord, with no
// InternalInsert, AfterInsert or AfterScroll.
const Case kCases[] = {
    {"open", -1, Nothing, [](TVectorDataSet& ds) { ds.Open(); },
     "BeforeOpen InternalOpen InternalInitFieldDefs AfterOpen"},
    {"reopen with rows", 2, [](TVectorDataSet& ds) { ds.Close(); },
     [](TVectorDataSet& ds) { ds.Open(); }, "BeforeOpen InternalOpen AfterOpen AfterScroll"},
    {"close", 2, Nothing, [](TVectorDataSet& ds) { ds.Close(); },
     "BeforeClose InternalClose AfterClose"},
    {"insert", 2, Nothing, [](TVectorDataSet& ds) { ds.Insert(); }, kNewRecord},
    {"append", 2, Nothing, [](TVectorDataSet& ds) { ds.Append(); }, kNewRecord},
    {"edit on empty inserts", 0, Nothing, [](TVectorDataSet& ds) { ds.Edit(); }, kNewRecord},
    {"edit", 2, Nothing, [](TVectorDataSet& ds) { ds.Edit(); },
     "BeforeEdit InternalEdit AfterEdit"},
    {"edit again is nothing", 2, [](TVectorDataSet& ds) { ds.Edit(); },
     [](TVectorDataSet& ds) { ds.Edit(); }, ""},
    {"post edit", 2, [](TVectorDataSet& ds) { ds.Edit(); }, [](TVectorDataSet& ds) { ds.Post(); },
     "BeforePost InternalPost AfterPost"},
    {"post insert", 2, [](TVectorDataSet& ds) { ds.Insert(); },
     [](TVectorDataSet& ds) { ds.Post(); }, "BeforePost InternalPost AfterPost"},
    {"cancel edit", 2, [](TVectorDataSet& ds) { ds.Edit(); },
     [](TVectorDataSet& ds) { ds.Cancel(); }, "BeforeCancel InternalCancel AfterCancel"},
    {"cancel in browse is nothing", 2, Nothing, [](TVectorDataSet& ds) { ds.Cancel(); }, ""},
    {"delete", 2, Nothing, [](TVectorDataSet& ds) { ds.Delete(); },
     "BeforeDelete BeforeScroll InternalDelete AfterDelete AfterScroll"},
    {"delete while inserting cancels", 2, [](TVectorDataSet& ds) { ds.Insert(); },
     [](TVectorDataSet& ds) { ds.Delete(); }, "BeforeCancel InternalCancel AfterCancel"},
    {"next", 2, Nothing, [](TVectorDataSet& ds) { ds.Next(); }, "BeforeScroll AfterScroll"},
    {"next at the end", 2, [](TVectorDataSet& ds) { ds.Last(); },
     [](TVectorDataSet& ds) { ds.Next(); }, "BeforeScroll"},
    {"first", 2, Nothing, [](TVectorDataSet& ds) { ds.First(); }, "BeforeScroll AfterScroll"},
    {"last", 2, Nothing, [](TVectorDataSet& ds) { ds.Last(); }, "BeforeScroll AfterScroll"},
    {"next posts a modified edit first", 2,
     [](TVectorDataSet& ds) {
       // Setting a value marks the record as modified, which is what makes Next post it before
       // scrolling.
       ds.Edit();
       ds.FieldByName("Nome")->SetAsString("X");
     },
     [](TVectorDataSet& ds) { ds.Next(); },
     "BeforePost InternalPost AfterPost BeforeScroll AfterScroll"},
    {"check browse mode cancels an untouched insert", 2, [](TVectorDataSet& ds) { ds.Insert(); },
     [](TVectorDataSet& ds) { ds.CheckBrowseMode(); }, "BeforeCancel InternalCancel AfterCancel"},
    {"goto bookmark", 3, Nothing,
     [](TVectorDataSet& ds) {
       ds.Last();
       const TBookmark mark = ds.GetBookmark();
       ds.First();
       // Clearing here keeps the setup moves Last and First out of the trace, so only the jump
       // itself is compared.
       ds.trace.clear();
       ds.GotoBookmark(mark);
     },
     "BeforeScroll AfterScroll"},
    {"append record", 2, Nothing,
     [](TVectorDataSet& ds) {
       // The values go to the fields in order, Nome then Numero.
       ds.AppendRecord({Variant::FromAnsi("Z"), Variant(int32_t(9))});
     },
     "BeforeInsert BeforeScroll InternalInitRecord OnNewRecord BeforePost InternalAddRecord "
     "AfterPost"},
    {"insert record", 2, Nothing,
     [](TVectorDataSet& ds) { ds.InsertRecord({Variant::FromAnsi("Z")}); },
     "BeforeInsert BeforeScroll InternalInitRecord OnNewRecord BeforePost InternalAddRecord "
     "AfterPost"},
    {"refresh", 2, Nothing, [](TVectorDataSet& ds) { ds.Refresh(); }, "BeforeRefresh AfterRefresh"},
};

// Each case gets a fresh dataset, so no state carries from one case to the next, and SCOPED_TRACE
// tags any failure with the case name.
TEST(DataSetTraceTest, HooksAndEventsComeInThePlatformOrder) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto ds = MakeDataSet();
    if (c.rows >= 0) Fill(*ds, c.rows);
    c.prepare(*ds);
    // Clearing after prepare leaves in the trace only what act produced.
    ds->trace.clear();
    c.act(*ds);
    EXPECT_EQ(ds->TakeTrace(), c.expected);
  }
}

// The handlers assigned to the events run from the hooks, in the same order.
TEST(DataSetTraceTest, EventHandlersRunFromTheHooks) {
  auto ds = MakeDataSet();
  std::string events;
  // Builds a handler that appends `name` to events. events is captured by reference so all
  // handlers write one string; name is captured by value because the handler outlives this call.
  auto log = [&](const char* name) { return [&events, name](TDataSet&) { events += name; }; };
  ds->BeforeInsert = log("<bi>");
  // Besides logging, this handler sets Numero to 42, and the test checks after Post that the value
  // was kept.
  ds->OnNewRecord = [&events](TDataSet& d) {
    events += "<new>";
    d.FieldByName("Numero")->SetAsInteger(42);
  };
  ds->AfterInsert = log("<ai>");
  ds->BeforePost = log("<bp>");
  ds->AfterPost = log("<ap>");
  ds->Open();
  ds->Append();
  EXPECT_FALSE(ds->Modified()) << "values set by OnNewRecord are not a change by the user";
  ds->FieldByName("Nome")->SetAsString("A");
  ds->Post();
  EXPECT_EQ(events, "<bi><new><ai><bp><ap>");
  EXPECT_EQ(ds->FieldByName("Numero")->AsInteger(), 42);
}

// From R2 of two rows, InsertRecord puts Z at record 2, ahead of R2. The empty Variant given for
// the second field leaves Numero null.
TEST(DataSetTraceTest, InsertRecordPutsTheRecordBeforeTheCurrentOne) {
  auto ds = MakeDataSet();
  Fill(*ds, 2);
  ds->Next();
  ds->InsertRecord({Variant::FromAnsi("Z"), Variant()});
  EXPECT_EQ(ds->RecNo(), 2);
  EXPECT_EQ(ds->FieldByName("Nome")->AsString(), "Z");
  EXPECT_TRUE(ds->FieldByName("Numero")->IsNull()) << "an Empty value leaves the field alone";
}

}  // namespace
}  // namespace vz::test

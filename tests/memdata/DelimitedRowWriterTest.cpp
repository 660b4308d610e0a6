// A batch file load writing its rows straight into the row store gives the rows, errors and
// field states the editing cycle (Append, SetText, Post) gives, and is used only when nothing
// watches that cycle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "MemDataFixture.h"
#include "db/BlobField.h"
#include "memdata/DelimitedRowWriter.h"
#include "memdata/MemData.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

using test::AddField;

// A dataset whose row store the test reads.
class InspectedMemData : public TMemData {
 public:
  using TCustomMemData::Store;
};

// One field of every kind a batch file fills, two rows already there.
struct Cards {
  // InspectedMemData exposes Store, so Load can read the raw row images that the two load paths
  // must produce byte for byte.
  InspectedMemData data;
  // The fields in declaration order. Outcome.modified follows this order, so index 0 is Nome,
  // index 5 is Pezzi and index 12 is Momento.
  std::vector<TField*> fields;

  Cards() {
    data.SetName("Cards");
    fields = {
        AddField<TStringField>(data, "Nome", 5),      AddField<TGuidField>(data, "Chiave"),
        AddField<TWideStringField>(data, "Largo", 4), AddField<TSmallintField>(data, "Piccolo"),
        AddField<TLargeintField>(data, "Grande"),     AddField<TIntegerField>(data, "Pezzi"),
        AddField<TAutoIncField>(data, "Contatore"),   AddField<TCurrencyField>(data, "Importo"),
        AddField<TFloatField>(data, "Peso"),          AddField<TBooleanField>(data, "Urgente"),
        AddField<TDateField>(data, "Giorno"),         AddField<TTimeField>(data, "Ora"),
        AddField<TDateTimeField>(data, "Momento")};
    data.Open();
    // Two rows are posted through the editing cycle, so every load starts with stored rows that a
    // failed load must leave in place.
    for (const char* name : {"prima", "dopo"}) {
      data.Append();
      fields[0]->SetText(name);
      data.Post();
    }
    // The cursor starts on the second row, so a failed load that reports RecNo 2 has put the
    // cursor back where it was.
    data.Last();
  }

  TField* Field(const char* name) { return data.FieldByName(name); }
};

// What a load leaves: the error it raised, every stored row (id and image bytes), the current
// row, and the Modified flag of every field.
struct Outcome {
  // Stays empty when the load raises no Exception.
  std::string error;
  // Each row is stored as "id:" followed by all RowSize bytes of its image, so two outcomes match
  // only if ids and every image byte agree.
  std::vector<std::string> rows;
  int recNo = 0;
  std::vector<bool> modified;

  bool operator==(const Outcome&) const = default;
};

// Only Exception is caught. Anything else leaves the test. The snapshot is taken after the load
// either way, so a failed load is compared too.
Outcome Load(Cards& cards, const std::string& bytes) {
  Outcome outcome;
  try {
    cards.data.LoadFromDelimitedBytes(bytes, "c.bck");
  } catch (const Exception& error) {
    outcome.error = error.what();
  }
  TMemFields& store = cards.data.Store();
  for (std::size_t i = 0; i < store.RowCount(); ++i) {
    const auto* image = reinterpret_cast<const char*>(store.Row(i));
    outcome.rows.push_back(std::to_string(store.RowIdAt(i)) + ":" +
                           std::string(image, store.RowSize()));
  }
  outcome.recNo = cards.data.RecNo();
  for (const TField* field : cards.fields) outcome.modified.push_back(field->Modified());
  return outcome;
}

// The columns run in reverse declaration order, two of them in other letter case, and a last
// column, Altro, names no field. That makes 14 columns, so a 15th value on a line sits at index
// 14.
constexpr const char* kHeader =
    "Momento\tora\tGIORNO\tUrgente\tPeso\tImporto\tContatore\tPezzi\tGrande\tPiccolo\tLargo\t"
    "Chiave\tNome\tAltro\r\n";

struct FileCase {
  const char* what;
  std::string rows;   // the lines after kHeader
  const char* error;  // what the error says, empty when the load succeeds
};

// Each case ends with a line that exercises a rule. "Troppo lungo" is longer than Nome's size of 5
// and is followed by a value under Altro. Later cases fail on Pezzi "x" after two good lines, on
// Piccolo 99999 after Pezzi, Grande, Largo, Chiave and Nome were set on the same line, and on 15
// values against 14 columns.
const FileCase kFiles[] = {
    {"every kind of value",
     "01/02/2024 10:20:30\t23:59:59\t29/02/2024\tt\t-0,125\t1250,5\t7\t-2147483648\t"
     "9223372036854775807\t-32768\tCitt\xE0\t{0A}\tTroppo lungo\tskipped\r\n"
     "\t\t\tFALSE\t\t0\t\t\t\t\t\t\t\xE0\xE8\r\n",
     ""},
    {"short lines, a final delimiter, empty lines and lone line breaks",
     "\r\n01/01/2000\n\t\t\t\t\t\t\t\t\t\t\t\t\tx\t\r"
     "\t\t\tTrue\t\t\t3\t\t\t\t\t\tA\r\n\t\t\t\t\t\t\t\t\t\t\t\t\t\r\n",
     ""},
    {"a bad value on the third line", "\t\t\tTrue\r\n\t\t\tFalse\r\n\t\t\t\t\t\t\tx\r\n",
     "'x' is not a valid integer value for field 'Pezzi'"},
    {"a bad value after good ones on its line",
     "\t\t\t\t\t\t\t1\t2\t3\tab\tg\tn\r\n\t\t\tTrue\t1,5\t\t\t4\t5\t99999\tcd\r\n",
     "99999 is not a valid value for field 'Piccolo'"},
    {"a bad date", "31/02/2024\r\n", "31/02/2024"},
    {"too many values", "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\r\n",
     "List index out of bounds (14)"},
};

// Ways of watching the editing cycle that change nothing, so the load takes that cycle and
// must still give what the direct writing gives.
struct Watcher {
  const char* what;
  // Installs handlers that leave every value as the editing cycle would have it.
  std::function<void(Cards&)> attach;
};

const Watcher kWatchers[] = {
    {"field change", [](Cards& c) { c.Field("Pezzi")->OnChange = [](TField&) {}; }},
    {"validation", [](Cards& c) { c.Field("Nome")->OnValidate = [](TField&) {}; }},
    {"typed text",
     [](Cards& c) {
       // Forwards the typed text unchanged, so Giorno gets exactly what the direct load writes.
       c.Field("Giorno")->OnSetText = [](TField& f, const std::string& t) { f.SetAsString(t); };
     }},
    {"scrolling", [](Cards& c) { c.data.AfterScroll = [](TDataSet&) {}; }},
    {"calculation", [](Cards& c) { c.data.OnCalcFields = [](TDataSet&) {}; }},
};

TEST(DelimitedRowWriterTest, WritesWhatTheEditingCycleWould) {
  for (const FileCase& file : kFiles) {
    SCOPED_TRACE(file.what);
    const std::string bytes = kHeader + file.rows;
    Cards direct;
    // The Cards here gets no handler, so this outcome is the reference that each watched load must
    // equal in error text, row ids and bytes, RecNo and Modified flags.
    const Outcome expected = Load(direct, bytes);
    // An empty error text marks a case whose load must succeed.
    if (*file.error) {
      EXPECT_THAT(expected.error, ::testing::HasSubstr(file.error));
    } else {
      EXPECT_EQ(expected.error, "");
    }
    for (const Watcher& watcher : kWatchers) {
      SCOPED_TRACE(watcher.what);
      Cards watched;
      watcher.attach(watched);
      EXPECT_EQ(Load(watched, bytes), expected);
    }
  }
}

TEST(DelimitedRowWriterTest, FailedRowsLeaveTheOldRowsAndNameTheValue) {
  const struct {
    std::string rows;
    const char* message;
  } kCases[] = {
      {"\t\t\t\t\t\t\tx\r\n", "'x' is not a valid integer value for field 'Pezzi'"},
      {"\t\t\t\t\t\t\t\t\t40000\r\n",
       "40000 is not a valid value for field 'Piccolo'. The allowed range is -32768 to 32767"},
      {"\t\t\tforse\r\n", "'forse' is not a valid boolean value for field 'Urgente'"},
  };
  for (const auto& c : kCases) {
    Cards cards;
    // A good line comes first, so a size of 2 shows that the rows written before the failing line
    // are dropped as well.
    const Outcome outcome = Load(cards, kHeader + ("\t\t\tTrue\r\n" + c.rows));
    EXPECT_EQ(outcome.error, c.message);
    EXPECT_EQ(outcome.rows.size(), 2u);
    EXPECT_EQ(outcome.recNo, 2);
    // Loading must be switched off again even though the load raised.
    EXPECT_FALSE(cards.data.Loading());
  }
}

TEST(DelimitedRowWriterTest, RequiredFieldsAndAutoIncrementFollowThePost) {
  for (bool watchedLoad : {false, true}) {
    SCOPED_TRACE(watchedLoad);
    Cards cards;
    // AfterScroll is one of the handlers that kWatchers attaches, so the same checks run on both
    // load paths.
    if (watchedLoad) cards.data.AfterScroll = [](TDataSet&) {};
    cards.Field("Piccolo")->SetRequired(true);
    // Piccolo is required. Its second line leaves Piccolo empty but sets Nome to "b" and Pezzi to
    // 2, so the required check fails after those two values were written.
    const Outcome failed = Load(cards, "Piccolo\tNome\tPezzi\r\n1\r\n\tb\t2\r\n");
    EXPECT_EQ(failed.error, "Cards: Field 'Piccolo' must have a value");
    EXPECT_EQ(failed.rows.size(), 2u);
    // The values written before the check, Nome and Pezzi, stay marked as the post left them.
    EXPECT_THAT(failed.modified,
                ::testing::ElementsAre(true, false, false, false, false, true, false, false, false,
                                       false, false, false, false));

    // Only the three loaded rows are listed, so a successful load replaces the stored rows. The
    // line without Contatore gets 6, one past the 5 just read, and the explicit 2 is kept.
    cards.data.LoadFromDelimitedBytes("Piccolo\tContatore\r\n1\t5\r\n2\r\n3\t2\r\n", "c.bck");
    std::vector<int> counters;
    for (cards.data.First(); !cards.data.Eof(); cards.data.Next()) {
      counters.push_back(cards.Field("Contatore")->AsInteger());
    }
    EXPECT_THAT(counters, ::testing::ElementsAre(5, 6, 2));
    // After a successful load, no field stays marked Modified.
    EXPECT_THAT(Load(cards, "Piccolo\r\n4\r\n").modified, ::testing::Each(false));
  }
}

struct UsableCase {
  const char* what;
  std::function<void(Cards&)> setUp;
  bool usable;
};

TEST(DelimitedRowWriterTest, IsUsedOnlyWhenNothingWatchesTheEditingCycle) {
  const UsableCase kCases[] = {
      {"nothing set", [](Cards&) {}, true},
      {"filter handler without Filtered",
       [](Cards& c) { c.data.SetOnFilterRecord([](TDataSet&, bool&) {}); }, true},
      {"handlers of a field the file does not fill",
       [](Cards& c) { c.Field("Ora")->OnChange = [](TField&) {}; }, true},
      {"insert and post events (quiet while loading)",
       [](Cards& c) { c.data.BeforePost = c.data.AfterInsert = [](TDataSet&) {}; }, true},
      {"filter in force",
       [](Cards& c) {
         c.data.SetOnFilterRecord([](TDataSet&, bool&) {});
         c.data.SetFiltered(true);
       },
       false},
      {"before scroll", [](Cards& c) { c.data.BeforeScroll = [](TDataSet&) {}; }, false},
      {"post error",
       [](Cards& c) { c.data.OnPostError = [](TDataSet&, EDatabaseError&, TDataAction&) {}; },
       false},
      {"field change", [](Cards& c) { c.Field("Nome")->OnChange = [](TField&) {}; }, false},
  };
  for (const UsableCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Cards cards;
    c.setUp(cards);
    // nullptr stands for a file column that fills no field. Only Nome and Pezzi are written, which
    // is why a handler on Ora does not matter.
    const std::vector<TField*> targets = {cards.Field("Nome"), nullptr, cards.Field("Pezzi")};
    EXPECT_EQ(DelimitedRowWriter::Usable(cards.data, targets), c.usable);
  }
}

// Each extra field makes the direct writer unusable, even though the file fills only Nome.
TEST(DelimitedRowWriterTest, IsNotUsedWithCalculatedLookupOrBlobFields) {
  const std::function<void(TMemData&)> kExtras[] = {
      [](TMemData& d) { AddField<TIntegerField>(d, "Doppio")->SetCalculated(true); },
      [](TMemData& d) { AddField<TStringField>(d, "Descrizione", 10)->SetLookup(true); },
      [](TMemData& d) { AddField<TMemoField>(d, "Memo"); },
  };
  for (const auto& extra : kExtras) {
    TMemData data;
    TField* nome = AddField<TStringField>(data, "Nome", 5);
    extra(data);
    data.Open();
    EXPECT_FALSE(DelimitedRowWriter::Usable(data, {nome}));
  }
}

}  // namespace
}  // namespace vz

/*
 * Tests that a byte stream built by DataStreamWriter (version header, field descriptor table, then
 * records) loads into a TMemData through LoadStream. Descriptors are matched to fields by name
 * without regard to case, and values are cut to the field's size. Descriptors with no matching
 * field are skipped by their byte length. Snapshot supplies the target dataset. Its Fill and
 * ExpectFilled bracket each refused or failed load, to show the old rows, RecIds, cursor and state
 * come back unchanged. Short streams must yield their complete leading records or a refusal.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DataStreamFixture.h"
#include "ErrorOf.h"
#include "MemDataFixture.h"
#include "db/BlobField.h"
#include "memdata/MemData.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

using test::AddField;
using test::DataStreamWriter;
using test::LoadStream;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A dataset named "Snap" with a text, an integer, a wide text and a memo field.
struct Snapshot {
  TMemData data;
  TStringField* nome;
  TIntegerField* pezzi;
  TWideStringField* largo;
  TMemoField* note;

  // Largo holds at most 6 characters and Nome 12, limits that the cutting tests rely on.
  Snapshot() {
    data.SetName("Snap");
    nome = AddField<TStringField>(data, "Nome", 12);
    pezzi = AddField<TIntegerField>(data, "Pezzi");
    largo = AddField<TWideStringField>(data, "Largo", 6);
    note = AddField<TMemoField>(data, "Note");
  }

  // Every row as "nome|pezzi|largo|note|RecId", null values as "-".
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (data.First(); !data.Eof(); data.Next()) {
      std::string row;
      for (TField* field : {static_cast<TField*>(nome), static_cast<TField*>(pezzi),
                            static_cast<TField*>(largo), static_cast<TField*>(note)}) {
        row += (field->IsNull() ? "-" : field->AsString()) + "|";
      }
      // The RecId is appended so the tests can see how rows were numbered.
      rows.push_back(row + data.RecIdField()->AsString());
    }
    return rows;
  }

  // Two rows, the first deleted before and the cursor on the second of the rest.
  void Fill() {
    // Deleting the first of four rows leaves a, b and c with RecIds 2, 3 and 4. SetRecNo(2) then
    // puts the cursor on b.
    data.Open();
    for (const char* name : {"gone", "a", "b", "c"}) {
      data.Append();
      nome->SetAsString(name);
      note->SetAsString(std::string("nota ") + name);
      data.Post();
    }
    data.First();
    data.Delete();
    data.SetRecNo(2);
  }

  // What Fill left, unchanged.
  void ExpectFilled() {
    // A restored load must also end loading and re-enable controls, not just bring the rows back.
    EXPECT_FALSE(data.Loading());
    EXPECT_FALSE(data.ControlsDisabled());
    EXPECT_EQ(data.State(), dsBrowse);
    EXPECT_EQ(data.RecNo(), 2);
    EXPECT_EQ(nome->AsString(), "b");
    EXPECT_THAT(Rows(), ElementsAre("a|-|-|nota a|2", "b|-|-|nota b|3", "c|-|-|nota c|4"));
  }
};

// The snapshot's four fields in the descriptor sizes of `version`.
DataStreamWriter SnapshotFields(double version) {
  DataStreamWriter writer(version);
  // Before 1.905 a text descriptor counts the ending zero, so the same 12 characters are written
  // as size 13.
  writer.Field("Nome", test::kStreamString, version >= 1.905 ? 12 : 13);
  writer.Field("Pezzi", test::kStreamInteger, 4);
  writer.Field("Largo", test::kStreamWideString, 6);
  writer.Field("Note", test::kStreamMemo, 0);
  return writer;
}

struct VersionCase {
  double version;
  // Version 0 has no nulls for ordinal values: the second row's Pezzi reads 0.
  const char* secondRow;
};

TEST(MemDataStreamReaderTest, EachVersionLoadsItsRows) {
  const VersionCase kCases[] = {
      {0, "-|0|-|-|2"},    {0.5, "-|-|-|-|2"},   {1.0, "-|-|-|-|2"},
      {1.85, "-|-|-|-|2"}, {1.905, "-|-|-|-|2"}, {2.5, "-|-|-|-|2"},
  };
  for (const VersionCase& c : kCases) {
    SCOPED_TRACE(c.version);
    DataStreamWriter writer = SnapshotFields(c.version);
    // The first row carries a blob with an embedded zero and a wide text with a non-ASCII
    // character. The second writes null markers for every field (an empty blob counts as null).
    writer.Text("Rossi").Int32(7).Wide(u"Citt\u00e0").Blob(std::string("no\0ta", 5));
    writer.NullText().Int32(0, false).NullText().Blob("");
    Snapshot snap;
    LoadStream(snap.data, writer.Stream());
    EXPECT_TRUE(snap.data.Active());
    // The explicit length 21 keeps the embedded zero in the expected string.
    EXPECT_THAT(snap.Rows(),
                ElementsAre(std::string("Rossi|7|Citt\xe0|no\0ta|1", 21), c.secondRow));
  }
}

struct ExtraCase {
  const char* what;
  int typeNo;
  std::int32_t size;
  void (*value)(DataStreamWriter&);
};

// The "Extra" descriptor has no field in Snapshot. Its value must be skipped by its exact length,
// or Pezzi would read the wrong bytes instead of 42 and 43.
TEST(MemDataStreamReaderTest, DescriptorsWithoutAFieldAreSkippedInEveryLayout) {
  const ExtraCase kExtras[] = {
      {"integer", test::kStreamInteger, 4, [](DataStreamWriter& w) { w.Int32(123); }},
      {"unknown type", 99, 3,
       [](DataStreamWriter& w) {
         // Unknown type 99 is skipped as raw bytes, three here to match its descriptor size 3.
         w.Raw({1, 2, 3});
       }},
      {"blob", test::kStreamBlob, 0, [](DataStreamWriter& w) { w.Blob("xyz"); }},
      {"text", test::kStreamString, 10, [](DataStreamWriter& w) { w.Text("abc"); }},
      {"null text", test::kStreamString, 10, [](DataStreamWriter& w) { w.NullText(); }},
      {"wide text", test::kStreamWideString, 10, [](DataStreamWriter& w) { w.Wide(u"abc"); }},
      {"null wide", test::kStreamWideString, 10, [](DataStreamWriter& w) { w.NullText(); }},
  };
  for (const double version : {0.0, 1.0, 1.85, 1.905}) {
    for (const ExtraCase& extra : kExtras) {
      SCOPED_TRACE(std::to_string(version) + " " + extra.what);
      DataStreamWriter writer(version);
      writer.Field("Nome", test::kStreamString, 13).Field("Extra", extra.typeNo, extra.size);
      writer.Field("Pezzi", test::kStreamInteger, 4);
      for (int i = 0; i < 2; ++i) {
        writer.Text("Bianchi");
        extra.value(writer);
        writer.Int32(42 + i);
      }
      Snapshot snap;
      LoadStream(snap.data, writer.Stream());
      EXPECT_THAT(snap.Rows(), ElementsAre("Bianchi|42|-|-|1", "Bianchi|43|-|-|2"));
    }
  }
}

struct DamageCase {
  const char* what;
  std::string bytes;
};

std::string Bytes(const test::ByteBuffer& buffer) {
  return std::string(buffer.bytes.begin(), buffer.bytes.end());
}

TEST(MemDataStreamReaderTest, DamagedHeadersAndTablesAreRefusedAndChangeNothing) {
  using test::ByteBuffer;
  // A version-0 stream head starting with the 4-byte descriptor count, so `substr(4)` lets a case
  // swap in another count.
  const std::string table = DataStreamWriter(0).Field("Pezzi", test::kStreamInteger, 4).Head();
  // Cases cover cut input, a non-finite version, no descriptors, counts and name lengths out of
  // range, bad sizes, and descriptors whose type or size disagrees with the existing field of that
  // name (found without regard to case, as "nome" shows).
  const DamageCase kCases[] = {
      {"empty", ""},
      {"cut tag", "Ve"},
      {"cut version", "Ver\x01\x02\x03\x04"},
      {"NaN version", Bytes(ByteBuffer().Ansi("Ver").F64(std::nan(""))) + table},
      {"infinite version",
       Bytes(ByteBuffer().Ansi("Ver").F64(std::numeric_limits<double>::infinity())) + table},
      {"no descriptor", DataStreamWriter(1.0).Head()},
      {"negative count", Bytes(ByteBuffer().U32(0xFFFFFFFF)) + table.substr(4)},
      {"count beyond the data", Bytes(ByteBuffer().U32(1000)) + table.substr(4)},
      {"cut descriptor", table.substr(0, 10)},
      {"cut name", table.substr(0, table.size() - 1)},
      {"name length 256",
       Bytes(ByteBuffer().U32(1).U32(4).U16(3).U16(256).Ansi(std::string(300, 'a')))},
      {"negative name length", Bytes(ByteBuffer().U32(1).U32(4).U16(3).U16(0xFFFF).U32(0))},
      {"negative size", DataStreamWriter(1.0).Field("X", test::kStreamInteger, -1).Stream()},
      {"huge size", DataStreamWriter(1.0).Field("X", 99, 0x10000).Stream()},
      {"ordinal of another size",
       DataStreamWriter(1.0).Field("Pezzi", test::kStreamSmallint, 2).Stream()},
      {"ordinal for a text", DataStreamWriter(1.0).Field("Nome", test::kStreamInteger, 4).Stream()},
      {"blob for an ordinal", DataStreamWriter(1.0).Field("Pezzi", test::kStreamBlob, 0).Stream()},
      {"text for a blob", DataStreamWriter(1.0).Field("Note", test::kStreamString, 10).Stream()},
      {"wide text for a text",
       DataStreamWriter(1.0).Field("nome", test::kStreamWideString, 12).Stream()},
      {"records of no bytes", DataStreamWriter(0).Field("X", 99, 0).Stream() + "abc"},
  };
  for (const DamageCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Snapshot snap;
    snap.Fill();
    // Every kind of damage gives the same message.
    EXPECT_EQ(ErrorOf<EMemDataError>([&] { LoadStream(snap.data, c.bytes); }),
              "The data is incorrect");
    // The refusal left Fill's rows, numbering, cursor and state exactly as they were.
    snap.ExpectFilled();
  }
}

// The null AutoInc value following INT32_MAX must be numbered past it, which overflows midway
// through adding rows.
TEST(MemDataStreamReaderTest, AFailureWhileAddingRowsPutsTheOldRowsBack) {
  Snapshot snap;
  AddField<TAutoIncField>(snap.data, "Numero");
  snap.Fill();
  DataStreamWriter writer(1.905);
  writer.Field("Numero", test::kStreamAutoInc, 4).Field("Nome", test::kStreamString, 12);
  writer.Int32(INT32_MAX).Text("x").Int32(0, false).Text("y");
  EXPECT_THROW(LoadStream(snap.data, writer.Stream()), EOverflow);
  // The overflow propagates, yet the three old rows and the cursor are restored.
  snap.ExpectFilled();
}

// Every cut of the full stream is loaded. Cuts shorter than the head are refused and leave the
// dataset closed. Longer cuts load only complete records.
TEST(MemDataStreamReaderTest, EveryPrefixLoadsItsCompleteRecordsOrIsRefused) {
  DataStreamWriter writer = SnapshotFields(1.905);
  writer.Text("uno").Int32(1).Wide(u"u").Blob("n1");
  writer.Text("due").Int32(2).NullText().Blob("");
  writer.NullText().Int32(3).Wide(u"tre").Blob("n3");
  const std::string full = writer.Stream();
  const std::size_t head = writer.Head().size();
  Snapshot whole;
  LoadStream(whole.data, full);
  const std::vector<std::string> rows = whole.Rows();
  ASSERT_EQ(rows.size(), 3u);
  std::size_t loaded = 0;
  for (std::size_t n = 0; n <= full.size(); ++n) {
    SCOPED_TRACE(n);
    Snapshot snap;
    if (n < head) {
      EXPECT_THROW(LoadStream(snap.data, full.substr(0, n)), EMemDataError);
      EXPECT_FALSE(snap.data.Active());
      continue;
    }
    LoadStream(snap.data, full.substr(0, n));
    const std::vector<std::string> got = snap.Rows();
    // Growing the cut can never drop a record, and the records loaded must equal the first rows of
    // the full load.
    ASSERT_GE(got.size(), loaded);
    loaded = got.size();
    EXPECT_THAT(got, ElementsAreArray(rows.begin(), rows.begin() + static_cast<long>(loaded)));
  }
  EXPECT_EQ(loaded, 3u);
}

struct TextCase {
  const char* what;
  double version;
  int typeNo;
  std::int32_t size;
  void (*value)(DataStreamWriter&);
  const char* expected;
};

TEST(MemDataStreamReaderTest, TextsAreCutToTheFieldAndTheDescriptorAndStopAtAZero) {
  // Thirty x's are cut to the field's 12. A zero ends the text. A size below 1.905 includes the
  // ending zero, so size 4 keeps 3 characters. The hand-written byte cases each give a null Nome
  // while Pezzi still reads 42, so the reader stays aligned with the record.
  const TextCase kCases[] = {
      {"longer than the field", 1.905, test::kStreamString, 40,
       [](DataStreamWriter& w) { w.Text(std::string(30, 'x')); }, "xxxxxxxxxxxx|42"},
      {"zero inside", 1.905, test::kStreamString, 12,
       [](DataStreamWriter& w) { w.Text(std::string("ab\0cd", 5)); }, "ab|42"},
      {"descriptor below 1.905 counts the zero", 1.0, test::kStreamString, 4,
       [](DataStreamWriter& w) { w.Text("abcdef"); }, "abc|42"},
      {"descriptor from 1.905 counts characters", 1.905, test::kStreamString, 4,
       [](DataStreamWriter& w) { w.Text("abcdef"); }, "abcd|42"},
      {"1.85 layout with the older sizes", 1.85, test::kStreamString, 4,
       [](DataStreamWriter& w) { w.Text("abcdef"); }, "abc|42"},
      {"count beyond the characters is no value", 1.905, test::kStreamString, 12,
       [](DataStreamWriter& w) {
         w.Bytes({1, 0xFF, 0xFF, 0xFF, 0xFF});
       },
       "-|42"},
      {"count below 1.85 is no value", 1.0, test::kStreamString, 13,
       [](DataStreamWriter& w) {
         w.Bytes({0xF9, 0xFF, 0xFF, 0xFF});
       },
       "-|42"},
      {"a lone zero below 1.85 is no value", 1.0, test::kStreamString, 13,
       [](DataStreamWriter& w) {
         w.Bytes({1, 0, 0, 0, 0});
       },
       "-|42"},
      {"flag other than 1 is no value", 1.905, test::kStreamString, 12,
       [](DataStreamWriter& w) { w.Bytes({2}); }, "-|42"},
  };
  for (const TextCase& c : kCases) {
    SCOPED_TRACE(c.what);
    DataStreamWriter writer(c.version);
    writer.Field("Nome", c.typeNo, c.size).Field("Pezzi", test::kStreamInteger, 4);
    c.value(writer);
    writer.Int32(42);
    Snapshot snap;
    LoadStream(snap.data, writer.Stream());
    // Each case writes exactly one record.
    ASSERT_EQ(snap.data.RecordCount(), 1);
    EXPECT_EQ((snap.nome->IsNull() ? "-" : snap.nome->AsString()) + "|" + snap.pezzi->AsString(),
              c.expected);
  }
}

TEST(MemDataStreamReaderTest, WideTextsAreCutToTheField) {
  for (const double version : {1.0, 1.905}) {
    SCOPED_TRACE(version);
    DataStreamWriter writer(version);
    writer.Field("Largo", test::kStreamWideString, 20).Field("Pezzi", test::kStreamInteger, 4);
    writer.Wide(u"abcdefghij").Int32(42);
    Snapshot snap;
    LoadStream(snap.data, writer.Stream());
    // The field's 6 characters win over the descriptor's 20 in both versions.
    EXPECT_EQ(snap.largo->AsString(), "abcdef");
    EXPECT_EQ(snap.pezzi->AsInteger(), 42);
  }
}

// A count below one leaves Note null and the record continues. A count beyond the remaining data
// ends the records, so the third row is dropped.
TEST(MemDataStreamReaderTest, BlobCountsBelowOneAreNoValueAndBeyondTheDataEndTheRecords) {
  DataStreamWriter writer(1.905);
  writer.Field("Note", test::kStreamMemo, 0).Field("Pezzi", test::kStreamInteger, 4);
  writer.Blob("uno").Int32(1);
  writer.Bytes({0xFB, 0xFF, 0xFF, 0xFF}).Int32(2);
  writer.Bytes({0x00, 0x00, 0x00, 0x40}).Int32(3);
  Snapshot snap;
  LoadStream(snap.data, writer.Stream());
  EXPECT_THAT(snap.Rows(), ElementsAre("-|1|-|uno|1", "-|2|-|-|2"));
}

// A load fires no BeforeInsert, AfterPost or AfterOpen events and ignores ReadOnly. It numbers
// RecIds 1 to 3, and matches "NUMERO" and "nome" to fields without regard to case.
TEST(MemDataStreamReaderTest, RowsAreNumberedQuietlyAndAutoIncValuesKept) {
  Snapshot snap;
  auto* numero = AddField<TAutoIncField>(snap.data, "Numero");
  snap.data.SetReadOnly(true);
  int events = 0;
  snap.data.BeforeInsert = snap.data.AfterPost =
      snap.data.AfterOpen = [&events](TDataSet&) { ++events; };
  DataStreamWriter writer(1.905);
  writer.Field("NUMERO", test::kStreamAutoInc, 4).Field("nome", test::kStreamString, 12);
  writer.Int32(50).Text("a").Int32(0, false).Text("b").Int32(7).Text("c");
  LoadStream(snap.data, writer.Stream());
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(snap.data.Active());
  EXPECT_EQ(snap.data.RecNo(), 1);
  EXPECT_EQ(snap.nome->AsString(), "a");
  std::vector<int> numbers;
  for (snap.data.First(); !snap.data.Eof(); snap.data.Next())
    numbers.push_back(numero->AsInteger());
  // Stored AutoInc values are kept (50 and 7), and the null one is numbered 51, after 50.
  EXPECT_THAT(numbers, ElementsAre(50, 51, 7));
  EXPECT_THAT(snap.Rows(), ElementsAre("a|-|-|-|1", "b|-|-|-|2", "c|-|-|-|3"));
}

TEST(MemDataStreamReaderTest, DateTimeBytesThatAreNoTimeStampRaiseWhenRead) {
  TMemData data;
  auto* momento = AddField<TDateTimeField>(data, "Momento");
  DataStreamWriter writer(1.905);
  writer.Field("Momento", test::kStreamDateTime, 8);
  // The three 8-byte values load without complaint; the error only comes when each value is read
  // as text.
  for (const double ms : {std::nan(""), 1e300, -1e300}) {
    test::ByteBuffer bytes;
    bytes.F64(ms);
    writer.Raw(bytes.bytes);
  }
  LoadStream(data, writer.Stream());
  ASSERT_EQ(data.RecordCount(), 3);
  for (data.First(); !data.Eof(); data.Next()) {
    EXPECT_EQ(ErrorOf<EConvertError>([&] { momento->AsString(); }),
              "Invalid date/time value for field 'Momento'");
  }
}

TEST(MemDataStreamReaderTest, BcdAndTimeStampColumnsTakeTheirRecords) {
  TMemData data;
  // These fields are built as plain TField objects of a given type, because no typed field class
  // is used here.
  const auto addPlain = [&data](const char* name, TFieldType type) {
    auto* field = new TField(&data, type);
    field->SetFieldName(name);
    field->SetDataSet(&data);
    return field;
  };
  TField* importo = addPlain("Importo", ftBCD);
  TField* momento = addPlain("Momento", ftTimeStamp);
  DataStreamWriter writer(1.905);
  writer.Field("Importo", test::kStreamBCD, 34).Field("Momento", test::kStreamTimeStamp, 16);
  // The false flag writes a value marked null, so each row has one null and one non-null column,
  // reversed between the rows.
  writer.Raw(test::Bytes(34, 7)).Raw(test::Bytes(16, 0), false);
  writer.Raw(test::Bytes(34, 0), false).Raw(test::Bytes(16, 9));
  LoadStream(data, writer.Stream());
  ASSERT_EQ(data.RecordCount(), 2);
  EXPECT_FALSE(importo->IsNull());
  EXPECT_TRUE(momento->IsNull());
  data.Next();
  EXPECT_TRUE(importo->IsNull());
  EXPECT_FALSE(momento->IsNull());
  const std::string wrongWidth =
      DataStreamWriter(1.905).Field("Importo", test::kStreamBCD, 8).Raw(test::Bytes(8, 0)).Stream();
  // A BCD descriptor of width 8 instead of 34 is refused.
  EXPECT_THROW(LoadStream(data, wrongWidth), EMemDataError);
}

}  // namespace
}  // namespace vz

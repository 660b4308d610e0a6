/*
 * Tests the blob streams that CreateBlobStream opens on the memo and blob fields of a
 * TArnoDataset. Memo and blob values must survive a write to the table file and a reopen. Writes
 * at any position reach the record when the stream is destroyed. Writing modes need edit or insert
 * state and a writable field. A stream whose edit or dataset has ended writes nothing back. A
 * write-back fires OnChange and marks the record modified, and an error thrown during it is shown
 * through ShownErrors rather than raised.
 */
#include <gtest/gtest.h>

#include "ArnoTableFixture.h"
#include "ShownErrors.h"
#include "db/BlobField.h"
#include "storage/ArnoBlobStream.h"

namespace vz::testing {
namespace {

using namespace std::string_literals;

// Shared schema for every test here: an integer code, a memo note and a binary blob.
std::vector<FieldSpec> Schede() {
  return {{"Codice", ftInteger}, {"Note", ftMemo}, {"Dati", ftBlob}};
}

// Opens an in-memory table holding one record with Codice 1 and the given note; Dati stays null.
std::unique_ptr<TMemoryTable> OneRecord(const std::string& note) {
  return OpenWith(Schede(), {{{"Codice", "1"}, {"Note", note}}});
}

// The memo field is reached as a TBlobField to get its stream and null-state methods.
TBlobField& Note(TArnoDataset& table) {
  return *dynamic_cast<TBlobField*>(table.FieldByName("Note"));
}

TEST(ArnoBlobStreamTest, MemoAndBlobSurviveTheTableFile) {
  TableFolder f;
  WriteEmptyTable(f.folder.File("Schede.d"), Schede());
  // A tab, a CRLF pair and a byte above 127 check that the file keeps control characters and
  // non-ASCII bytes unchanged.
  const std::string note = "Citofonare\tdue volte\r\nScala B \x80";
  // The s suffix keeps the embedded zero bytes; a plain literal would end at the first zero and
  // give an empty value.
  const std::string data = "\x00\x01\xFF\x00 fine"s;
  {
    // The scope destroys this table after the flush, so the table opened below reads only what
    // reached Schede.d.
    auto table = f.Opened("Schede", "Schede.d");
    table->Append();
    table->FieldByName("Codice")->SetAsInteger(1);
    Note(*table).SetAsString(note);
    TMemoryStream source;
    source.WriteBytes(data);
    dynamic_cast<TBlobField*>(table->FieldByName("Dati"))->LoadFromStream(source);
    table->Post();
    // The second row sets only Codice, so its memo and blob stay null, as checked after Next.
    AddRow(*table, {{"Codice", "2"}});
    table->FlushToFile();
  }
  auto table = f.Opened("Schede", "Schede.d");
  table->First();
  EXPECT_EQ(Note(*table).AsString(), note);
  TMemoryStream saved;
  dynamic_cast<TBlobField*>(table->FieldByName("Dati"))->SaveToStream(saved);
  EXPECT_EQ(saved.View(), data);
  table->Next();
  EXPECT_TRUE(Note(*table).IsNull());
  EXPECT_TRUE(table->FieldByName("Dati")->IsNull());
  // A read stream on a null memo opens with size 0.
  EXPECT_EQ(table->CreateBlobStream(&Note(*table), bmRead)->Size(), 0);
}

// Each case starts from the note "abcdef" in edit state, runs one write through a stream of the
// given mode, lets the stream go and then posts. bmReadWrite starts from the current contents;
// bmWrite starts empty, so leaving it untouched empties the field.
TEST(ArnoBlobStreamTest, WritesAtAnyPositionReachTheRecord) {
  struct Case {
    const char* name;
    TBlobStreamMode mode;
    std::function<void(TStream&)> write;
    std::string value;  // after the post; "" = null
  };
  const Case kCases[] = {
      {"overwrite inside", bmReadWrite,
       [](TStream& s) {
         s.Seek(2, soBeginning);
         s.WriteBytes("XY");
       },
       "abXYef"},
      {"append at the end", bmReadWrite,
       [](TStream& s) {
         s.Seek(0, soEnd);
         s.WriteBytes("!");
       },
       "abcdef!"},
      {"past the end fills zeros", bmReadWrite,
       [](TStream& s) {
         // Seeking to 8 in a 6-byte value leaves offsets 6 and 7 unwritten; they become zero
         // bytes, giving the 9-byte "abcdef\0\0Z".
         s.Seek(8, soBeginning);
         s.WriteBytes("Z");
       },
       "abcdef\0\0Z"s},
      {"truncate", bmReadWrite, [](TStream& s) { s.SetSize(3); }, "abc"},
      {"truncate to nothing", bmReadWrite, [](TStream& s) { s.SetSize(0); }, ""},
      {"untouched read-write", bmReadWrite, [](TStream&) {}, "abcdef"},
      {"write replaces", bmWrite, [](TStream& s) { s.WriteBytes("nuovo"); }, "nuovo"},
      {"untouched write empties", bmWrite, [](TStream&) {}, ""},
      {"empty write empties", bmWrite, [](TStream& s) { s.WriteBytes(""); }, ""},
  };
  // Each case gets a fresh table, so no write carries over into the next case.
  for (const Case& c : kCases) {
    auto table = OneRecord("abcdef");
    table->Edit();
    {
      // The stream lives only inside this block; its destruction is what writes back, so it must
      // end before the Post.
      std::unique_ptr<TStream> stream = table->CreateBlobStream(&Note(*table), c.mode);
      // Every mode opens at position 0, including read-write on existing content.
      EXPECT_EQ(stream->Position(), 0) << c.name;
      c.write(*stream);
    }
    table->Post();
    EXPECT_EQ(Note(*table).AsString(), c.value) << c.name;
    // An empty expected value stands for a null field, so emptiness and IsNull must agree.
    EXPECT_EQ(Note(*table).IsNull(), c.value.empty()) << c.name;
  }
}

// Each case prepares the one-record table and then opens a stream; an empty error text is the case
// where opening must succeed.
TEST(ArnoBlobStreamTest, WritingStreamsNeedAnEditOfAWritableField) {
  struct Case {
    const char* name;
    std::function<void(TArnoDataset&)> prepare;
    TBlobStreamMode mode;
    const char* error;
  };
  const Case kCases[] = {
      {"write while browsing", [](TArnoDataset&) {}, bmWrite,
       "Table is not in edit or insert mode"},
      {"read-write while browsing", [](TArnoDataset&) {}, bmReadWrite,
       "Table is not in edit or insert mode"},
      {"read while browsing", [](TArnoDataset&) {}, bmRead, ""},
      {"read-only field",
       [](TArnoDataset& t) {
         Note(t).SetReadOnly(true);
         // The message names the display label "Appunti", not the field name.
         Note(t).SetDisplayLabel("Appunti");
         // Edit comes last so the state check passes and the read-only check is the one that
         // fails.
         t.Edit();
       },
       bmWrite, "Field 'Appunti' is read only!"},
      {"read of a read-only field", [](TArnoDataset& t) { Note(t).SetReadOnly(true); }, bmRead, ""},
      {"write on an empty table", [](TArnoDataset& t) { t.Delete(); }, bmWrite, ""},
      {"closed", [](TArnoDataset& t) { t.Close(); }, bmRead,
       "Cannot perform this operation on a closed dataset"},
  };
  for (const Case& c : kCases) {
    auto table = OneRecord("abc");
    c.prepare(*table);
    // A closed table has no fields any more.
    TField* note = table->Active() ? &Note(*table) : nullptr;
    // For the closed case the field is null; the closed-dataset error is reported before the field
    // is used.
    EXPECT_EQ(ErrorOf([&] { table->CreateBlobStream(note, c.mode); }), c.error) << c.name;
  }
}

// With no record, a read-write stream opens empty and takes the write, but its destruction leaves
// the table browsing, empty and unmodified.
TEST(ArnoBlobStreamTest, AStreamOnAnEmptyTableWritesNothingBack) {
  auto table = OpenWith(Schede(), {});
  {
    std::unique_ptr<TStream> stream = table->CreateBlobStream(&Note(*table), bmReadWrite);
    EXPECT_EQ(stream->Size(), 0);
    stream->WriteBytes("perso");
  }
  EXPECT_EQ(table->State(), dsBrowse);
  EXPECT_EQ(table->RecordCount(), 0);
  EXPECT_FALSE(table->Modified());
}

// Each case opens a write stream during an edit of the first record and then ends that edit.
// Destroying the stream afterwards must neither raise nor show an error, and the notes must stay
// "uno,due". The last case shows that a new edit of the same record does not revive the stream.
TEST(ArnoBlobStreamTest, AStreamThatOutlivesItsEditWritesNothing) {
  struct Case {
    const char* name;
    std::function<void(TArnoDataset&)> end;
  };
  const Case kCases[] = {
      {"posted", [](TArnoDataset& t) { t.Post(); }},
      {"cancelled", [](TArnoDataset& t) { t.Cancel(); }},
      {"cancelled, then another record edited",
       [](TArnoDataset& t) {
         t.Cancel();
         t.Next();
         t.Edit();
       }},
      {"posted, then the same record edited again",
       [](TArnoDataset& t) {
         t.Post();
         t.Edit();
       }},
  };
  for (const Case& c : kCases) {
    auto table = OpenWith(Schede(),
                          {{{"Codice", "1"}, {"Note", "uno"}}, {{"Codice", "2"}, {"Note", "due"}}});
    table->First();
    table->Edit();
    std::unique_ptr<TStream> stream = table->CreateBlobStream(&Note(*table), bmWrite);
    stream->WriteBytes("tardi");
    c.end(*table);
    // Created after the edit ends, so it collects only messages shown while the stream is
    // destroyed.
    ShownErrors shown;
    EXPECT_NO_THROW(stream.reset()) << c.name;
    EXPECT_TRUE(shown.messages.empty()) << c.name;
    // The last two cases leave a new edit open; posting it checks that the late stream did not
    // touch that edit's buffer either.
    if (table->State() == dsEdit) table->Post();
    EXPECT_EQ(Column(*table, "Note"), "uno,due") << c.name;
  }
}

// The table is destroyed while the write stream is still open; releasing the stream afterwards
// must neither throw nor show a message.
TEST(ArnoBlobStreamTest, AStreamThatOutlivesItsDatasetWritesNothing) {
  auto table = OneRecord("abc");
  table->Edit();
  std::unique_ptr<TStream> stream = table->CreateBlobStream(&Note(*table), bmWrite);
  stream->WriteBytes("orfano");
  table.reset();
  ShownErrors shown;
  EXPECT_NO_THROW(stream.reset());
  EXPECT_TRUE(shown.messages.empty());
}

// A bmRead stream accepts WriteBytes, but its destruction changes neither the modified flag nor
// the value.
TEST(ArnoBlobStreamTest, AReadStreamNeverWritesBack) {
  auto table = OneRecord("abc");
  table->Edit();
  {
    std::unique_ptr<TStream> stream = table->CreateBlobStream(&Note(*table), bmRead);
    stream->WriteBytes("xyz");
  }
  EXPECT_FALSE(table->Modified());
  table->Post();
  EXPECT_EQ(Note(*table).AsString(), "abc");
}

// Writing "Z" at position 0 of a read-write stream over "abc" gives "Zbc" after the post.
TEST(ArnoBlobStreamTest, TheWriteBackAnnouncesTheFieldChange) {
  auto table = OneRecord("abc");
  int changes = 0;
  Note(*table).OnChange = [&](TField&) { ++changes; };
  table->Edit();
  { table->CreateBlobStream(&Note(*table), bmReadWrite)->WriteBytes("Z"); }
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(table->Modified());
  EXPECT_TRUE(Note(*table).Modified());
  table->Post();
  EXPECT_EQ(Note(*table).AsString(), "Zbc");
}

// OnChange throws during the write-back; destroying the stream must not raise, and the message is
// shown exactly once.
TEST(ArnoBlobStreamTest, AFailingWriteBackIsShownNotRaised) {
  auto table = OneRecord("abc");
  Note(*table).OnChange = [](TField&) { throw EDatabaseError("rifiutato"); };
  table->Edit();
  ShownErrors shown;
  std::unique_ptr<TStream> stream = table->CreateBlobStream(&Note(*table), bmWrite);
  stream->WriteBytes("nuovo");
  EXPECT_NO_THROW(stream.reset());
  EXPECT_EQ(shown.messages, std::vector<std::string>{"rifiutato"});
}

}  // namespace
}  // namespace vz::testing

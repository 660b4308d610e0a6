/*
 * These tests cover memo values kept per row in TMemData and the streams CreateBlobStream returns
 * over the current row's value. A value follows its row through edits, posts, inserts, deletes and
 * Cancel, an empty value reads as null, and Close drops every row. A write stream's bytes reach
 * the field when the stream is destroyed and reach the row on Post. The tests also check seeking
 * beyond either end, the kMaxBlobSize limit, streams that may not write, and that an OnChange
 * error goes to the application exception handler.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ErrorOf.h"
#include "MemDataFixture.h"
#include "db/ApplicationException.h"
#include "db/BlobField.h"
#include "memdata/MemBlobStream.h"
#include "memdata/MemData.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

using test::AddField;
using ::testing::ElementsAre;

// The largest offset, used to check that seeks and writes near the int64 limit neither wrap nor
// grow the value.
constexpr std::int64_t kMaxPosition = std::numeric_limits<std::int64_t>::max();

// A dataset named "Notes" with a text and a memo field, open, with rows "a", "b", "c" whose
// memos are "nota a", "nota b" and "nota c".
struct Notes {
  TMemData data;
  TStringField* nome;
  TMemoField* note;

  Notes() {
    data.SetName("Notes");
    nome = AddField<TStringField>(data, "Nome", 8);
    note = AddField<TMemoField>(data, "Note");
    data.Open();
    for (const char* name : {"a", "b", "c"}) Add(name, std::string("nota ") + name);
    // Every test starts on row "a", whose memo is "nota a" (6 bytes).
    data.First();
  }

  void Add(const std::string& name, const std::string& memo) {
    data.Append();
    nome->SetAsString(name);
    note->SetAsString(memo);
    data.Post();
  }

  // Every row as "name=memo", a null memo as "name".
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    // This leaves the cursor at Eof, so a caller must reposition before editing.
    for (data.First(); !data.Eof(); data.Next()) {
      rows.push_back(nome->AsString() + (note->IsNull() ? "" : "=" + note->AsString()));
    }
    return rows;
  }

  // The stream's bytes become the field value only when the returned pointer is destroyed, which
  // is why tests close a scope or call reset before reading the field.
  std::unique_ptr<TStream> Stream(TBlobStreamMode mode) {
    return data.CreateBlobStream(note, mode);
  }
};

TEST(MemBlobStreamTest, ValuesStayWithTheirRowsThroughPostsInsertsAndDeletes) {
  Notes notes;
  EXPECT_EQ(notes.note->AsString(), "nota a");
  notes.data.Next();
  notes.data.Edit();
  notes.note->SetAsString("0123456789");
  notes.data.Post();
  // Last then Prior lands on "b" again, so the edited memo has followed its row and is not tied to
  // the cursor.
  notes.data.Last();
  notes.data.Prior();
  EXPECT_EQ(notes.note->AsString(), "0123456789");
  notes.data.First();
  notes.data.Delete();
  // Insert goes before the current row, which after deleting "a" is "b". "z" gets no memo, and
  // Rows shows it without "=".
  notes.data.Insert();
  notes.nome->SetAsString("z");
  notes.data.Post();
  EXPECT_THAT(notes.Rows(), ElementsAre("z", "b=0123456789", "c=nota c"));
  // Closing drops the stored rows, so the reopened dataset is empty.
  notes.data.Close();
  notes.data.Open();
  EXPECT_TRUE(notes.data.IsEmpty());
}

TEST(MemBlobStreamTest, RecordsAddedInOneCallKeepTheirValues) {
  Notes notes;
  notes.data.AppendRecord({Variant(), Variant::FromAnsi("d"), Variant::FromAnsi("nota d")});
  notes.data.First();
  notes.data.InsertRecord({Variant(), Variant::FromAnsi("z"), Variant::FromAnsi("nota z")});
  EXPECT_THAT(notes.Rows(),
              ElementsAre("z=nota z", "a=nota a", "b=nota b", "c=nota c", "d=nota d"));
}

TEST(MemBlobStreamTest, AnEmptyValueIsNull) {
  Notes notes;
  notes.data.Edit();
  // Setting "" already makes the field null before Post, and Clear gives the same null.
  notes.note->SetAsString("");
  EXPECT_TRUE(notes.note->IsNull());
  notes.data.Post();
  EXPECT_TRUE(notes.note->IsNull());
  EXPECT_EQ(notes.note->AsVariant().IsNull(), true);
  notes.data.Edit();
  notes.note->Clear();
  notes.data.Post();
  EXPECT_THAT(notes.Rows(), ElementsAre("a", "b=nota b", "c=nota c"));
}

TEST(MemBlobStreamTest, CancelPutsTheStoredValueBack) {
  Notes notes;
  notes.data.Next();
  notes.data.Edit();
  notes.note->SetAsString("nuova");
  EXPECT_EQ(notes.note->AsString(), "nuova");
  EXPECT_TRUE(notes.data.Modified());
  // Cancel in Edit brings back "nota b". Cancel in Insert stores no row, so the memo "mai" is lost
  // with it.
  notes.data.Cancel();
  EXPECT_EQ(notes.note->AsString(), "nota b");
  notes.data.Insert();
  notes.note->SetAsString("mai");
  notes.data.Cancel();
  EXPECT_THAT(notes.Rows(), ElementsAre("a=nota a", "b=nota b", "c=nota c"));
}

// Opens the dataset's CloseBlob to the test.
struct CloseBlobProbe : TMemData {
  using TMemData::CloseBlob;
};

TEST(MemBlobStreamTest, CloseBlobRestoresTheRowsValueWhileEditingAndEmptiesOtherwise) {
  CloseBlobProbe data;
  auto* memo = AddField<TMemoField>(data, "Memo");
  data.Open();
  data.Append();
  memo->SetAsString("salvata");
  data.Post();
  data.Edit();
  memo->SetAsString("nuova");
  // While editing, CloseBlob puts back the posted "salvata". After Cancel the dataset is browsing,
  // and the field is left null.
  data.CloseBlob(memo);
  EXPECT_EQ(memo->AsString(), "salvata");
  data.Cancel();
  data.CloseBlob(memo);
  EXPECT_TRUE(memo->IsNull());
}

TEST(MemBlobStreamTest, WriteModeStartsEmptyAndWritesAtAnyPosition) {
  Notes notes;
  notes.data.Edit();
  {
    // bmWrite starts from an empty value even though the row holds "nota a".
    auto stream = notes.Stream(bmWrite);
    EXPECT_EQ(stream->Size(), 0);
    stream->WriteBytes("ab");
    // Seeking to 5 past the 2-byte end and writing "x" fills bytes 2 to 4 with zeros. Writing "B"
    // at 1 then overwrites "b", giving "aB\0\0\0x" (6 bytes).
    EXPECT_EQ(stream->Seek(5, soBeginning), 5);
    stream->WriteBytes("x");
    EXPECT_EQ(stream->Seek(1, soBeginning), 1);
    stream->WriteBytes("B");
  }
  EXPECT_EQ(notes.note->AsString(), std::string("aB\0\0\0x", 6));
  EXPECT_TRUE(notes.note->Modified());
  notes.data.Post();
  EXPECT_EQ(notes.note->AsString(), std::string("aB\0\0\0x", 6));
}

TEST(MemBlobStreamTest, SeeksFromTheEndAndReadsWhatIsLeft) {
  Notes notes;
  notes.data.Edit();
  notes.note->SetAsString("1234567");
  auto stream = notes.Stream(bmRead);
  // With "1234567" the end is 7. Seek(-3, soEnd) gives 4, the read takes "567" and leaves the
  // position at 7, so Seek(-2, soCurrent) gives 5.
  EXPECT_EQ(stream->Seek(0, soEnd), 7);
  char bytes[8] = {};
  EXPECT_EQ(stream->Read(bytes, sizeof bytes), 0u);
  EXPECT_EQ(stream->Seek(-3, soEnd), 4);
  EXPECT_EQ(stream->Read(bytes, sizeof bytes), 3u);
  EXPECT_EQ(std::string(bytes, 3), "567");
  EXPECT_EQ(stream->Seek(-2, soCurrent), 5);
}

TEST(MemBlobStreamTest, PositionsOutsideTheValueReadAndWriteNothing) {
  Notes notes;
  notes.data.Edit();
  auto stream = notes.Stream(bmReadWrite);
  char bytes[4] = {};
  // A negative position is kept, not clamped to 0, and reads and writes there return 0.
  EXPECT_EQ(stream->Seek(-5, soBeginning), -5);
  EXPECT_EQ(stream->Read(bytes, sizeof bytes), 0u);
  EXPECT_EQ(stream->Write("xy", 2), 0u);
  // From -5, adding the int64 minimum would overflow, and the result stops at the minimum. The
  // next three seeks likewise stop at kMaxPosition instead of wrapping.
  EXPECT_EQ(stream->Seek(std::numeric_limits<std::int64_t>::min(), soCurrent),
            std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(stream->Seek(kMaxPosition, soBeginning), kMaxPosition);
  EXPECT_EQ(stream->Seek(kMaxPosition, soCurrent), kMaxPosition);
  EXPECT_EQ(stream->Seek(kMaxPosition, soEnd), kMaxPosition);
  EXPECT_EQ(stream->Read(bytes, sizeof bytes), 0u);
  // bmReadWrite starts from the stored value, and nothing was written, so the memo is still "nota
  // a".
  stream.reset();
  EXPECT_EQ(notes.note->AsString(), "nota a");
}

TEST(MemBlobStreamTest, AValueNeverGrowsBeyondTheLimit) {
  Notes notes;
  notes.data.Edit();
  auto stream = notes.Stream(bmReadWrite);
  const std::string message = "Blob value of field 'Note' would exceed " +
                              std::to_string(TMemBlobStream::kMaxBlobSize) + " bytes";
  // A 1-byte write here would make the value kMaxBlobSize + 1 bytes, so it is refused with the
  // same message as the write at kMaxPosition and SetSize(kMaxPosition).
  stream->Seek(TMemBlobStream::kMaxBlobSize, soBeginning);
  EXPECT_EQ(ErrorOf<EDatabaseError>([&] { stream->Write("x", 1); }), message);
  stream->Seek(kMaxPosition, soBeginning);
  EXPECT_EQ(ErrorOf<EDatabaseError>([&] { stream->Write("x", 1); }), message);
  EXPECT_EQ(ErrorOf<EDatabaseError>([&] { stream->SetSize(kMaxPosition); }), message);
  // The refused calls left the 6 bytes of "nota a". Shrinking to 3 cuts it to "not".
  EXPECT_EQ(stream->Size(), 6);
  stream->SetSize(3);
  EXPECT_EQ(stream->Size(), 3);
  stream.reset();
  EXPECT_EQ(notes.note->AsString(), "not");
}

TEST(MemBlobStreamTest, StreamsThatMayNotWriteWriteNothing) {
  Notes notes;
  notes.data.Edit();
  auto reader = notes.Stream(bmRead);
  EXPECT_EQ(reader->Write("xy", 2), 0u);
  // A read stream ignores SetSize, so the size stays 6.
  reader->SetSize(0);
  EXPECT_EQ(reader->Size(), 6);
  notes.data.Cancel();
  TMemData empty;
  auto* memo = AddField<TMemoField>(empty, "Memo");
  empty.Open();
  // The dataset has no row. The write stream comes back without an error, has size 0 and accepts
  // no bytes.
  auto closed = empty.CreateBlobStream(memo, bmWrite);
  EXPECT_EQ(closed->Size(), 0);
  EXPECT_EQ(closed->Write("xy", 2), 0u);
}

TEST(MemBlobStreamTest, WritingOutsideAnEditOrToAReadOnlyFieldIsRefused) {
  Notes notes;
  // Asking for a write stream while browsing raises, unlike the empty dataset above.
  EXPECT_EQ(ErrorOf<EDatabaseError>([&] { notes.Stream(bmWrite); }),
            "Dataset not in edit or insert mode");
  notes.note->SetReadOnly(true);
  notes.note->SetDisplayLabel("Annotazioni");
  notes.data.Edit();
  // The read-only message names the display label, not the field name, and a read stream is still
  // allowed.
  EXPECT_EQ(ErrorOf<EDatabaseError>([&] { notes.Stream(bmReadWrite); }),
            "Field 'Annotazioni' cannot be modified");
  EXPECT_EQ(notes.Stream(bmRead)->Size(), 6);
}

TEST(MemBlobStreamTest, AnErrorOfTheChangeSignalGoesToTheHandlerNotTheWriter) {
  Notes notes;
  notes.note->OnChange = [](TField&) { throw EDatabaseError("segnale"); };
  notes.data.Edit();
  std::vector<std::string> handled;
  // The handler catches what OnChange raises, so SetAsString does not throw and the value "x" is
  // kept.
  const ExceptionHandler previous = SetApplicationExceptionHandler([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      handled.push_back(e.what());
    }
  });
  EXPECT_NO_THROW(notes.note->SetAsString("x"));
  // The previous handler is put back so that later tests see the process-wide handler unchanged.
  SetApplicationExceptionHandler(previous);
  EXPECT_THAT(handled, ElementsAre("segnale"));
  EXPECT_EQ(notes.note->AsString(), "x");
}

TEST(MemBlobStreamTest, AFailedFileLoadPutsTheBlobsBack) {
  Notes notes;
  notes.data.Last();
  notes.nome->SetRequired(true);
  // The second line leaves the required Nome empty, so the load fails. The current row's memo and
  // every stored memo must come back as they were.
  EXPECT_THROW(notes.data.LoadFromDelimitedBytes("Nome\tAltro\r\nx\t1\r\n\t2\r\n", "n.bck"),
               EDatabaseError);
  EXPECT_EQ(notes.note->AsString(), "nota c");
  EXPECT_THAT(notes.Rows(), ElementsAre("a=nota a", "b=nota b", "c=nota c"));
}

}  // namespace
}  // namespace vz

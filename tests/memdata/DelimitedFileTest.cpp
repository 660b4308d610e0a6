// The batch file: exact bytes written, what loading accepts, and loads that fail as a whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ErrorOf.h"
#include "MemDataFixture.h"
#include "memdata/MemData.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

using test::Batch;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The header is the field names joined by tabs and ended by CRLF; an open dataset with no records
// saves only this line.
constexpr const char* kHeader = "Nome\tImporto\tPezzi\tUrgente\tGiorno\tPeso\r\n";

// Values are saved as their edit texts: Importo gets two decimals (12,5 becomes 12,50 and
// 1234567,891 becomes 1234567,89), "false" becomes False, and Peso keeps all its digits. The à
// byte is written unchanged and the blanks around the name stay.
TEST(DelimitedFileTest, SavesHeaderAndEditTextsInWindows1252) {
  TempFolder dir;
  Batch batch;
  batch.data.Open();
  batch.data.SaveToDelimitedFile(dir.File("empty.bck"));
  EXPECT_EQ(ReadFile(dir.File("empty.bck")), kHeader);

  batch.Add("  Citt\xE0 ", "12,5", "3", "True", "01/02/2024", "0,1");
  // A record with every field empty saves as five tabs.
  batch.Add("");
  batch.Add("x", "1234567,891", "-5", "false", "", "-1234567,125");
  batch.data.SaveToDelimitedFile(dir.File("rows.bck"));
  EXPECT_EQ(ReadFile(dir.File("rows.bck")), std::string(kHeader) +
                                                "  Citt\xE0 \t12,50\t3\tTrue\t01/02/2024\t0,1\r\n"
                                                "\t\t\t\t\t\r\n"
                                                "x\t1234567,89\t-5\tFalse\t\t-1234567,125\r\n");
}

TEST(DelimitedFileTest, SaveOfAClosedDatasetWritesNothing) {
  TempFolder dir;
  Batch batch;
  // Saving a closed dataset creates no file at all.
  batch.data.SaveToDelimitedFile(dir.File("closed.bck"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("closed.bck")));
}

TEST(DelimitedFileTest, SeparatorsInsideValuesBecomeBlanks) {
  TempFolder dir;
  Batch batch;
  batch.data.Open();
  // Each tab, CR and LF becomes one blank, so the CRLF pair gives two, and the line reads back as
  // the single value "a b  c d e".
  batch.Add("a\tb\r\nc\rd\ne");
  batch.data.SaveToDelimitedFile(dir.File("b.bck"));
  EXPECT_EQ(ReadFile(dir.File("b.bck")), std::string(kHeader) + "a b  c d e\t\t\t\t\t\r\n");
  batch.data.LoadFromDelimitedFile(dir.File("b.bck"));
  EXPECT_EQ(batch.data.RecordCount(), 1);
  EXPECT_EQ(batch.nome->AsString(), "a b  c d e");
}

TEST(DelimitedFileTest, SaveKeepsTheCurrentRecordAndFailsWithoutAFolder) {
  TempFolder dir;
  Batch batch;
  batch.data.Open();
  for (const char* name : {"a", "b", "c"}) batch.Add(name);
  // After a successful save, and after a save into a missing folder that throws EFCreateError,
  // record 2 is still current and controls are enabled again.
  batch.data.SetRecNo(2);
  batch.data.SaveToDelimitedFile(dir.File("ok.bck"));
  EXPECT_EQ(batch.nome->AsString(), "b");
  EXPECT_THROW(batch.data.SaveToDelimitedFile(dir.File("missing/x.bck")), EFCreateError);
  EXPECT_EQ(batch.nome->AsString(), "b");
  EXPECT_FALSE(batch.data.ControlsDisabled());
}

TEST(DelimitedFileTest, AFailedSaveLeavesTheOldFileAndThePosition) {
  TempFolder dir;
  Batch batch;
  batch.data.Open();
  for (const char* name : {"a", "b", "c"}) batch.Add(name);
  const std::string file = dir.File("old.bck");
  batch.data.SaveToDelimitedFile(file);
  const std::string old = ReadFile(file);
  batch.data.SetRecNo(3);
  batch.data.Edit();
  batch.nome->SetText("changed");
  batch.data.Post();
  // The handler throws on the second record, after "a" has been written out. The file still
  // matches the old save byte for byte, and record 3 with "changed" is current again.
  batch.nome->OnGetText = [](TField& field, std::string& text, bool) {
    if (field.AsString() == "b") throw EConvertError("no text");
    text = field.AsString();
  };
  EXPECT_THROW(batch.data.SaveToDelimitedFile(file), EConvertError);
  EXPECT_EQ(ReadFile(file), old);
  EXPECT_EQ(batch.nome->AsString(), "changed");
  EXPECT_FALSE(batch.data.ControlsDisabled());
}

TEST(DelimitedFileTest, SavingOntoALinkLoopIsRefused) {
  TempFolder dir;
  // The two links point at each other, so opening either one fails. The save throws with the
  // system's message, and both links are left unchanged.
  std::filesystem::create_symlink("loopB.bck", dir.File("loopA.bck"));
  std::filesystem::create_symlink("loopA.bck", dir.File("loopB.bck"));
  Batch batch;
  batch.data.Open();
  batch.Add("a");
  EXPECT_EQ(
      ErrorOf<EFCreateError>([&] { batch.data.SaveToDelimitedFile(dir.File("loopA.bck")); }),
      "Cannot create file \"" + dir.File("loopA.bck") + "\". Too many levels of symbolic links");
  std::error_code notALink;
  EXPECT_EQ(std::filesystem::read_symlink(dir.File("loopA.bck"), notALink), "loopB.bck");
  EXPECT_EQ(std::filesystem::read_symlink(dir.File("loopB.bck"), notALink), "loopA.bck");
}

TEST(DelimitedFileTest, RoundTripRenumbersRowsAndStandsOnTheFirst) {
  TempFolder dir;
  Batch batch;
  batch.data.Open();
  batch.Add("gone");
  batch.Add("Anna", "0,1", "0", "False", "29/02/2024");
  batch.Add(" Bruno ", "", "2147483647", "True", "");
  batch.Add("Carla");
  batch.data.First();
  // Deleting "gone" leaves RecIds 2, 3 and 4; after the load they are renumbered 1, 2 and 3, and
  // record 1 is current.
  batch.data.Delete();
  EXPECT_THAT(batch.RecIds(), ElementsAre(2, 3, 4));
  batch.data.SaveToDelimitedFile(dir.File("r.bck"));

  batch.data.LoadFromDelimitedFile(dir.File("r.bck"));
  EXPECT_EQ(batch.data.RecNo(), 1);
  EXPECT_EQ(batch.nome->AsString(), "Anna");
  EXPECT_THAT(batch.RecIds(), ElementsAre(1, 2, 3));
  EXPECT_THAT(batch.Names(), ElementsAre("Anna", " Bruno ", "Carla"));
  batch.data.First();
  EXPECT_EQ(batch.importo->Text(), "0,10");
  EXPECT_EQ(batch.giorno->Text(), "29/02/2024");
  batch.data.Next();
  EXPECT_EQ(batch.pezzi->AsInteger(), 2147483647);
  EXPECT_TRUE(batch.urgente->AsBoolean());
  // An empty Importo in the file loads as null, and saving again gives the same bytes.
  EXPECT_TRUE(batch.importo->IsNull());
  batch.data.SaveToDelimitedFile(dir.File("again.bck"));
  EXPECT_EQ(ReadFile(dir.File("again.bck")), ReadFile(dir.File("r.bck")));
}

TEST(DelimitedFileTest, LoadMatchesHeaderNamesInAnyOrderAndCaseAndSkipsOthers) {
  Batch batch;
  batch.data.Open();
  // Names match without regard to case. FOO, the empty name and RECID are skipped, so 99 does not
  // become a RecId. Lines may end with LF, CR or CRLF, a bare CR gives an all-null record, and a
  // row with fewer values leaves the remaining fields null.
  batch.data.LoadFromDelimitedBytes(
      "giorno\tFOO\tRECID\tnome\t\tUrgente\n"
      "01/02/2024\tzzz\t99\tAnna\tskipped\n"
      "\r"
      "\t\t\tBea\r\n",
      "t.bck");
  EXPECT_THAT(batch.RecIds(), ElementsAre(1, 2, 3));
  EXPECT_THAT(batch.Names(), ElementsAre("Anna", "", "Bea"));
  batch.data.First();
  EXPECT_EQ(batch.giorno->Text(), "01/02/2024");
  EXPECT_TRUE(batch.urgente->IsNull());
  batch.data.Next();
  EXPECT_TRUE(batch.nome->IsNull());
  EXPECT_TRUE(batch.giorno->IsNull());
}

TEST(DelimitedFileTest, LoadedAutoIncValuesAreKept) {
  TMemData data;
  auto* counter = test::AddField<TAutoIncField>(data, "Contatore");
  data.Open();
  // The file gives 5 and 3, and the empty line gets 6, one past the highest; the appended record
  // then gets 7.
  data.LoadFromDelimitedBytes("Contatore\r\n5\r\n3\r\n\r\n", "a.bck");
  data.Append();
  data.Post();
  std::vector<int> values;
  for (data.First(); !data.Eof(); data.Next()) values.push_back(counter->AsInteger());
  EXPECT_THAT(values, ElementsAre(5, 3, 6, 7));
}

TEST(DelimitedFileTest, Utf8FilesWithAByteOrderMarkAreConverted) {
  Batch batch;
  batch.data.Open();
  // The UTF-8 à and euro sign become the single bytes E0h and 80h.
  batch.data.LoadFromDelimitedBytes("\xEF\xBB\xBFNome\r\nCitt\xC3\xA0 \xE2\x82\xAC\r\n", "u.bck");
  EXPECT_EQ(batch.nome->AsString(), "Citt\xE0 \x80");
}

TEST(DelimitedFileTest, HeaderOnlyEmptiesAndAnEmptyFileChangesNothing) {
  TempFolder dir;
  Batch batch;
  batch.data.Open();
  batch.Add("a");
  WriteFile(dir.File("empty.bck"), "");
  // An empty file leaves the one record in place. A file with only a header empties the dataset,
  // and RecIds start again at 1.
  batch.data.LoadFromDelimitedFile(dir.File("empty.bck"));
  EXPECT_EQ(batch.data.RecordCount(), 1);
  WriteFile(dir.File("header.bck"), kHeader);
  batch.data.LoadFromDelimitedFile(dir.File("header.bck"));
  EXPECT_EQ(batch.data.RecordCount(), 0);
  batch.Add("b");
  EXPECT_THAT(batch.RecIds(), ElementsAre(1));
}

TEST(DelimitedFileTest, LoadIgnoresReadOnlyAndRaisesNoInsertEvents) {
  Batch batch;
  int events = 0;
  batch.data.AfterInsert = [&](TDataSet&) { ++events; };
  batch.data.BeforePost = [&](TDataSet&) { ++events; };
  batch.data.AfterOpen = [&](TDataSet&) { ++events; };
  batch.data.Open();
  events = 0;
  batch.data.SetReadOnly(true);
  // The load adds both records although the dataset is read-only, and it raises no insert, post or
  // open events. Afterwards Loading is false and Append is refused again.
  batch.data.LoadFromDelimitedBytes("Nome\r\nA\r\nB\r\n", "r.bck");
  EXPECT_EQ(batch.data.RecordCount(), 2);
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(batch.data.Loading());
  EXPECT_THROW(batch.data.Append(), EDatabaseError);
}

struct FailedLoadCase {
  const char* what;
  std::string bytes;
  const char* message;
};

TEST(DelimitedFileTest, AFailedLoadLeavesTheDatasetAsItWas) {
  const FailedLoadCase kCases[] = {
      {"zero byte", std::string("Nome\r\nA\0B\r\n", 11),
       "is not a text file (zero byte at offset 7)"},
      {"no known column", "Foo\tBar\r\n1\t2\r\n",
       "Batch: File \"x.bck\" has no column named after a field"},
      {"too many values", "Nome\tPezzi\r\nA\t1\r\nB\t2\t3\r\n", "List index out of bounds (2)"},
      {"bad integer", "Nome\tPezzi\r\nA\t1\r\nB\tx\r\n", "'x' is not a valid integer value"},
      {"bad boolean", "Urgente\r\nTrue\r\nforse\r\n", "'forse' is not a valid boolean value"},
      {"bad date", "Giorno\r\n31/02/2024\r\n", "31/02/2024"},
      {"bad amount", "Importo\r\n12.50x\r\n", "'12.50x' is not a valid floating point value"},
  };
  for (const FailedLoadCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Batch batch;
    batch.data.Open();
    for (const char* name : {"gone", "a", "b", "c"}) batch.Add(name);
    batch.data.First();
    batch.data.Delete();
    // Before each load, "gone" is deleted, so RecIds are 2, 3 and 4, and record 2 ("b") is
    // current.
    batch.data.SetRecNo(2);
    try {
      batch.data.LoadFromDelimitedBytes(c.bytes, "x.bck");
      ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message));
    }
    EXPECT_FALSE(batch.data.Loading());
    EXPECT_FALSE(batch.data.ControlsDisabled());
    EXPECT_EQ(batch.data.State(), dsBrowse);
    EXPECT_EQ(batch.nome->AsString(), "b");
    EXPECT_EQ(batch.data.RecNo(), 2);
    EXPECT_THAT(batch.Names(), ElementsAre("a", "b", "c"));
    EXPECT_THAT(batch.RecIds(), ElementsAre(2, 3, 4));
    batch.Add("d");
    // The next Add gets RecId 5, so the failed load did not advance the counter.
    EXPECT_THAT(batch.RecIds(), ElementsAre(2, 3, 4, 5));
  }
}

TEST(DelimitedFileTest, AFailedPostOrAMissingFileLeavesTheDatasetAsItWas) {
  TempFolder dir;
  Batch batch;
  batch.data.Open();
  batch.Add("a", "", "1");
  // Pezzi is required, so the second file row with an empty Pezzi fails its post and the whole
  // load is undone, as is the later load of a missing file.
  batch.pezzi->SetRequired(true);
  EXPECT_THROW(batch.data.LoadFromDelimitedBytes("Nome\tPezzi\r\nb\t2\r\nc\t\r\n", "p.bck"),
               EDatabaseError);
  EXPECT_THROW(batch.data.LoadFromDelimitedFile(dir.File("none.bck")), EFOpenError);
  EXPECT_THAT(batch.Names(), ElementsAre("a"));
  EXPECT_THAT(batch.RecIds(), ElementsAre(1));
  EXPECT_FALSE(batch.data.Loading());
}

TEST(DelimitedFileTest, AFailedLoadOfAClosedDatasetLeavesItClosed) {
  Batch batch;
  // A failed load leaves a closed dataset closed, while a load that succeeds opens it.
  EXPECT_THROW(batch.data.LoadFromDelimitedBytes("Pezzi\r\nx\r\n", "c.bck"), EDatabaseError);
  EXPECT_FALSE(batch.data.Active());
  batch.data.LoadFromDelimitedBytes("Pezzi\r\n7\r\n", "c.bck");
  EXPECT_TRUE(batch.data.Active());
  EXPECT_EQ(batch.pezzi->AsInteger(), 7);
}

}  // namespace
}  // namespace vz

/*
 * Saves TArnoCursor tables with SaveTableFile and reads the images back through
 * testing::LoadImage, checking backup files, sorting on save, slow mode, the last record of an
 * image, and password protection. People gives three rows in insertion order Carla, Bruno, Anna,
 * the last with no Note; Column joins a field's values in entry order, each followed by ";". The
 * password tests look inside the image: a type byte at offset 4, an enciphered block from offset 5
 * and a record count at offset 45, and they check what a password checker may change or leave
 * behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "ArnoCursorFixture.h"
#include "TempFolder.h"
#include "storage/ArnoPassword.h"
#include "storage/ArnoTableFormat.h"
#include "storage/Crc16.h"
#include "storage/Sapphire.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<TArnoCursor> People() {
  auto table = testing::NewTable({{"Name", ftString, 40}, {"Age", ftInteger}, {"Note", ftMemo}});
  testing::Insert(*table, {{"Name", "Carla"}, {"Age", "41"}, {"Note", "zzz"}});
  testing::Insert(*table, {{"Name", "Bruno"}, {"Age", "7"}, {"Note", "aaa"}});
  testing::Insert(*table, {{"Name", "Anna"}, {"Age", "19"}});
  return table;
}

std::string Column(TArnoCursor& table, const std::string& field) {
  std::string values;
  for (int i = 0; i < table.EntryCount(); ++i)
    values += testing::Text(table, *table.EntryAt(i), field) + ";";
  return values;
}

class ArnoTableWriterTest : public ::testing::Test {
 protected:
  std::string File() const { return folder_.File("Clienti.d"); }
  TempFolder folder_;
};

TEST_F(ArnoTableWriterTest, BackupKeepsThePreviousFile) {
  auto table = People();
  table->SaveTableFile(File(), savAutoBackup, false, "");
  // The first save has no older file, so savAutoBackup writes no Clienti.~d yet.
  EXPECT_FALSE(fs::exists(folder_.File("Clienti.~d")));  // nothing to keep the first time
  std::string first = ReadFile(File());
  testing::Insert(*table, {{"Name", "Dario"}});
  table->SaveTableFile(File(), savAutoBackup, false, "");
  // The second save keeps the first image, byte for byte, as the backup.
  EXPECT_EQ(ReadFile(folder_.File("Clienti.~d")), first);
  TArnoCursor loaded;
  ASSERT_TRUE(testing::LoadImage(loaded, ReadFile(File())).first);
  EXPECT_EQ(loaded.EntryCount(), 4);
  // The buffered save replaces the file through a temporary: nothing else is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 2);
}

TEST_F(ArnoTableWriterTest, SortOnIndexUsesTheUsableFieldsOnly) {
  auto table = People();
  // Note is a memo and is skipped, so only Age sorts: 7, 19, 41, both in memory and in the saved
  // file.
  table->SaveTableFile(File(), savSortOnIndex, false, "Note;Age");
  EXPECT_EQ(Column(*table, "Age"), "7;19;41;");
  TArnoCursor loaded;
  ASSERT_TRUE(testing::LoadImage(loaded, ReadFile(File())).first);
  EXPECT_EQ(Column(loaded, "Age"), "7;19;41;");
  // The lower-case "name" still finds the Name field.
  table->SaveTableFile(File(), savSortOnIndex, true, "name");
  EXPECT_EQ(Column(*table, "Name"), "Anna;Bruno;Carla;");
}

// A record of zero values only stores nothing but its length bytes; as the last record of
// the file it ends the image and must still read back as a record.
TEST_F(ArnoTableWriterTest, ALastRecordOfZeroValuesReadsBack) {
  auto table = testing::NewTable({{"Name", ftString, 40}, {"Age", ftInteger}, {"Note", ftMemo}});
  testing::Insert(*table, {{"Name", "Carla"}, {"Age", "41"}, {"Note", "zzz"}});
  // Only Age is set, and it is 0, so this record has no stored values and is the last in the
  // image.
  testing::Insert(*table, {{"Age", "0"}});
  table->SaveTableFile(File(), savSlowMode, false, "");
  TArnoCursor loaded;
  ASSERT_TRUE(testing::LoadImage(loaded, ReadFile(File())).first);
  ASSERT_EQ(loaded.EntryCount(), 2);
  EXPECT_EQ(Column(loaded, "Name"), "Carla;;");
  EXPECT_EQ(Column(loaded, "Age"), "41;0;");
  EXPECT_EQ(Column(loaded, "Note"), "zzz;;");
}

TEST_F(ArnoTableWriterTest, SlowModeWritesTheSameImage) {
  auto table = People();
  table->SaveTableFile(File(), savSlowMode, false, "");
  // savSlowMode must write exactly the image that testing::SaveImage produces.
  EXPECT_EQ(ReadFile(File()), testing::SaveImage(*table));
}

TEST_F(ArnoTableWriterTest, ProtectedTablesDifferAtEverySaveAndNeedThePassword) {
  auto table = People();
  table->SetPassword("Segreto");
  table->SaveTableFile(File(), 0, false, "");
  std::string first = ReadFile(File());
  table->SaveTableFile(File(), savSlowMode, false, "");
  std::string second = ReadFile(File());
  ASSERT_EQ(first.size(), second.size());
  // Byte 4 marks the image protected; byte 531 shows the plain mark 'S'.
  EXPECT_EQ(first[4], 'P');
  // Two saves with the same password and rows give the same size but different bytes after the
  // mark.
  EXPECT_NE(first.substr(5), second.substr(5));
  // The descriptor text stays plain; records are enciphered.
  EXPECT_NE(first.find("XXX.Name s40"), std::string::npos);
  EXPECT_EQ(first.find("Carla"), std::string::npos);

  for (const std::string& image : {first, second}) {
    TArnoCursor loaded;
    loaded.SetPassword("Segreto");
    auto [ok, message] = testing::LoadImage(loaded, image);
    ASSERT_TRUE(ok) << message;
    EXPECT_TRUE(loaded.IsProtected());
    EXPECT_EQ(Column(loaded, "Name"), "Carla;Bruno;Anna;");
  }
  TArnoCursor wrong;
  // Only the case differs, yet the password is refused, and the failed load leaves no field
  // descriptions.
  wrong.SetPassword("segreto");
  auto [ok, message] = testing::LoadImage(wrong, first);
  EXPECT_FALSE(ok);
  EXPECT_EQ(message, kMsgInvalidPassword);
  EXPECT_EQ(wrong.FieldDescCount(), 0);
}

TEST_F(ArnoTableWriterTest, PasswordBlockHoldsTheGuidAndItsCrc) {
  auto table = People();
  table->SetPassword("Segreto");
  std::string image = testing::SaveImage(*table);
  TPasswordBlock block;
  std::memcpy(block.data(), image.data() + 5, block.size());
  TSapphire cipher;
  cipher.SetCipherKey("Segreto");
  // The first 38 bytes of the block are deciphered with the same key to read the GUID text.
  cipher.DecryptBuffer(block.data(), 38);
  std::string guid(block.begin(), block.begin() + 38);
  EXPECT_EQ(guid.size(), 38u);
  EXPECT_EQ(guid.front(), '{');
  EXPECT_EQ(guid.back(), '}');
  EXPECT_EQ(guid.find_first_not_of("{}-0123456789ABCDEF"), std::string::npos) << guid;
  // The CRC over the whole block is 0, because the block carries the CRC of its own bytes.
  EXPECT_EQ(Crc16(block.data(), block.size()), 0);
  int32_t records = 0;
  std::memcpy(&records, image.data() + 45, 4);
  EXPECT_EQ(records, 3);

  // A checker (the session) may supply another password; the store then keeps it.
  TArnoCursor loaded;
  // The checker sets the password itself, and the loaded store keeps what it set.
  loaded.SetPasswordChecker([](TPasswordBlock& stored, std::string& password) {
    TSapphire session;
    password = "Segreto";
    return TryPassword(stored, password, session);
  });
  ASSERT_TRUE(testing::LoadImage(loaded, image).first);
  EXPECT_EQ(loaded.Password(), "Segreto");
  // With the password cleared, the next image is plain again, marked 'S'.
  loaded.SetPassword("");
  std::string plain = testing::SaveImage(loaded);
  EXPECT_EQ(plain[4], 'S');
  EXPECT_FALSE(loaded.IsProtected());
}

TEST_F(ArnoTableWriterTest, ACheckerThatRaisesLeavesTheStoreEmpty) {
  auto table = People();
  const std::string plain = testing::SaveImage(*table);
  table->SetPassword("Segreto");
  const std::string locked = testing::SaveImage(*table);
  TArnoCursor loaded;
  ASSERT_TRUE(testing::LoadImage(loaded, plain).first);
  // The checker raises instead of returning, so the exception passes through LoadImage.
  loaded.SetPasswordChecker(
      [](TPasswordBlock&, std::string&) -> bool { throw EInvalidOperation("no prompt"); });
  EXPECT_THROW(testing::LoadImage(loaded, locked), EInvalidOperation);
  // The earlier plain load is dropped too: no rows, no fields, no password and no protection.
  EXPECT_EQ(loaded.EntryCount(), 0);
  EXPECT_EQ(loaded.FieldDescCount(), 0);
  EXPECT_FALSE(loaded.IsProtected());
  EXPECT_EQ(loaded.Password(), "");
}

}  // namespace
}  // namespace vz

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataStreamFixture.h"
#include "MemDataFixture.h"
#include "TempFolder.h"
#include "memdata/MemData.h"
#include "memdata/MemPersistent.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

using test::AddField;
using test::DataStreamWriter;
using ::testing::ElementsAre;

// A snapshot of two cards, "uno" and "due".
std::string TwoCards() {
  DataStreamWriter writer(1.905);
  writer.Field("Nome", test::kStreamString, 12).Text("uno").Text("due");
  return writer.Stream();
}

// A dataset with one text field whose snapshot holds TwoCards().
struct Cards {
  TMemData data;
  TStringField* nome = AddField<TStringField>(data, "Nome", 12);

  explicit Cards(TMemPersistentOption option) {
    data.Persistent().SetOption(option);
    TMemoryStream bytes;
    bytes.WriteBytes(TwoCards());
    bytes.SetPosition(0);
    data.Persistent().ReadData(bytes);
  }

  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (data.First(); !data.Eof(); data.Next()) names.push_back(nome->AsString());
    return names;
  }

  // Reads the settings as a window would: Active noted while loading, applied by Loaded.
  void LoadSettings(bool active) {
    data.SetLoading(true);
    data.SetActive(active);
    data.Loaded();
  }
};

TEST(MemPersistentTest, ADatasetCarriesNoSnapshotAndLoadsOnOpenByDefault) {
  TMemData data;
  EXPECT_EQ(data.Persistent().Option(), poActive);
  EXPECT_EQ(data.Persistent().Data().Size(), 0);
  data.Open();
  EXPECT_TRUE(data.IsEmpty());
}

TEST(MemPersistentTest, OptionActiveLoadsAfterEveryOpen) {
  Cards cards(poActive);
  int afterOpen = 0;
  cards.data.AfterOpen = [&](TDataSet& dataSet) {
    ++afterOpen;
    EXPECT_EQ(dataSet.RecordCount(), 2);
  };
  cards.data.Open();
  EXPECT_THAT(cards.Names(), ElementsAre("uno", "due"));
  cards.data.Append();
  cards.nome->SetAsString("tre");
  cards.data.Post();
  cards.data.Close();
  cards.data.Open();
  EXPECT_THAT(cards.Names(), ElementsAre("uno", "due"));
  EXPECT_EQ(afterOpen, 2);
  EXPECT_EQ(cards.data.Persistent().Data().View(), TwoCards());
}

TEST(MemPersistentTest, OptionLoadLoadsOnceWhenTheSettingsOpenTheDataset) {
  Cards cards(poLoad);
  cards.LoadSettings(true);
  EXPECT_THAT(cards.Names(), ElementsAre("uno", "due"));
  cards.data.Close();
  cards.data.Open();
  EXPECT_TRUE(cards.data.IsEmpty());
  Cards closed(poLoad);
  closed.LoadSettings(false);
  EXPECT_FALSE(closed.data.Active());
}

TEST(MemPersistentTest, OptionNoneNeverLoads) {
  Cards cards(poNone);
  cards.LoadSettings(true);
  EXPECT_TRUE(cards.data.IsEmpty());
  cards.data.Close();
  cards.data.Open();
  EXPECT_TRUE(cards.data.IsEmpty());
}

TEST(MemPersistentTest, AssignCopiesOptionAndBytesAndAFileCanBeRead) {
  Cards source(poLoad);
  TMemData copy;
  AddField<TStringField>(copy, "Nome", 12);
  copy.SetPersistent(source.data.Persistent());
  EXPECT_EQ(copy.Persistent().Option(), poLoad);
  EXPECT_EQ(copy.Persistent().Data().View(), TwoCards());
  TempFolder folder;
  const std::string path = folder.Write("cards.dat", TwoCards());
  TMemData fromFile;
  AddField<TStringField>(fromFile, "Nome", 12);
  fromFile.Persistent().ReadDataFromFile(path);
  fromFile.Open();
  EXPECT_EQ(fromFile.RecordCount(), 2);
  EXPECT_THROW(fromFile.Persistent().ReadDataFromFile(folder.File("none.dat")), EFOpenError);
}

TEST(MemPersistentTest, ADamagedSnapshotRaisesFromOpenAndLeavesTheDatasetOpenAndEmpty) {
  TMemData data;
  AddField<TStringField>(data, "Nome", 12);
  TMemoryStream bytes;
  bytes.WriteBytes("Ver");
  bytes.SetPosition(0);
  data.Persistent().ReadData(bytes);
  EXPECT_THROW(data.Open(), EMemDataError);
  EXPECT_TRUE(data.Active());
  EXPECT_TRUE(data.IsEmpty());
  EXPECT_FALSE(data.Loading());
}

}  // namespace
}  // namespace vz

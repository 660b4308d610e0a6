#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "DataStreamFixture.h"
#include "ErrorOf.h"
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
using ::testing::ElementsAreArray;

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
    SetSnapshot(TwoCards());
  }

  void SetSnapshot(std::string_view snapshot) {
    TMemoryStream bytes;
    bytes.WriteBytes(snapshot);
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

struct CutCase {
  TMemPersistentOption option;
  // The open and close events a refused snapshot leaves behind, in order.
  std::vector<std::string> events;
};

// A snapshot cut inside its header or field table is refused, and the open that loads it fails
// with it: the dataset ends closed and opens again once its data is sound. An open that loads
// the snapshot before AfterOpen fails unseen; one that loads it after (poLoad, from the
// settings) was seen to open, so it is seen to close. A cut inside the records keeps the
// complete records before it.
TEST(MemPersistentTest, EveryCutOfTheSnapshotOpensWithItsCompleteRecordsOrLeavesTheDatasetClosed) {
  const std::string full = TwoCards();
  DataStreamWriter head(1.905);
  head.Field("Nome", test::kStreamString, 12);
  const std::size_t refusedBelow = head.Head().size();
  const CutCase kCases[] = {
      {poActive, {}},
      {poLoad, {"AfterOpen", "BeforeClose", "AfterClose"}},
  };
  for (const CutCase& c : kCases) {
    std::size_t loaded = 0;
    for (std::size_t n = 0; n < full.size(); ++n) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.option)) + " cut at " + std::to_string(n));
      Cards cards(c.option);
      cards.SetSnapshot(full.substr(0, n));
      std::vector<std::string> events;
      const auto note = [&](const char* name) {
        return [&events, name](TDataSet&) { events.push_back(name); };
      };
      cards.data.AfterOpen = note("AfterOpen");
      cards.data.BeforeClose = note("BeforeClose");
      cards.data.AfterClose = note("AfterClose");
      const auto open = [&] {
        if (c.option == poLoad) {
          cards.LoadSettings(true);
        } else {
          cards.data.Open();
        }
      };
      if (n == 0 || n >= refusedBelow) {
        open();
        ASSERT_TRUE(cards.data.Active());
        loaded = cards.Names().size();
        continue;
      }
      EXPECT_EQ(ErrorOf<EMemDataError>(open), "The data is incorrect");
      EXPECT_FALSE(cards.data.Active());
      EXPECT_EQ(cards.data.State(), dsInactive);
      EXPECT_FALSE(cards.data.Loading());
      EXPECT_FALSE(cards.data.ControlsDisabled());
      EXPECT_THAT(events, ElementsAreArray(c.events));
      cards.SetSnapshot(full);
      open();
      EXPECT_THAT(cards.Names(), ElementsAre("uno", "due"));
    }
    EXPECT_EQ(loaded, 1u) << "the last cut keeps the first card";
  }
}

}  // namespace
}  // namespace vz

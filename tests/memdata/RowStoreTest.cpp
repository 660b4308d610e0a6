// The row store on its own: cell layout, auto-increment numbering and the id index.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "db/NumericFields.h"
#include "db/StringFields.h"
#include "memdata/MemFields.h"
#include "memdata/RowIdList.h"

namespace vz {
namespace {

// Each cell takes its DataSize plus one has-value byte, and cells follow in the order AddColumn
// was called: the integer 4+1=5, the 12-character text 13+1=14, the 10-character wide text 22+1=23
// and the float 8+1=9. So the wide cell starts at 5+14=19, and a row is 51 bytes.
TEST(RowStoreTest, CellsFollowEachOtherWithAHasValueByte) {
  TIntegerField recId;
  recId.SetFieldName("recid");
  TStringField text;
  text.SetSize(12);
  TWideStringField wide;
  wide.SetSize(10);
  TFloatField number;
  TMemFields store;
  store.AddColumn(&recId);
  EXPECT_EQ(store.RowSize(), 5u);
  store.AddColumn(&text);
  store.AddColumn(&wide);
  store.AddColumn(&number);
  EXPECT_EQ(store.Columns(1)->DataSize(), 13u);
  EXPECT_EQ(store.Columns(2)->DataSize(), 22u);
  EXPECT_EQ(store.Columns(2)->CellOffset(), 5u + 14u);
  EXPECT_EQ(store.RowSize(), 5u + 14u + 23u + 9u);
  // The integer column named recid reports auto-increment although it is a plain TIntegerField.
  EXPECT_TRUE(store.Columns(0)->IsAutoInc());
  EXPECT_EQ(store.ColumnOf(&wide), store.Columns(2));
  // A null field maps to no column.
  EXPECT_EQ(store.ColumnOf(nullptr), nullptr);
}

TEST(RowStoreTest, TextCellsAreCutToSizeAndNullsReadAsAbsent) {
  TStringField text;
  text.SetSize(4);
  TMemFields store;
  store.AddColumn(&text);
  // The row starts filled with 0xAA, so neither the has-value byte nor the cell can read as absent
  // or empty by chance.
  std::vector<std::uint8_t> row(store.RowSize(), 0xAA);
  const char source[] = "abcdefgh";
  // Eight characters go into a 4-character cell, and only the first four are kept.
  store.WriteBufferCell(row.data(), source, &text);
  char read[5] = {};
  ASSERT_TRUE(store.ReadBufferCell(row.data(), read, &text));
  EXPECT_STREQ(read, "abcd");
  // A null source clears the cell's has-value byte, and ReadBufferCell then reports false.
  store.WriteBufferCell(row.data(), nullptr, &text);
  EXPECT_FALSE(store.ReadBufferCell(row.data(), read, &text));
}

// Traced through the calls below: no value gets 1. 5 is above the highest, so it stays. 2 is not
// above 5, so outside loading it becomes 6. While loading, 2 is kept as given. An absent value
// while loading still takes the next number, 7.
TEST(RowStoreTest, AutoIncrementKeepsHigherValuesAndLoadedOnes) {
  TAutoIncField counter;
  TMemFields store;
  TMemField* column = store.AddColumn(&counter);
  store.CreateRows();
  auto insert = [&](int value, bool loading) {
    std::vector<std::uint8_t> row(store.RowSize(), 0);
    // Zero leaves the cell absent, since the row starts as all zeros.
    if (value > 0) column->WriteCell(row.data(), &value);
    const std::size_t index = store.InsertRow(row.data(), 0, true, loading);
    return *column->AutoIncValue(store.Row(index));
  };
  EXPECT_EQ(insert(0, false), 1);
  EXPECT_EQ(insert(5, false), 5);
  EXPECT_EQ(insert(2, false), 6);
  EXPECT_EQ(insert(2, true), 2);
  EXPECT_EQ(insert(0, true), 7);
  EXPECT_EQ(column->HighestAutoInc(), 7);
  // Row ids count inserts on their own, so the fifth row has id 5 whatever its counter value.
  EXPECT_EQ(store.RowIdAt(4), 5u);
}

TEST(RowStoreTest, TakenRowsComeBackWithTheirNumbering) {
  TAutoIncField counter;
  TMemFields store;
  store.AddColumn(&counter);
  store.CreateRows();
  std::vector<std::uint8_t> row(store.RowSize(), 0);
  store.InsertRow(row.data(), 0, true, false);
  store.InsertRow(row.data(), 0, false, false);
  // TakeRows leaves the store empty with the counter back at 0. PutRows brings back the rows, the
  // highest counter and the last id.
  MemRows taken = store.TakeRows();
  EXPECT_EQ(store.RowCount(), 0u);
  EXPECT_EQ(store.Columns(0)->HighestAutoInc(), 0);
  store.PutRows(std::move(taken));
  EXPECT_EQ(store.RowCount(), 2u);
  // The second row, inserted with false where the first had true, stands at index 0 with id 2.
  EXPECT_EQ(store.FindRow(2), std::optional<std::size_t>(0));
  EXPECT_EQ(store.Columns(0)->HighestAutoInc(), 2);
  EXPECT_EQ(store.LastId(), 2u);
}

// The id index against a plain search, over a long run of random edits.
TEST(RowStoreTest, RowIdListFindsWhatALinearSearchFinds) {
  RowIdList list;
  std::vector<RowId> model;
  // A fixed seed makes any failure repeat, and the message names the step and the id.
  std::mt19937 random(1234);
  // Ids only grow, so every id in the list is unique.
  RowId next = 1;
  for (int step = 0; step < 4000; ++step) {
    // Of ten outcomes, 0-4 insert (0-2 at the end, 3-4 anywhere up to the end), 5-6 erase, 7
    // moves, and 8-9 only probe. An empty model always inserts.
    const unsigned op = random() % 10;
    if (op < 5 || model.empty()) {
      const std::size_t at = op < 3 ? model.size() : random() % (model.size() + 1);
      list.Insert(at, next);
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), next);
      ++next;
    } else if (op < 7) {
      const std::size_t at = random() % model.size();
      list.Erase(at);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (op < 8) {
      const std::size_t from = random() % model.size();
      const std::size_t to = random() % model.size();
      list.Move(from, to);
      const RowId moved = model[from];
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(from));
      // The move is taken as an erase followed by an insert at `to` in the shortened list, and
      // list.Move must give the same order.
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(to), moved);
    }
    // Probes range over 1..next, so erased ids and the never-used `next` test the misses as well
    // as the hits.
    const RowId probe = 1 + random() % next;
    const auto found = std::find(model.begin(), model.end(), probe);
    const std::optional<std::size_t> expected =
        found == model.end() ? std::nullopt : std::optional<std::size_t>(found - model.begin());
    ASSERT_EQ(list.Find(probe), expected) << "step " << step << " id " << probe;
  }
  // Beyond lookups, the final order must match the model entry for entry.
  EXPECT_EQ(list.Ids(), model);
}

}  // namespace
}  // namespace vz

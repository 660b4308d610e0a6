#include <gtest/gtest.h>

#include <cstring>

#include "ArnoDatasetFixture.h"
#include "db/Field.h"

namespace vz::testing {
namespace {

// A short text lives in its slot (Size() + 1 bytes), a long one on the heap.
std::vector<FieldSpec> Texts() {
  return {{"Corto", ftString, 10}, {"Lungo", ftString, 40}, {"N", ftInteger}};
}

// The text a field's native value holds, read the long way: the whole value through GetData,
// then up to its zero byte. Empty when the field has no value.
std::string NativeText(const TField& field) {
  std::string native(static_cast<size_t>(field.DataSize()), '\0');
  if (!field.GetData(native.data())) return {};
  native.resize(std::strlen(native.c_str()));
  return native;
}

// Checks a text field's AsString against its native value and the text expected.
void ExpectText(TArnoDataset& table, const std::string& name, const std::string& expected) {
  const TField& field = *table.FieldByName(name);
  EXPECT_EQ(field.AsString(), expected) << name;
  EXPECT_EQ(field.AsString(), NativeText(field)) << name;
}

std::string OldText(TArnoDataset& table, const std::string& name) {
  const Variant old = table.FieldByName(name)->OldValue();
  return old.IsNull() ? "" : old.ToAnsi();
}

struct SlotCase {
  const char* label;
  std::string shortSlot;  // the short text's slot bytes (at most 11)
  std::string longText;   // the long text's heap value
  std::string shortText;  // what the short text reads as
  std::string longRead;   // what the long text reads as
  bool shortNull;
};

const SlotCase kSlots[] = {
    {"empty", "", "", "", "", true},
    {"plain", "abc", "Via Roma", "abc", "Via Roma", false},
    {"full size", std::string(10, 'x'), std::string(40, 'y'), std::string(10, 'x'),
     std::string(40, 'y'), false},
    {"slot without terminator, text over its size", std::string(11, 'z'), std::string(50, 'w'),
     std::string(10, 'z'), std::string(40, 'w'), false},
    {"zero byte first, bytes after it", std::string("\0zz", 3), "", "", "", false},
};

TEST(ArnoDatasetFieldsTest, TextReadsMatchTheNativeValueInEveryState) {
  for (const SlotCase& c : kSlots) {
    SCOPED_TRACE(c.label);
    TMemoryTable table(Texts());
    table.Open();
    RecordBuffer record(*table.Store());
    std::memcpy(record.Data() + table.Store()->FindFieldDesc("Corto")->Offset, c.shortSlot.data(),
                c.shortSlot.size());
    SetStrSlotText(record.Data() + table.Store()->FindFieldDesc("Lungo")->Offset, c.longText);
    table.Store()->StoreRecord(record.Data(), kNoEntry);
    table.reloads = false;
    table.Refresh();
    auto expectStored = [&] {
      ExpectText(table, "Corto", c.shortText);
      ExpectText(table, "Lungo", c.longRead);
    };

    expectStored();  // browsing
    EXPECT_EQ(table.FieldByName("Corto")->IsNull(), c.shortNull);
    table.SetOnFilterRecord([&](TDataSet&, bool& accept) {
      expectStored();
      accept = true;
    });
    table.SetFiltered(true);
    table.Edit();
    expectStored();
    table.FieldByName("Corto")->SetAsString("nuovo");
    table.FieldByName("Lungo")->SetAsString("altro");
    EXPECT_EQ(OldText(table, "Corto"), c.shortText);
    EXPECT_EQ(OldText(table, "Lungo"), c.longRead);
    ExpectText(table, "Corto", "nuovo");
    ExpectText(table, "Lungo", "altro");
    table.Cancel();
    expectStored();
  }
}

// A text read inside OnValidate sees the value being written, not the record.
TEST(ArnoDatasetFieldsTest, TextReadInValidationSeesTheValueBeingWritten) {
  TMemoryTable table(Texts());
  table.Open();
  table.Append();
  std::vector<std::string> seen;
  for (const char* name : {"Corto", "Lungo"}) {
    table.FieldByName(name)->OnValidate = [&](TField& field) {
      seen.push_back(field.AsString() + "|" + NativeText(field));
    };
  }
  table.FieldByName("Corto")->SetAsString("0123456789abc");
  table.FieldByName("Lungo")->SetAsString("lungo");
  table.FieldByName("Lungo")->Clear();
  EXPECT_EQ(seen, (std::vector<std::string>{"0123456789|0123456789", "lungo|lungo", "|"}));
  ExpectText(table, "Corto", "0123456789");
  ExpectText(table, "Lungo", "");
}

}  // namespace
}  // namespace vz::testing

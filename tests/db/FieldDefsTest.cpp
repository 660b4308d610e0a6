/*
 * Tests field-definition lists. Type names must match the enumeration one to one, and lookups by
 * name ignore case. A miss gives -1 from IndexOf but an EDatabaseError from Find. Field numbers
 * count from 1, and each change fires OnChange once, a whole Assign included.
 */
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "db/FieldDefs.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

TEST(FieldDefsTest, NamesFollowTheEnumeration) {
  struct Case {
    TFieldType type;
    const char* name;
  };
  const Case kCases[] = {
      {ftUnknown, "Unknown"}, {ftString, "String"},   {ftSmallint, "Smallint"},
      {ftAutoInc, "AutoInc"}, {ftFmtMemo, "FmtMemo"}, {ftWideString, "WideString"},
      {ftGuid, "Guid"},       {ftFMTBcd, "FMTBcd"},   {static_cast<TFieldType>(200), "Unknown"}};
  for (const Case& c : kCases) EXPECT_EQ(FieldTypeName(c.type), c.name) << int(c.type);
  // A name table out of step with the enumeration would leave a member nameless or named twice.
  std::set<std::string_view> names;
  for (int t = ftString; t < kFieldTypeCount; ++t) {
    const std::string_view name = FieldTypeName(static_cast<TFieldType>(t));
    // Starting at ftString skips ftUnknown, whose name is also the one out-of-range values share,
    // as 200 shows.
    EXPECT_TRUE(!name.empty() && name != "Unknown" && names.insert(name).second) << t;
  }
}

TEST(FieldDefsTest, AddFindAndNumbering) {
  TFieldDefs defs;
  defs.Add("Nome", ftString, 40, true);
  defs.Add("Cap", ftInteger);
  ASSERT_EQ(defs.Count(), 2);
  EXPECT_EQ(defs.IndexOf("CAP"), 1);
  EXPECT_EQ(defs.IndexOf("Citta"), -1);
  TFieldDef* nome = defs.Find("nome");
  EXPECT_EQ(nome->Size(), 40);
  EXPECT_TRUE(nome->Required());
  EXPECT_EQ(defs[1]->FieldNo(), 2);
  // Items checks its bounds: index 2 in a list of two throws EListError.
  EXPECT_THROW(defs.Items(2), EListError);
  try {
    defs.Find("Citta");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Field 'Citta' not found");
  }
}

TEST(FieldDefsTest, ChangesNotifyAndClearTheUpdatedFlag) {
  TFieldDefs defs;
  int notices = 0;
  defs.OnChange = [&] { ++notices; };
  defs.Add("A", ftInteger);
  defs.SetUpdated(true);
  // Changing a size fires a notice and resets the Updated flag that was just set.
  defs[0]->SetSize(4);
  EXPECT_EQ(notices, 2);
  EXPECT_FALSE(defs.Updated());

  TFieldDefs source;
  source.Add("X", ftString, 10);
  source.Add("Y", ftDate);
  defs.Assign(source);
  EXPECT_EQ(notices, 3);  // one notice for the whole assignment
  ASSERT_EQ(defs.Count(), 2);
  EXPECT_EQ(defs[1]->DataType(), ftDate);
  defs.Clear();
  EXPECT_EQ(defs.Count(), 0);
  EXPECT_EQ(notices, 4);
}

}  // namespace
}  // namespace vz

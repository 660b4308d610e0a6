/*
 * Runs filter texts against a seven-row in-memory table and checks which rows stay, which errors
 * are raised and when they are raised. It also covers how a filter behaves with the Find calls,
 * Refresh, sorting and added rows, and which conditions it is parsed into. OpenRubrica builds a
 * fresh table for each use, so no case sees another's filter. Kept and Column report the surviving
 * rows as Codice values joined by commas.
 */
#include <gtest/gtest.h>

#include "ArnoDatasetFixture.h"
#include "db/Field.h"
#include "rtl/Exception.h"
#include "storage/ArnoFilter.h"

namespace vz::testing {
namespace {

// Cap and Comune are both five-character strings, so conditions can compare the two fields with
// each other.
std::vector<FieldSpec> Rubrica() {
  return {{"Codice", ftInteger}, {"Nome", ftString, 20}, {"Note", ftString, 60},
          {"Qty", ftInteger},    {"Prezzo", ftFloat},    {"Flag", ftBoolean},
          {"Data", ftDate},      {"Cap", ftString, 5},   {"Comune", ftString, 5}};
}

// "per\xF9" is "perù" in Windows-1252.
std::unique_ptr<TMemoryTable> OpenRubrica() {
  // Row 7 sets only Codice, so every other field is null there, and the null cases below rely on
  // that. Prices are written with a decimal comma.
  auto table =
      OpenWith(Rubrica(), {
                              {{"Codice", "1"},
                               {"Nome", "Rossi"},
                               {"Note", "via Roma"},
                               {"Qty", "10"},
                               {"Prezzo", "1,5"},
                               {"Flag", "True"},
                               {"Data", "01/02/2020"},
                               {"Cap", "00100"},
                               {"Comune", "00100"}},
                              {{"Codice", "2"},
                               {"Nome", "ROSSINI"},
                               {"Qty", "-5"},
                               {"Prezzo", "2"},
                               {"Flag", "False"},
                               {"Cap", "70100"},
                               {"Comune", "70122"}},
                              {{"Codice", "3"},
                               {"Nome", "Del Rossi"},
                               {"Note", "O'Brien & C."},
                               {"Qty", "0"},
                               {"Prezzo", "-1,25"},
                               {"Flag", "True"},
                               {"Data", "03/03/2021"}},
                              {{"Codice", "4"},
                               {"Nome", "O'Brien"},
                               {"Qty", "30"},
                               {"Prezzo", "0"},
                               {"Cap", "60100"},
                               {"Comune", "60100"}},
                              {{"Codice", "5"}, {"Nome", "Russi"}, {"Qty", "31"}, {"Prezzo", "10"}},
                              {{"Codice", "6"}, {"Nome", "per\xF9"}, {"Qty", "5"}},
                              {{"Codice", "7"}},
                          });
  // Errors raised when the filter is applied begin with this name, and conditions may use it as a
  // table prefix.
  table->SetName("Rubrica");
  return table;
}

// The Codice values of the rows `filter` keeps.
std::string Kept(const std::string& filter, bool caseInsensitive = false) {
  auto table = OpenRubrica();
  if (caseInsensitive) table->SetFilterOptions({foCaseInsensitive});
  table->SetFilter(filter);
  table->SetFiltered(true);
  return Column(*table, "Codice");
}

// A mask of `count` runs, each followed by a letter.
std::string Runs(int count) {
  // Each run adds two characters, so Runs(31) is 62 characters long.
  std::string mask;
  for (int i = 0; i < count; ++i) mask += "%a";
  return mask;
}

TEST(ArnoFilterTest, FiltersKeepTheRowsTheyDescribe) {
  struct Case {
    const char* filter;
    const char* codes;
    bool caseInsensitive = false;
  };
  // LIKE ignores case, with % and * for any run and _ and ? for one character, while = respects
  // case unless foCaseInsensitive is set. Numbers use a decimal comma and allow a blank after the
  // minus. A null Qty passes Qty > -5, and Flag = NULL keeps the same rows as Flag = FALSE. A
  // quoted field name is read as that field, so Comune = 'Cap' acts as Cap = Comune. A trailing
  // AND, a missing value or extra text after the conditions is ignored.
  const Case kCases[] = {
      {"Nome = 'Rossi'", "1"},
      {"Nome = 'rossi'", ""},
      {"Nome = 'rossi'", "1", true},
      {"nome like 'ros%'", "1,2"},
      {"Nome LIKE 'R_ssi'", "1,5"},
      {"Nome LIKE 'r?ssi'", "1,5"},
      {"Nome LIKE '*rossi*'", "1,2,3"},
      {"Nome LIKE '%ossi'", "1,3"},
      {"Nome LIKE '%'", "1,2,3,4,5,6,7"},
      {"Nome LIKE '*?'", "1,2,3,4,5,6,7"},
      {"Nome LIKE '_'", ""},
      {"Nome LIKE 'PER\xD9'", "6"},
      {"Nome = 'O''Brien'", "4"},
      {"Nome LIKE 'o''%'", "4"},
      {"Note = \"O'Brien & C.\"", "3"},
      {"Qty > -5", "1,3,4,5,6,7"},
      {"Qty > - 5", "1,3,4,5,6,7"},
      {"Qty = -5", "2"},
      {"Qty >= 10 AND Qty <= 30", "1,4"},
      {"Qty > 0 AND Nome LIKE 'R%' AND Flag = TRUE", "1"},
      {"Prezzo = 1,5", "1"},
      {"Prezzo > 1,5", "2,5"},
      {"Prezzo = -1,25", "3"},
      {"Flag = TRUE", "1,3"},
      {"Flag = FALSE", "2,4,5,6,7"},
      {"Flag = NULL", "2,4,5,6,7"},
      {"Data = NULL", "2,4,5,6,7"},
      {"Data <> NULL", "1,3"},
      {"Data > '01/01/2021'", "3"},
      {"Nome <> NULL", "1,2,3,4,5,6"},
      {"Nome > 'R' AND Nome < 'S'", "1,2,5"},
      {"Qty = TRUE", "3,7"},
      {"Nome = TRUE", "7"},
      {"Codice *= 5", "1,2,3,4,5,6,7"},
      {"Cap = Comune", "1,3,4,5,6,7"},
      {"Comune = 'Cap'", "1,3,4,5,6,7"},
      {"Cap = Nome", "7"},
      {"'Cap' <> Comune", "2"},
      {"Rubrica.Qty = Rubrica.Codice", ""},
      {"Rubrica.Qty = 5", "6"},
      {"Nome = 'Rossi' AND", "1"},
      {"Nome =", "1,2,3,4,5,6,7"},
      {"  Qty = 5 GROUP BY Nome", "6"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Kept(c.filter, c.caseInsensitive), c.codes) << c.filter;
  }
}

TEST(ArnoFilterTest, ErrorTexts) {
  struct Case {
    std::string filter;
    bool whenSet;  // raised by setting the text, else by applying it
    std::string message;
  };
  const std::string kComparison = "Error in comparison expression";
  // Cases with whenSet true are refused by SetFilter itself, with no table name in the message.
  // The others pass SetFilter and fail only when SetFiltered(true) applies them, with the table
  // name in front. OR, NOT, parentheses, a leading plus and a decimal point are all refused.
  const Case kCases[] = {
      {"Nome = 'Rossi' OR Qty > 30", true, kComparison},
      {"NOT Nome = 'Rossi'", true, kComparison},
      {"(Qty = 5)", true, kComparison},
      {"Qty > +5", true, kComparison},
      {"Prezzo = 1.5", true, kComparison},
      {"Nome = 5 5", true, kComparison},
      {"Nome = 'A' AND OR", true, kComparison},
      {"Qty = -", true, kComparison},
      {"Nome = 'Rossi", true, "Unmatched quote"},
      {"(Qty = 5", true, "Unmatched parentheses"},
      {"Qty = 5)", true, "Unmatched parentheses"},
      {"Pre$zo = 1", true, "Parameter Pre$zo is not valid identifier"},
      {"Nome = \xE8", true, "Invalid symbol in parameter/identificator/reserved word"},
      {"Qty = COUNT(*)", true, "Symbol * is not supported in aggregate function argument"},
      {"Nome LIKE('R%')", true, "Unsupported function LIKE in query"},
      {"Missing = 1", false, "Rubrica: Field Missing is not found"},
      {"Qty = Missing", false, "Rubrica: Field Missing is not found"},
      {"Cap = Qty", false, "Rubrica: Types of compared fields are not equal"},
      {"Qty = 10-5", false, "Rubrica: " + kComparison},
      {"Qty LIKE 5", false, "Rubrica: " + kComparison},
      {"Nome LIKE NULL", false, "Rubrica: " + kComparison},
      {"Nome LIKE TRUE", false, "Rubrica: " + kComparison},
      {"Nome LIKE Note", false, "Rubrica: " + kComparison},
      {"Nome LIKE '" + Runs(31) + "'", false, "'" + Runs(31) + "' is an invalid mask at (62)"},
  };
  for (const Case& c : kCases) {
    auto table = OpenRubrica();
    // ErrorOf gives an empty string when nothing is thrown, so a text that fails only later must
    // first set without error.
    EXPECT_EQ(ErrorOf([&] { table->SetFilter(c.filter); }), c.whenSet ? c.message : "") << c.filter;
    if (c.whenSet) continue;
    // A failed apply leaves filtering off and all seven rows visible.
    EXPECT_EQ(ErrorOf([&] { table->SetFiltered(true); }), c.message) << c.filter;
    EXPECT_FALSE(table->Filtered()) << c.filter;
    EXPECT_EQ(table->RecordCount(), 7) << c.filter;
  }
}

// A text refused by SetFilter changes neither Filter() nor the rows already kept by the previous
// text.
TEST(ArnoFilterTest, ARefusedTextLeavesThePreviousFilter) {
  auto table = OpenRubrica();
  table->SetFilter("Qty > 10");
  table->SetFiltered(true);
  EXPECT_THROW(table->SetFilter("Qty > 10 OR Qty < 0"), EDatabaseError);
  EXPECT_EQ(table->Filter(), "Qty > 10");
  EXPECT_EQ(Column(*table, "Codice"), "4,5");
}

// The Find calls follow the filter text even while Filtered is false and RecordCount still counts
// all seven rows. FindNext returns false past the last match.
TEST(ArnoFilterTest, FindUsesTheFilterWhileAllRecordsShow) {
  auto table = OpenRubrica();
  table->SetFilter("Nome LIKE 'r%'");
  EXPECT_TRUE(table->FindFirst());
  EXPECT_EQ(table->FieldByName("Codice")->AsInteger(), 1);
  EXPECT_TRUE(table->FindNext());
  EXPECT_EQ(table->FieldByName("Codice")->AsInteger(), 2);
  EXPECT_TRUE(table->FindLast());
  EXPECT_EQ(table->FieldByName("Codice")->AsInteger(), 5);
  EXPECT_FALSE(table->FindNext());
  EXPECT_TRUE(table->FindPrior());
  EXPECT_EQ(table->FieldByName("Codice")->AsInteger(), 2);
  EXPECT_EQ(table->RecordCount(), 7);
  table->SetFiltered(true);
  EXPECT_EQ(table->RecordCount(), 3);
  EXPECT_TRUE(table->FindFirst());
  table->Last();
  EXPECT_FALSE(table->FindNext());
}

// Sorting by Nome orders by byte value, so O'Brien comes first and the lower-case perù comes last.
// Rows 2, 3 and 7 stay out because their Qty is below 5 or null.
TEST(ArnoFilterTest, TheFilterSurvivesRefreshSortAndEdits) {
  auto table = OpenRubrica();
  table->SetFilter("Qty >= 5");
  table->SetFiltered(true);
  table->SetIndexFieldNames("Nome");
  EXPECT_EQ(Column(*table, "Nome"), "O'Brien,Rossi,Russi,per\xF9");
  table->Refresh();
  EXPECT_EQ(Column(*table, "Codice"), "4,1,5,6");
  table->SetIndexFieldNames("Qty");
  EXPECT_EQ(Column(*table, "Codice"), "6,1,4,5");
  // Row 8 passes Qty >= 5 and row 9 does not; after Refresh, row 8 sorts between rows 6 and 1 by
  // Qty.
  AddRow(*table, {{"Codice", "8"}, {"Qty", "7"}});
  AddRow(*table, {{"Codice", "9"}, {"Qty", "2"}});
  table->Refresh();
  EXPECT_EQ(Column(*table, "Codice"), "6,8,1,4,5");
}

// Parse splits the text at each AND into one condition per comparison. It keeps a table prefix on
// either side, a signed number as its original text, and the literal FALSE as its own value kind.
TEST(ArnoFilterTest, ConditionsKeepTheirParts) {
  const std::unique_ptr<ArnoFilter> filter =
      ArnoFilter::Parse("R.Nome LIKE 'a%' AND Qty > -2,5 AND Cap = S.Comune AND Flag <> FALSE");
  const std::vector<TArnoCField>& c = filter->Conditions();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].TablePrefix, "R");
  EXPECT_EQ(c[0].Operator, coLike);
  EXPECT_EQ(c[0].ValueKind, tkString);
  EXPECT_EQ(c[1].ValueText, "-2,5");
  EXPECT_EQ(c[1].ValueKind, tkNumber);
  EXPECT_EQ(c[2].ValuePrefix, "S");
  EXPECT_EQ(c[2].ValueText, "Comune");
  EXPECT_EQ(c[3].Operator, coNotEqual);
  EXPECT_EQ(c[3].ValueKind, tkFalse);
}

}  // namespace
}  // namespace vz::testing

// The built-in functions, called through whole expressions. References 'N' (Null), 'E' (Empty),
// 'P' (a padded text) and 'I' (the whole number 7) come from the test source row; any other
// name is its own text.
#include <gtest/gtest.h>

#include "ExpFixture.h"
#include "rtl/Clock.h"

namespace vz::test {
namespace {

// SUBSTR takes a one-based start and a length, so start 2 and length 3 on abcdef give bcd. A start
// past the end or a negative length gives empty text, and a missing length fails at argument index
// 2. REPLACESTR's fourth flag ignores case and its fifth replaces every match: with True,False
// only the first match, X, becomes y.
TEST(ExpFunctionsTest, TextFunctions) {
  // CHR keeps one byte of its code, so 321 - 256 = 65 gives A, and ORD of Empty is 0. UPPER and
  // LOWER change only ASCII letters. A comma is the decimal point both ways: STRTOFLOAT('3,5') is
  // 3.5 and FLOATTOSTR(2.5) is 2,5.
  const Case kCases[] = {
      {"SUBSTR(abcdef,2,3)", "Text:bcd"},
      {"substring(abcdef,5,10)", "Text:ef"},
      {"SUBSTR(abcdef,6,1)", "Text:f"},  // from the last character
      {"SUBSTR(abcdef,6,9)", "Text:f"},
      {"SUBSTR(abcdef,7,1)", "Text:"},
      {"SUBSTR(abcdef,10,2)", "Text:"},
      {"SUBSTR(abcdef,0,2)", "Text:ab"},
      {"SUBSTR(abcdef,2,0-1)", "Text:"},
      {"SUBSTR(abcdef,2)", "error: List index out of bounds (2)"},
      {"REPLACESTR(aXbx,x,y,True,True)", "Text:ayby"},
      {"REPLACESTR(aXbx,x,y,True,False)", "Text:aybx"},
      {"REPLACESTR(aXbx,x,y,False,True)", "Text:aXby"},
      {"REPLACESTR(abc,'N',y,True,True)", "Text:abc"},
      {"CHR(65)", "Text:A"},
      {"CHR(321)", "Text:A"},
      {"CHR(128)", "Text:\x80"},
      {"ORD('\x80')", "Int:128"},
      {"ORD(Zed)", "Int:90"},
      {"ORD('E')", "Int:0"},
      {"UPPER('citt\xE0')", "Text:CITT\xE0"},
      {"LOWER('AbC\xC0')", "Text:abc\xC0"},
      {"UPPER('N')", "error: Could not convert variant of type (Null) into type (String)"},
      {"UPPER('E')", "Text:"},
      {"TRIM('P')", "Text:pad"},
      {"TRIMLEFT('P')", "Text:pad  "},
      {"TRIMRIGHT('P')", "Text:  pad"},
      {"POS(cd,abcdef)", "Int:3"},
      {"POS(x,abcdef)", "Int:0"},
      {"POS(CD,abcdef)", "Int:0"},
      {"POS('N',abc)", "Int:0"},
      {"STRTOFLOAT('3,5')", "Double:3.5"},
      {"STRTOFLOAT(abc)", "error: 'abc' is not a valid floating point value"},
      {"STRTOINT(42)", "Int:42"},
      {"STRTOINT(x)", "error: 'x' is not a valid integer value"},
      {"STRTODATE('05/03/2004')", "Date:2004-03-05 00:00:00"},
      {"STRTODATE('31/02/2004')", "error: '31/02/2004' is not a valid date"},
      {"LENGTH(abc)", "Int:3"},
      {"LENGTH('E')", "Int:0"},
      {"INTTOSTR(42)", "Text:42"},
      {"INTTOSTR(2.5)", "Text:2"},
      {"INTTOSTR(3000000000)", "error: Integer overflow"},
      {"FLOATTOSTR(2.5)", "Text:2,5"},
      {"FLOATTOSTR('I')", "Text:7"},
  };
  ExpectCases(kCases);
}

// DIV truncates toward zero and MOD takes the dividend's sign, so DIV(0-7,2) is -3 and MOD(0-7,2)
// is -1. The lowest 32-bit integer divided by -1 overflows, though its remainder is 0. ROUND sends
// halves to the even neighbour: 2.5 gives 2 but 3.5 gives 4.
TEST(ExpFunctionsTest, NumberFunctions) {
  const Case kCases[] = {
      {"FRAC(0-2.75)", "Double:-0.75"},
      {"INT(0-2.7)", "Double:-2"},
      {"ROUND(2.5)", "Int:2"},
      {"ROUND(3.5)", "Int:4"},
      {"ROUND(0-2.5)", "Int:-2"},
      {"ROUND(3000000000)", "error: Integer overflow"},
      {"DIV(7,2)", "Int:3"},
      {"DIV(0-7,2)", "Int:-3"},
      {"MOD(0-7,2)", "Int:-1"},
      {"DIV(1,0)", "error: Division by zero"},
      {"MOD(1,0)", "error: Division by zero"},
      {"DIV(-2147483648,-1)", "error: Integer overflow"},
      {"MOD(-2147483648,-1)", "Int:0"},
      {"ABS(0-3)", "Double:3"},
      {"POWER(2,10)", "Double:1024"},
      {"POWER(0,0)", "Double:1"},
      {"POWER(2,0-2)", "Double:0.25"},
      {"POWER(4,0.5)", "Double:2"},
      {"POWER(0,0-1)", "error: Division by zero"},
      {"POWER(0-8,0.5)", "error: Invalid floating point operation"},
      {"POWER(10,400)", "error: Floating point overflow"},
      {"EXP(0)", "Double:1"},
      {"LN(1)", "Double:0"},
      {"LN(0)", "error: Floating point division by zero"},
      {"LN(0-1)", "error: Invalid floating point operation"},
      {"LOG(1000)", "Double:3"},
      {"SQR(3)", "Double:9"},
      {"SQRT(16)", "Double:4"},
      {"SQRT(0-1)", "error: Invalid floating point operation"},
  };
  ExpectCases(kCases);
}

// MAX and MIN skip Null, but SUM becomes Null as soon as one argument is Null; with no arguments
// each of them gives Int 0. Two integers keep SUM integral, so 7 + 7 is Int 14. IIF evaluates only
// the chosen branch, so the other branch's 1/0 raises nothing, and COUNT(1/0,2) still counts 2.
TEST(ExpFunctionsTest, ListAndConditionalFunctions) {
  const Case kCases[] = {
      {"MAX(-5,-3)", "Double:-3"},
      {"MAX(2,7)", "Double:7"},
      {"MIN(3,5)", "Double:3"},
      {"MIN(-5,-3)", "Double:-5"},
      {"MAX('N',3)", "Double:3"},
      {"MIN('N',3)", "Double:3"},
      {"MAX(b,abc)", "Text:b"},
      {"MAX", "Int:0"},
      {"MIN", "Int:0"},
      {"SUM(1,2,3)", "Double:6"},
      {"SUM(1,'N',3)", "Null"},
      {"SUM('I','I')", "Int:14"},
      {"SUM", "Int:0"},
      {"AVG(1,2)", "Double:1.5"},
      {"AVG", "Int:0"},
      {"COUNT(1,2,3)", "Int:3"},
      {"COUNT(1/0,2)", "Int:2"},
      {"IIF(1=1,5,1/0)", "Double:5"},
      {"IIF(1=2,1/0,6)", "Double:6"},
      {"IIF('N',1,2)", "error: Could not convert variant of type (Null) into type (Boolean)"},
      {"ISNULL('N')", "Bool:True"},
      {"ISNULL('E')", "Bool:True"},
      {"ISNULL(0)", "Bool:False"},
  };
  ExpectCases(kCases);
}

TEST(ExpFunctionsTest, DateFunctions) {
  ScopedClock clock(EncodeDate(2026, 12, 12) + EncodeTime(14, 30, 0, 0));
  const Case kCases[] = {
      {"DATETOSTR(38051)", "Text:05/03/2004"},
      {"GETDATE", "Date:2026-12-12 14:30:00"},
      {"DATEPART(38051.75)", "Double:38051"},
      {"TIMEPART(38051.75)", "Double:0.75"},
      {"YEAR(38051.75)", "Int:2004"},
      {"MONTH(38051.75)", "Int:3"},
      {"DAY(38051.75)", "Int:5"},
      {"HOUR(38051.510416666667)", "Int:12"},
      {"MINUTE(38051.510416666667)", "Int:15"},
      {"SECOND(38051.510416666667)", "Int:0"},
      {"YEAR(GETDATE)", "Int:2026"},
      {"DATETIMEFROMSTRING('5/3/2004','DD/MM/YYYY','-',':')", "Date:2004-03-05 00:00:00"},
      {"DATETIMEFROMSTRING('05-MAR-04','DD-MMM-YY','-',':')", "Date:2004-03-05 00:00:00"},
      {"DATETIMEFROMSTRING('10:30 PM','HH:NN',0,0)", "Date:1899-12-30 22:30:00"},
      {"DATETIMEFROMSTRING('31/02/2004','DD/MM/YYYY','-',':')",
       "error: Invalid argument to date encode"},
      {"DATETIMEFROMSTRING('5/3/2004','DD/MM/YYYY')", "error: List index out of bounds (2)"},
  };
  ExpectCases(kCases);
}

TEST(ExpFunctionsTest, RandomComesFromTheEnvironment) {
  ExpEnvironment environment;
  environment.Random = [] { return 0.25; };
  EXPECT_EQ(Eval("RANDOM", environment), "Double:0.25");
  EXPECT_EQ(Eval("RANDOM(10)", environment), "Int:2");
  EXPECT_EQ(Eval("RANDOM(0)", environment), "Int:0");
  environment.Random = [] { return 0.9999999999999999; };
  EXPECT_EQ(Eval("RANDOM(3)", environment), "Int:2");
}

// Case does not matter either, and the argument C resolves through the row to F, one character
// long.
TEST(ExpFunctionsTest, BuiltInNamesWinOverReferencesQuotedOrNot) {
  // 'C' is a reference in the test row, but LENGTH is a function whatever its quoting.
  EXPECT_EQ(Eval("'LENGTH'(C)"), "Int:1");
  EXPECT_EQ(Eval("[length](abcd)"), "Int:4");
}

}  // namespace
}  // namespace vz::test

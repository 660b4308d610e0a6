// The expression language: tokens, binding order, value rules, names and the error texts.
#include <gtest/gtest.h>

#include "ExpFixture.h"
#include "import/ExpParser.h"

namespace vz::test {
namespace {

// ^ groups from the right, so 2^3^2 = 2^9 = 512, and unary minus binds tighter than it, so -2^2 is
// 4. NOT binds tighter than OR, so NOT (1)=(1) OR (1)=(1) is True. On whole numbers AND, OR and
// NOT work bit by bit: 12 AND 10 is 8, 12 OR 3 is 15, and NOT 0 is -1.
TEST(ExpParserTest, BindingOrderAndGrouping) {
  // Adjacent operator characters form one token, so 1 - -2 and 3! *2 need their spaces; without
  // them the tree fails to calculate.
  const Case kCases[] = {
      {"1+2*3", "Double:7"},
      {"10-4-3", "Double:3"},
      {"8/4/2", "Double:1"},
      {"2^3^2", "Double:512"},
      {"2*3^2", "Double:18"},
      {"(1+2)*3", "Double:9"},
      {"-5", "Double:-5"},
      {"0-5", "Double:-5"},
      {"1 - -2", "Double:3"},
      {"- - 2", "Double:2"},
      {"-2^2", "Double:4"},
      {"2^ -1", "Double:0.5"},
      {"2* -3", "Double:-6"},
      {"(5)", "Double:5"},
      {"((5))", "Double:5"},
      {"5!", "Int:120"},
      {"0!", "Int:1"},
      {"3! *2", "Double:12"},
      {"5! - 1", "Double:119"},
      {"'A'=1+1", "Bool:True"},
      {"1+1='A'", "Bool:True"},
      {"(1)<(2) AND (3)<(4)", "Bool:True"},
      {"(1)<(2) AND (4)<(3)", "Bool:False"},
      {"(1)=(2) OR (3)=(3) AND (1)=(2)", "Bool:False"},
      {"NOT (1=2)", "Bool:True"},
      {"NOT (1)=(2)", "Bool:True"},
      {"NOT (1)=(1) OR (1)=(1)", "Bool:True"},
      {"(12) AND (10)", "Int:8"},
      {"(12) OR (3)", "Int:15"},
      {"NOT (0)", "Int:-1"},
      {"1<>2", "Bool:True"},
      {"1!=2", "Bool:True"},
      {"2<=2", "Bool:True"},
      {"3>=4", "Bool:False"},
  };
  ExpectCases(kCases);
}

// Null spreads through arithmetic and sorts below everything, equal only to Null, while Empty acts
// as 0 beside a number and as empty text beside text. Text compares by character code, so 'B' (66)
// comes before 'a' (97). Integers add to an integer, but division gives a Double: 7/2 is 3.5.
TEST(ExpParserTest, NullEmptyAndMixedKinds) {
  const Case kCases[] = {
      {"", "Null"},
      {"()", "Null"},
      {"'N'+1", "Null"},
      {"1*'N'", "Null"},
      {"'E'+1", "Double:1"},
      {"'E'+'E'", "Empty"},
      {"'E'+abc", "Text:abc"},
      {"'N'='N'", "Bool:True"},
      {"'N'=1", "Bool:False"},
      {"'N'<>1", "Bool:True"},
      {"'N'<1", "Bool:True"},
      {"1<'N'", "Bool:False"},
      {"'N'<='N'", "Bool:True"},
      {"abc+def", "Text:abcdef"},
      {"'2'+3", "Double:5"},
      {"'2,5'*2", "Double:5"},
      {"'I'+'I'", "Int:14"},
      {"'I'+'A'", "Double:9"},
      {"'I'/2", "Double:3.5"},
      {"abc<abd", "Bool:True"},
      {"'B'<'a'", "Bool:True"},
      {"abc=ABC", "Bool:False"},
      {"'W'+x", "Wide:\u20ACxx"},
      {"(True) AND (1=1)", "Bool:True"},
      {"'x'*2", "error: 'x' is not a valid floating point value"},
      {"1/0", "error: Division by zero"},
      {"1.2.3", "error: '1.2.3' is not a valid floating point value"},
  };
  ExpectCases(kCases);
}

// Unquoted words are joined with their spaces removed, so Codice Cliente finds CodiceCliente and x
// and y becomes xandy; a stray quote or bracket is dropped. A function name with no call reads as
// text, and PI is a built-in value that wins over the row's PI. A quoted function name is still
// called, here failing on its missing argument 0.
TEST(ExpParserTest, NamesQuotingAndBareWords) {
  const Case kCases[] = {
      {"'C'", "Text:F"},
      {"[C]", "Text:F"},
      {"\"C\"", "Text:F"},
      {"C", "Text:F"},
      {"'[C'", "Text:F"},
      {"C]", "Text:F"},
      {"'Codice Cliente'", "Text:K1"},
      {"Codice Cliente", "Text:K2"},
      {"x and y", "Text:xandy"},
      {"abc", "Text:abc"},
      {"'a]bc", "Text:abc"},
      {"'AND'", "Text:AND"},
      {"NOT", "Text:NOT"},
      {"x1", "Text:x1"},
      {"YEAR", "Text:YEAR"},
      {"PI", "Double:3.14"},
      {"'upper'", "error: List index out of bounds (0)"},
  };
  ExpectCases(kCases);
}

// Unbalanced brackets fail while compiling, and misplaced operators fail only when the tree is
// calculated. GETDATE takes no parentheses at all.
TEST(ExpParserTest, CompileAndCalculateErrors) {
  const Case kCases[] = {
      {"(1)NOT(2)", "error: Calculate error: syntax tree fault."},
      {"(1+2", "error: Compile error: syntax fault."},
      {"1+2)", "error: Compile error: parenthesis mismatch."},
      {"1 2", "error: Compile error: syntax fault."},
      {"+", "error: Calculate error: syntax tree fault."},
      {"(+)", "error: Calculate error: syntax tree fault."},
      {"2*-3", "error: Calculate error: syntax tree fault."},
      {"1<-2", "error: Calculate error: syntax tree fault."},
      {"5!3", "error: Calculate error: syntax tree fault."},
      {"3!*2", "error: Calculate error: syntax tree fault."},
      {"F(a),(b)", "error: Function parse error."},
      {"SUM(1,2", "error: Compile error: syntax fault."},
      {"GETDATE()", "error: Compile error: syntax fault."},
      {"21!", "error: Integer overflow"},
      {"(0-1)!", "error: Factorial of a negative number"},
  };
  ExpectCases(kCases);
}

TEST(ExpParserTest, NulCharacterIsReportedWithItsPosition) {
  // The length of 5 keeps the NUL in the string. Outside quotes it is refused at its one-based
  // position; inside quotes it stays in the text.
  EXPECT_EQ(Eval(std::string("1+\0+2", 5)),
            "error: Parse error: illegal character \"#0\" at position 3.");
  EXPECT_EQ(Eval(std::string("'a\0b'", 5)), "Text:" + std::string("a\0b", 3));
}

// Five thousand levels of brackets, calls or negations are each refused with the same message,
// while fifty levels evaluate.
TEST(ExpParserTest, DeepExpressionsFailCleanly) {
  const int kDeep = 5000;
  const std::string nested = std::string(kDeep, '(') + "1" + std::string(kDeep, ')');
  std::string calls;
  for (int i = 0; i < kDeep; ++i) calls += "ABS(";
  calls += "1" + std::string(kDeep, ')');
  std::string negations;
  for (int i = 0; i < kDeep; ++i) negations += "-(";
  negations += "1" + std::string(kDeep, ')');
  for (const std::string& expression : {nested, calls, negations})
    EXPECT_EQ(Eval(expression), "error: Compile error: expression nested too deeply.");
  EXPECT_EQ(Eval(std::string(50, '(') + "1" + std::string(50, ')')), "Double:1");
}

// Nested calls over hundreds of kilobytes is refused as soon as the nesting is seen, and a tree at
// the limit over a long text views the text's tokens instead of copying them at every level.
TEST(ExpParserTest, LongDeepExpressionsCostTheirLengthNotLengthTimesDepth) {
  const int kCalls = 100000;
  std::string calls;
  for (int i = 0; i < kCalls; ++i) calls += "ABS(";
  calls += "1" + std::string(kCalls, ')');
  EXPECT_EQ(Eval(calls), "error: Compile error: expression nested too deeply.");

  // A tree 150 calls deep around 4001 ones added together still evaluates to their sum.
  const int kLevels = 150;
  std::string deep;
  for (int i = 0; i < kLevels; ++i) deep += "ABS(";
  for (int i = 0; i < 4000; ++i) deep += "1+";
  deep += "1" + std::string(kLevels, ')');
  EXPECT_EQ(Eval(deep), "Double:4001");
}

// Only nesting counts towards the limit: a flat chain of any length is one level, and still
// groups from the left.
TEST(ExpParserTest, LongFlatChainsAreNotNesting) {
  struct Case {
    const char* first;
    const char* repeated;
    int count;
    const char* result;
  };
  // Each +2*3-4 adds 6 - 4 = 2, so 250 of them give 1 + 500 = 501. Repeating *2/2 300 times leaves
  // 1, and 10000 - 300 is 9700.
  const Case kCases[] = {
      {"1", "+1", 249, "Double:250"},      {"1", "+1", 5000, "Double:5001"},
      {"10000", "-1", 300, "Double:9700"}, {"1", "*2/2", 300, "Double:1"},
      {"1", "+2*3-4", 250, "Double:501"},
  };
  for (const Case& c : kCases) {
    std::string chain = c.first;
    for (int i = 0; i < c.count; ++i) chain += c.repeated;
    EXPECT_EQ(Eval(chain), c.result) << c.first << c.repeated << " x" << c.count;
  }
  EXPECT_EQ(Eval("10-4-3"), "Double:3");
  EXPECT_EQ(Eval("2^3^2"), "Double:512");
}

// A number stops at a letter, but a word keeps its digits. A quoted part keeps its spaces, while
// bare text after it joins without them, and a comma inside brackets belongs to the name. AND is
// an operator only in capitals with an operand after it, and surrounding blanks are dropped.
TEST(ExpParserTest, TokensAndKinds) {
  using K = ExpTokenKind;
  struct TokenCase {
    const char* text;
    std::vector<std::pair<std::string, K>> tokens;
  };
  const TokenCase kCases[] = {
      {"a<=b", {{"a", K::Word}, {"<=", K::Operator}, {"b", K::Word}}},
      {"x2+3x", {{"x2", K::Word}, {"+", K::Operator}, {"3", K::Number}, {"x", K::Word}}},
      {"(a) AND (b)",
       {{"(", K::Bracket},
        {"a", K::Word},
        {")", K::Bracket},
        {"AND", K::Operator},
        {"(", K::Bracket},
        {"b", K::Word},
        {")", K::Bracket}}},
      {"(a) and (b)",
       {{"(", K::Bracket},
        {"a", K::Word},
        {")", K::Bracket},
        {"and", K::Word},
        {"(", K::Bracket},
        {"b", K::Word},
        {")", K::Bracket}}},
      {"(a) AND", {{"(", K::Bracket}, {"a", K::Word}, {")", K::Bracket}, {"AND", K::Word}}},
      {"'OR'+1", {{"OR", K::Word}, {"+", K::Operator}, {"1", K::Number}}},
      {"'a b'c d", {{"a bcd", K::Word}}},
      {"[x,y]", {{"x,y", K::Word}}},
      {"F(1,2)",
       {{"F", K::Word},
        {"(", K::Bracket},
        {"1", K::Number},
        {",", K::Comma},
        {"2", K::Number},
        {")", K::Bracket}}},
      {"  1.5 =- 2  ", {{"1.5", K::Number}, {"=-", K::Operator}, {"2", K::Number}}},
  };
  for (const TokenCase& c : kCases) {
    TExpParser parser;
    parser.SetText(c.text);
    const auto& tokens = parser.ReadAll();
    ASSERT_EQ(tokens.size(), c.tokens.size()) << c.text;
    for (size_t i = 0; i < tokens.size(); ++i) {
      EXPECT_EQ(tokens[i].Text, c.tokens[i].first) << c.text << " token " << i;
      EXPECT_EQ(tokens[i].Kind, c.tokens[i].second) << c.text << " token " << i;
    }
  }
}

// First restarts reading and keeps in Tokens only the token it returns; Next gives null once the
// three tokens of a+b are read.
TEST(ExpParserTest, FirstRestartsAndNextEndsWithNull) {
  TExpParser parser;
  parser.SetText("a+b");
  ASSERT_NE(parser.Next(), nullptr);
  ASSERT_NE(parser.Next(), nullptr);
  const TExpToken* first = parser.First();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Text, "a");
  EXPECT_EQ(parser.Tokens().size(), 1u);
  parser.Next();
  parser.Next();
  EXPECT_EQ(parser.Next(), nullptr);
}

}  // namespace
}  // namespace vz::test

/*
 * Tests TArnoParser's tokenizer and condition parser. The Tokens helper renders each token as its
 * numeric kind and its text, so the expected strings fix both the kind numbers and the text
 * transformations: upper-cased keywords, unquoted strings and merged numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "ErrorOf.h"
#include "storage/ArnoParser.h"

namespace vz {
namespace {

// The tokens of `text` as "kind:text" joined by blanks.
std::string Tokens(const std::string& text,
                   const TFormatSettings& fs = TFormatSettings::Italian()) {
  // Italian settings use a comma as the decimal separator, so "1,5" is one number while "1.5"
  // splits at the point.
  TArnoParser parser;
  parser.Tokenize(text, fs);
  std::string result;
  for (const TArnoToken& token : parser.Tokens()) {
    result += (result.empty() ? "" : " ") + std::to_string(token.Kind) + ":" + token.Text;
  }
  return result;
}

TEST(ArnoParserTest, Tokens) {
  struct Case {
    std::string text;
    std::string tokens;
  };
  // "10-5" stays a single number token but " -5" is a minus and a number, and "12abc" splits into
  // number and name. Quotes are unescaped by doubling and text after an embedded NUL is dropped. A
  // function name written directly before "(" gets its own kind, and neither parenthesis becomes a
  // token; with a blank it stays a plain keyword.
  const Case kCases[] = {
      {" \t a_1 = 'x' \r\n", "1:a_1 10:= 2:x"},
      {"select Sum(Qty) from T group by X", "5:SELECT 15:SUM 1:Qty 5:FROM 1:T 5:GROUP 5:BY 1:X"},
      {"count (x) max", "5:COUNT 11:( 1:x 12:) 5:MAX"},
      {"MIN(T.a) avg(b) COUNT(c)", "17:MIN 1:T 4:. 1:a 18:AVG 1:b 14:COUNT 1:c"},
      {"a>=b<=c<>d*=e", "1:a 10:>= 1:b 10:<= 1:c 10:<> 1:d 10:*= 1:e"},
      {"* + - / , . < = >", "7:* 8:+ 8:- 8:/ 3:, 4:. 10:< 10:= 10:>"},
      {"10-5 -5 1,5 1.5", "6:10-5 8:- 6:5 6:1,5 6:1 4:. 6:5"},
      {"12abc", "6:12 1:abc"},
      {"and Or NOT null True false like", "9:AND 9:OR 9:NOT 13:NULL 20:TRUE 21:FALSE 5:LIKE"},
      {"'it''s' \"say \"\"hi\"\"\" ''", "2:it's 2:say \"hi\" 2:"},
      {"'a\"b' \"c'd\"", "2:a\"b 2:c'd"},
      {std::string("a = 1\0 = junk", 13), "1:a 10:= 6:1"},
      {"", ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

// With a point separator the roles swap: "1.5" is one number and the comma becomes a separate
// token.
TEST(ArnoParserTest, NumbersFollowTheDecimalSeparator) {
  TFormatSettings point;
  point.DecimalSeparator = '.';
  EXPECT_EQ(Tokens("1.5 1,5", point), "6:1.5 6:1 3:, 6:5");
}

// IsKeyword upper-cases its argument in place, and only when the word is a keyword.
TEST(ArnoParserTest, IsKeywordUpperCases) {
  std::string word = "Distinct";
  EXPECT_TRUE(TArnoParser::IsKeyword(word));
  EXPECT_EQ(word, "DISTINCT");
  word = "Nome";
  EXPECT_FALSE(TArnoParser::IsKeyword(word));
  EXPECT_EQ(word, "Nome");
}

// Tokens are a = 1 AND b <> x GROUP, so GROUP sits at index 8, and parsing from index 4 (b)
// collects one condition. In the second text a string stands on the left, the minus is folded into
// the value text "-3", and the call returns 0.
TEST(ArnoParserTest, GroupEndsTheConditions) {
  TArnoParser parser;
  parser.Tokenize("a = 1 AND b <> 'x' GROUP BY a");
  std::vector<TArnoCField> conditions;
  EXPECT_EQ(parser.ParseConditions(conditions, 0), 8);
  ASSERT_EQ(conditions.size(), 2u);
  EXPECT_EQ(conditions[1].FieldName, "b");
  EXPECT_EQ(conditions[1].ValueText, "x");
  conditions.clear();
  EXPECT_EQ(parser.ParseConditions(conditions, 4), 8);
  EXPECT_EQ(conditions.size(), 1u);
  parser.Tokenize("'a' = -3 AND b");
  conditions.clear();
  EXPECT_EQ(parser.ParseConditions(conditions, 0), 0);
  ASSERT_EQ(conditions.size(), 1u);
  EXPECT_EQ(conditions[0].LeftKind, tkString);
  EXPECT_EQ(conditions[0].ValueText, "-3");
}

}  // namespace
}  // namespace vz

#pragma once
// TArnoParser: the tokenizer and the condition parser of the table engine's filter language.
// A filter is a chain of comparisons joined by AND:
//
//   filter    = condition { AND condition } [ GROUP ... ]
//   condition = [ identifier "." ] ( identifier | literal ) operator value
//   operator  = "=" | ">" | "<" | ">=" | "<=" | "<>" | "*=" | LIKE
//   value     = [ identifier "." ] identifier | literal | [ "-" ] number | NULL | TRUE | FALSE
//
// The tokenizer also knows the words of a small query language (SELECT, FROM, GROUP BY, the
// aggregate functions); no query is built from them. Every error is an EDatabaseError.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/FormatSettings.h"
#include "storage/ArnoMask.h"

namespace vz {

enum TArnoTokenKind : uint8_t {
  tkIdentifier = 1,
  tkString = 2,  // a quoted literal; the text is its content without quotes
  tkComma = 3,
  tkDot = 4,
  tkKeyword = 5,  // a keyword without a kind of its own
  tkNumber = 6,
  tkStar = 7,
  tkArithmetic = 8,  // '+', '-', '/'
  tkLogical = 9,     // AND, OR, NOT
  tkComparison = 10,
  tkOpenParen = 11,
  tkCloseParen = 12,
  tkNull = 13,
  tkCount = 14,  // COUNT, SUM, MAX, MIN, AVG directly followed by '('
  tkSum = 15,
  tkMax = 16,
  tkMin = 17,
  tkAvg = 18,
  tkTrue = 20,
  tkFalse = 21,
};

struct TArnoToken {
  std::string Text;  // a keyword's text is upper-cased
  TArnoTokenKind Kind;
};

enum TArnoCompareOperator : uint8_t {
  coEqual = 1,
  coGreater = 2,
  coLess = 3,
  coGreaterEqual = 4,
  coLessEqual = 5,
  coNotEqual = 6,
  coLike = 7,
  coStarEqual = 8,  // the outer-join mark of queries: always true in a filter
};

// One condition of a filter, in text order.
struct TArnoCField {
  std::string TablePrefix;  // the name before '.' in front of the field, kept only
  std::string FieldName;    // the left side
  std::string ValuePrefix;  // the name before '.' in front of a value identifier, kept only
  // The right side as written: a number with its '-', a literal without quotes, the keyword
  // for NULL, TRUE and FALSE.
  std::string ValueText;
  TArnoTokenKind LeftKind = tkIdentifier;  // tkIdentifier or tkString
  TArnoTokenKind ValueKind = tkIdentifier;
  TArnoCompareOperator Operator = coEqual;
  // Set by the preparation against a table: the constant to compare with (empty for a
  // field-to-field condition and for NULL, TRUE, FALSE), and the mask of LIKE with a literal.
  std::string ResolvedText;
  std::shared_ptr<const TArnoMask> Mask;
};

class TArnoParser {
 public:
  // Fills the token list from `text`; numbers read the decimal separator of `fs`. Raises the
  // lexical errors ("Unmatched quote", "Unmatched parentheses", ...).
  void Tokenize(std::string_view text, const TFormatSettings& fs = TFormatSettings::Italian());

  // Appends one condition per comparison, starting at token `first`. Returns the index of the
  // token after GROUP when GROUP ends the conditions, else 0. A condition cut short by the end
  // of the tokens is dropped; a token out of place raises "Error in comparison expression".
  int ParseConditions(std::vector<TArnoCField>& conditions, int first) const;

  // True when `text` is a keyword (any case); it is then replaced by its upper-case form.
  static bool IsKeyword(std::string& text);

  const std::vector<TArnoToken>& Tokens() const { return tokens_; }

 private:
  std::vector<TArnoToken> tokens_;
};

}  // namespace vz

#pragma once
// The small expression forms of a template: the content of a text or barcode object (literal
// text mixed with references in square brackets) and the visibility condition of an object or
// band (two operands compared with = or <>).
//
//   [repDBDataset1."Destinatario"]   a field of a bound dataset
//   [Visibile]                       a report variable (declared or answered by the program)
//   [Date] [Time] [Page#] [TotalPages#]   the engine's own values (any letter case)
//
// A condition's operands are written without brackets: Visibile = 1,
// repDBDataset1."Pacco" <> 'False', Page# = 1.
#include <QString>
#include <vector>

namespace vz {

enum class SegmentKind { Literal, Field, Variable, Date, Time, PageNumber, TotalPages };

struct Segment {
  SegmentKind Kind = SegmentKind::Literal;
  QString Text;     // literal text, variable name or field name
  QString DataSet;  // Field only
};

struct TextExpression {
  std::vector<Segment> Segments;
  bool IsEmpty() const { return Segments.empty(); }
};

struct Condition {
  bool Present = false;  // false: no condition, always true
  Segment Left, Right;
  bool NotEqual = false;
};

// Longest text or condition accepted, in UTF-16 units; longer input is a template error.
constexpr int kMaxExpressionLength = 4000;

// True when `name` can name a report variable: 1 to 100 letters, digits and '_'.
bool IsVariableName(const QString& name);

// Splits `text` into literal and reference segments. Throws Exception (message without file
// or line, the caller adds them) on an unclosed or empty bracket, a bracket inside a
// reference, a malformed field reference or text longer than kMaxExpressionLength.
TextExpression ParseTextExpression(const QString& text);

// Parses "operand (=|<>) operand"; an empty or blank text gives a condition that is not
// Present. Operands: a number, a 'quoted text' ('' inside stands for one quote), a name
// (variable or the engine's own value) or dataset."Field". Throws Exception when malformed.
Condition ParseCondition(const QString& text);

}  // namespace vz

/*
 * Tests the two text parsers that report templates use. ParseTextExpression splits a report text
 * into literal segments and bracketed references: fields, variables and the engine's date, time,
 * page and page-count values. ParseCondition reads a one-operator equality test. Describe flattens
 * the segments into a compact string so each case fits on one table row. Malformed input of either
 * kind must raise Exception.
 */
#include <gtest/gtest.h>

#include "report/TextExpression.h"
#include "rtl/Exception.h"

namespace vz {
namespace {

// Renders segments as kind letters for compact expectations: L(text) F(ds.field) V(name) and
// the engine's own values D T P N.
QString Describe(const TextExpression& e) {
  // Literals and names are shown without their quotes. So F(ds.Città) shows that the spaces around
  // the dot and the quotes of the field name were dropped.
  QString out;
  for (const Segment& s : e.Segments) {
    switch (s.Kind) {
      case SegmentKind::Literal:
        out += "L(" + s.Text + ")";
        break;
      case SegmentKind::Field:
        out += "F(" + s.DataSet + "." + s.Text + ")";
        break;
      case SegmentKind::Variable:
        out += "V(" + s.Text + ")";
        break;
      case SegmentKind::Date:
        out += "D";
        break;
      case SegmentKind::Time:
        out += "T";
        break;
      case SegmentKind::PageNumber:
        out += "P";
        break;
      case SegmentKind::TotalPages:
        out += "N";
        break;
    }
  }
  return out;
}

TEST(TextExpressionTest, SplitsLiteralsAndReferences) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // A field is written dataset."name", and a bare bracketed name is a variable. The engine's names
  // match in any case and with spaces around them. Empty text gives no segments at all.
  const Case kCases[] = {
      {"", ""},
      {"Via:", "L(Via:)"},
      {"[repDBDataset1.\"NumRaccomandata\"]-[repDBDataset1.\"CodiceControllo\"]",
       "F(repDBDataset1.NumRaccomandata)L(-)F(repDBDataset1.CodiceControllo)"},
      {"Uff. [repDBDataset1.\"UfficioPostale\"]", "L(Uff. )F(repDBDataset1.UfficioPostale)"},
      {"[TipoRaccomandata]", "V(TipoRaccomandata)"},
      {"[ date ] [TIME]", "DL( )T"},
      {"Page [Page#] of [totalpages#]", "L(Page )PL( of )N"},
      {"[ds . \"Città\"]", "F(ds.Città)"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Describe(ParseTextExpression(QString::fromUtf8(c.text))),
              QString::fromUtf8(c.expected))
        << c.text;
  }
}

TEST(TextExpressionTest, RejectsMalformedText) {
  // The cases cover unbalanced or nested brackets, empty brackets, an unquoted or empty field
  // name, a missing dataset, a stray quote, text after Page#, and spaces or dashes in a variable
  // name.
  const char* kCases[] = {"[",          "a]",        "[]",       "[a[b]]",
                          "[ds.Field]", "[ds.\"\"]", "[.\"F\"]", "[ds.\"a\"b\"]",
                          "[Page#x]",   "[my var]",  "[a-b]"};
  for (const char* text : kCases) {
    EXPECT_THROW(ParseTextExpression(QString::fromUtf8(text)), Exception) << text;
  }
  // Text one character longer than kMaxExpressionLength is refused, however plain it is.
  EXPECT_THROW(ParseTextExpression(QString(kMaxExpressionLength + 1, u'x')), Exception);
}

TEST(TextExpressionTest, ParsesConditions) {
  struct Case {
    const char* text;
    bool present, notEqual;
    SegmentKind left, right;
    const char* rightText;
  };
  // Empty text gives a condition that is not present. A quoted right side may hold = itself, and a
  // doubled quote stands for one quote, so 'it''s' reads as it's.
  const Case kCases[] = {
      {"", false, false, SegmentKind::Literal, SegmentKind::Literal, ""},
      {"Visibile = 1", true, false, SegmentKind::Variable, SegmentKind::Literal, "1"},
      {"Visibile<>0", true, true, SegmentKind::Variable, SegmentKind::Literal, "0"},
      {"ds.\"Pacco\" = 'a = b'", true, false, SegmentKind::Field, SegmentKind::Literal, "a = b"},
      {"Page# <> 'it''s'", true, true, SegmentKind::PageNumber, SegmentKind::Literal, "it's"},
  };
  for (const Case& c : kCases) {
    Condition cond = ParseCondition(QString::fromUtf8(c.text));
    EXPECT_EQ(cond.Present, c.present) << c.text;
    if (!c.present) continue;
    EXPECT_EQ(cond.NotEqual, c.notEqual) << c.text;
    EXPECT_EQ(cond.Left.Kind, c.left) << c.text;
    EXPECT_EQ(cond.Right.Kind, c.right) << c.text;
    EXPECT_EQ(cond.Right.Text, QString::fromUtf8(c.rightText)) << c.text;
  }
}

TEST(TextExpressionTest, RejectsMalformedConditions) {
  // The cases cover a missing operator or side, an unterminated quote, text after a closing quote,
  // two operators, TotalPages# on the left, and bracketed names.
  const char* kCases[] = {"Visibile",  "= 1",       "Visibile =",      "a = 'x",
                          "a = 'x'y'", "a = b = c", "TotalPages# = 1", "[Visibile] = 1"};
  for (const char* text : kCases) {
    EXPECT_THROW(ParseCondition(QString::fromUtf8(text)), Exception) << text;
  }
}

}  // namespace
}  // namespace vz

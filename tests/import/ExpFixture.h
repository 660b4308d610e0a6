#pragma once
// Shared by the expression tests: a one-line description of a value (kind and value, so that a
// table of cases can state both), and a parser whose event answers a few references the way an
// import's source row would.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "import/ImpParser.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"
#include "rtl/Variant.h"

namespace vz::test {

inline std::string Describe(const Variant& v) {
  char number[64];
  switch (v.Type()) {
    case VarType::Empty:
      return "Empty";
    case VarType::Null:
      return "Null";
    case VarType::Int8:
    case VarType::Int16:
    case VarType::Int32:
      return "Int:" + std::to_string(v.ToInt64());
    case VarType::Int64:
    case VarType::UInt32:
      return "Int64:" + std::to_string(v.ToInt64());
    case VarType::Double:
      std::snprintf(number, sizeof number, "%.15g", v.ToDouble());
      return std::string("Double:") + number;
    case VarType::Currency:
      return "Currency:" + std::to_string(v.ToCurrency());
    case VarType::Date:
      return "Date:" + FormatDateTime("yyyy-mm-dd hh:nn:ss", v.ToDouble());
    case VarType::Boolean:
      return v.ToBool() ? "Bool:True" : "Bool:False";
    case VarType::AnsiString:
      return "Text:" + v.ToAnsi();
    case VarType::UnicodeString:
      return "Wide:" + WideToUtf8(v.ToUnicode());
    case VarType::Array:
      return "Array";
  }
  return "?";
}

// The references a test source row holds; any other name is left to the parser (and so ends
// as its own text). Like the import's handler, it never sets Done.
inline const std::map<std::string, Variant>& SourceRow() {
  static const std::map<std::string, Variant> row = {
      {"C", Variant::FromAnsi("F")},
      {"N", Variant::Null()},
      {"E", Variant()},
      {"P", Variant::FromAnsi("  pad  ")},
      {"A", Variant(2.0)},
      {"I", Variant(int32_t{7})},
      {"W", Variant::FromUnicode(u"\u20ACx")},
      {"Codice Cliente", Variant::FromAnsi("K1")},
      {"CodiceCliente", Variant::FromAnsi("K2")},
      {"PI", Variant::FromAnsi("column PI")},
  };
  return row;
}

inline void AnswerFromSourceRow(TImpParser&, const std::string& name, ExpArgs&, int, Variant& value,
                                bool&) {
  auto found = SourceRow().find(name);
  if (found != SourceRow().end()) value = found->second;
}

// The value of `expression` described, or "error: " and the message.
inline std::string Eval(const std::string& expression, const ExpEnvironment& environment = {}) {
  TImpParser parser;
  parser.SetEnvironment(environment);
  parser.OnEvaluate = AnswerFromSourceRow;
  parser.SetText(expression);
  try {
    return Describe(parser.Evaluate());
  } catch (const Exception& e) {
    return std::string("error: ") + e.what();
  }
}

struct Case {
  const char* expression;
  const char* expected;
};

template <size_t N>
void ExpectCases(const Case (&cases)[N], const ExpEnvironment& environment = {}) {
  for (const Case& c : cases)
    EXPECT_EQ(Eval(c.expression, environment), c.expected) << c.expression;
}

}  // namespace vz::test

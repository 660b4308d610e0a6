/*
 * Composes SQL statement text for an import row and finds the table name a dataset works on. A
 * caller adds the key condition with AddKey and the written fields with AddField, and Compose then
 * assembles INSERT, UPDATE or DELETE from the three accumulated lists. Literals go through
 * SqlLiteral, which writes numbers for numeric fields with a fixed '.' decimal point and quotes
 * everything else.
 */
#include "import/ImpSqlText.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "import/ImpColumns.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace vz {
namespace {

// Statements are read by other programs: numbers always carry '.' whatever the settings.
const TFormatSettings& StatementNumbers() {
  static const TFormatSettings settings = [] {
    TFormatSettings s;
    s.DecimalSeparator = '.';
    s.ThousandSeparator = ',';
    return s;
  }();
  return settings;
}

// The number a value stands for, read as the field would read it when written; false when it
// is none.
bool ReadAsNumber(const Variant& value, double& number) {
  if (value.IsNumeric()) {
    number = value.ToDouble();
    return true;
  }
  // Text is trimmed before parsing, so " 42 " reads as 42.
  return value.IsText() && TryStrToFloat(Trim(value.ToAnsi()), number);
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    // Each embedded double quote is doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
  }
  return quoted + '"';
}

void AppendItem(std::string& list, const std::string& item) {
  if (!list.empty()) list += ", ";
  list += item;
}

// The text before the first occurrence of `stop`, or all of it.
std::string CutBefore(const std::string& text, const std::string& stop) {
  const size_t at = text.find(stop);
  return at == std::string::npos ? text : text.substr(0, at);
}

std::string TableFromSql(const std::string& sql) {
  const std::string upper = AnsiUpperCase(sql);
  // The keyword is found in an upper-cased copy, but the cut is made in the original text, so the
  // table name keeps its case.
  const size_t from = upper.find("FROM ");
  if (from == std::string::npos) return {};
  std::string rest = sql.substr(from + 5);
  // The name ends at the first space, carriage return or line feed: "select * from Clienti where
  // x=1" gives Clienti.
  for (const char* stop : {" ", "\r", "\n"}) rest = CutBefore(rest, stop);
  const size_t where = AnsiUpperCase(rest).find("WHERE ");
  return where == std::string::npos ? rest : rest.substr(0, where);
}

}  // namespace

std::string DatasetTableName(const TDataSet* dataSet) {
  if (dataSet == nullptr) return {};
  std::string name;
  // TableName takes precedence over SQL. A TableName that is present but empty gives an empty name
  // rather than falling through to SQL.
  if (std::optional<std::string> table = dataSet->PublishedText("TableName")) {
    name = *table;
  } else if (std::optional<std::string> sql = dataSet->PublishedText("SQL")) {
    name = TableFromSql(*sql);
  }
  return CutBefore(name, ".");
}

std::string SqlFieldName(const std::string& name) {
  // Only a space causes quoting, and the name is not escaped.
  return name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
}

std::string SqlLiteral(const Variant& value, const TField* field) {
  if (value.IsNull()) return "NULL";
  double number = 0;
  // With no field, or a non-numeric one, a number is quoted like text: 5 becomes "5". A numeric
  // field with 2.5 gives 2.5.
  if (field && IsNumericFieldType(field->DataType()) && ReadAsNumber(value, number))
    return FloatToStr(number, StatementNumbers());
  // An Empty value gives "", unlike Null, which gives NULL.
  return Quoted(value.IsEmpty() ? std::string() : value.ToAnsi());
}

void ImpSqlStatement::AddKey(const std::string& name, const Variant& value, const TField* field) {
  if (!condition_.empty()) condition_ += " AND ";
  // The name is used as passed, not through SqlFieldName. Keys join with AND, as in (ID=7) AND
  // (CODE IS NULL).
  condition_ +=
      value.IsNull() ? "(" + name + " IS NULL)" : "(" + name + "=" + SqlLiteral(value, field) + ")";
}

void ImpSqlStatement::AddField(const TField& field, const Variant& value, TImpAction action) {
  const std::string name = SqlFieldName(field.FieldName());
  AppendItem(fields_, name);
  // Every action adds the name to fields_, but only iaAdd and iaUpdate add to values_; Compose
  // reads fields_ for INSERT only.
  if (action == iaAdd) AppendItem(values_, SqlLiteral(value, &field));
  if (action == iaUpdate) AppendItem(values_, name + "=" + SqlLiteral(value, &field));
}

std::string ImpSqlStatement::Compose(TImpAction action, const std::string& table) const {
  // With no key added, WHERE is left out, so UPDATE and DELETE then apply to every row of the
  // table.
  const std::string where = condition_.empty() ? std::string() : " WHERE " + condition_;
  switch (action) {
    case iaAdd:
      return "INSERT INTO " + table + " (" + fields_ + ") VALUES (" + values_ + ")";
    case iaUpdate:
      return "UPDATE " + table + " SET " + values_ + where;
    case iaDelete:
      return "DELETE FROM " + table + where;
    default:
      return {};
  }
}

}  // namespace vz

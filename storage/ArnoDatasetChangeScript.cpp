// Change scripts of TArnoDataset: the UPDATE, INSERT and DELETE statements that bring a server
// table to the dataset's unsaved changes.
#include <string_view>
#include <vector>

#include "db/Field.h"
#include "rtl/Text.h"
#include "storage/ArnoCompare.h"
#include "storage/ArnoDataset.h"
#include "storage/ArnoUtils.h"
#include "storage/ArnoValueText.h"

namespace vz {

namespace {

// A field and its value as the server reads it; an empty value is an absent one (NULL).
struct ScriptPair {
  std::string name;
  std::string value;
};

// The fixed number and date forms of every script, whatever the process settings.
TFormatSettings ScriptSettings(const ArnoServerDialect& dialect) {
  TFormatSettings fs = TFormatSettings::Italian();
  fs.DecimalSeparator = '.';
  fs.DateSeparator = '/';
  fs.ShortDateFormat = dialect.dateFormat;
  return fs;
}

std::string Enclosed(std::string_view text, char quote, bool escapeBackslash) {
  std::string result(1, quote);
  for (char c : text) {
    if (c == quote || (escapeBackslash && c == '\\')) result += c;
    result += c;
  }
  return result + quote;
}

bool IsDateType(TArnoFieldType code) {
  return code == TArnoFieldType::Date || code == TArnoFieldType::Time ||
         code == TArnoFieldType::DateTime;
}

// A value text written by its field's kind: dates in the date quotes, the other fixed-width
// types (numbers, Booleans) bare, everything else a quoted text.
std::string Written(const std::string& text, TArnoFieldType code,
                    const ArnoServerDialect& dialect) {
  if (IsDateType(code)) return dialect.dateQuote + text + dialect.dateQuote;
  if (IsFixedType(code)) return text;
  return Enclosed(text, '\'', dialect.mySql);
}

bool ValueChanged(const TArnoEntry& entry, const TArnoField& field) {
  if (!entry.Data() || !entry.Backup()) return false;
  return CompareFieldValues(entry.Data() + field.Offset, entry.Backup() + field.Offset, field,
                            false) != 0;
}

// The fields named in `names` (';'-separated) that have a text, with their values.
std::vector<ScriptPair> ScriptValues(TArnoCursor& store, const ArnoServerDialect& dialect,
                                     std::string_view names, bool oldValues, bool onlyChanged,
                                     const TArnoEntry& entry) {
  const TFormatSettings fs = ScriptSettings(dialect);
  std::vector<ScriptPair> pairs;
  while (!names.empty()) {
    const size_t end = std::min(names.find(';'), names.size());
    const std::string_view name = names.substr(0, end);
    names.remove_prefix(std::min(end + 1, names.size()));
    const TArnoField* field = name.empty() ? nullptr : store.FindFieldDesc(name);
    if (!field) continue;
    const std::string text = FieldValueToText(*field, entry, dialect.mySql, oldValues, fs);
    if (text == kNotFoundText || (onlyChanged && !ValueChanged(entry, *field))) continue;
    pairs.push_back(
        {std::string(name), text.empty() ? "" : Written(text, field->TypeCode, dialect)});
  }
  return pairs;
}

std::string JoinPairs(const std::vector<ScriptPair>& pairs, const std::string& separator,
                      bool nullTest) {
  std::string result;
  for (const ScriptPair& pair : pairs) {
    if (!result.empty()) result += separator;
    result += pair.name;
    if (!pair.value.empty()) {
      result += "=" + pair.value;
    } else {
      result += nullTest ? " IS NULL" : "=NULL";
    }
  }
  return result;
}

}  // namespace

ArnoServerDialect TArnoDataset::ServerDialect() const {
  if (!database_) DatabaseError("Database property is nil");
  return database_->ServerDialect();
}

std::string TArnoDataset::SqlFieldList() const {
  std::string list;
  for (const TArnoField& descriptor : Cursor().Fields()) {
    const TField* field = FindField(descriptor.Name);
    if (!SameText(descriptor.TablePrefix, sqlTableName_) &&
        !(field && SameText(field->Origin(), sqlTableName_))) {
      continue;
    }
    list += (list.empty() ? "" : ";") + descriptor.Name;
  }
  return list;
}

std::string TArnoDataset::BuildValuePairs(const std::string& fieldNames, bool oldValues,
                                          const std::string& separator, bool onlyChanged,
                                          const TArnoEntry& entry, bool nullTest) {
  CheckStoreOpen();
  return JoinPairs(
      ScriptValues(Cursor(), ServerDialect(), fieldNames, oldValues, onlyChanged, entry), separator,
      nullTest);
}

// The key fields' old values; empty when none of them has a value to find the record by.
std::string TArnoDataset::WhereClause(const TArnoEntry& entry) {
  CheckStoreOpen();
  const std::vector<ScriptPair> keys =
      ScriptValues(Cursor(), ServerDialect(), uniqueFieldNames_, true, false, entry);
  for (const ScriptPair& key : keys) {
    if (!key.value.empty()) return JoinPairs(keys, " and ", true);
  }
  return {};
}

std::string TArnoDataset::BuildUpdateStatement(const TArnoEntry& entry) {
  const std::string set = BuildValuePairs(SqlFieldList(), false, ",", true, entry);
  const std::string where = set.empty() ? std::string() : WhereClause(entry);
  if (where.empty()) return {};
  return "UPDATE " + sqlTableName_ + " SET " + set + " WHERE " + where;
}

std::string TArnoDataset::BuildInsertStatement(const TArnoEntry& entry) {
  CheckStoreOpen();
  std::string names;
  std::string values;
  for (const ScriptPair& pair :
       ScriptValues(Cursor(), ServerDialect(), SqlFieldList(), false, false, entry)) {
    if (pair.value.empty()) continue;
    names += (names.empty() ? "" : ",") + pair.name;
    values += (values.empty() ? "" : ",") + pair.value;
  }
  if (names.empty()) return {};
  return "INSERT INTO " + sqlTableName_ + " (" + names + ") VALUES (" + values + ")";
}

std::string TArnoDataset::BuildDeleteStatement(const TArnoEntry& entry) {
  const std::string where = WhereClause(entry);
  if (where.empty()) return {};
  return "DELETE FROM " + sqlTableName_ + " WHERE " + where;
}

std::string TArnoDataset::BuildChangeScript(bool oem, std::vector<TArnoEntryId>* leftOut) {
  if (!database_) DatabaseError("Database property is nil");
  if (!Active() || !HasUnsavedChanges() || sqlTableName_.empty() || uniqueFieldNames_.empty())
    return {};
  std::string script;
  TArnoCursor& store = Cursor();
  for (int i = 0; i < store.EntryCount(); ++i) {
    const TArnoEntry& entry = *store.EntryAt(i);
    std::string statement;
    if (entry.Status() == esModified) {
      statement = BuildUpdateStatement(entry);
    } else if (entry.Status() == esInserted) {
      statement = BuildInsertStatement(entry);
    } else if (entry.Status() == esDeleted) {
      statement = BuildDeleteStatement(entry);
    } else {
      continue;
    }
    if (!statement.empty()) {
      script += (oem ? ConvertToOem(statement) : statement) + "\r\n";
      continue;
    }
    // An entry edited back to its old values needs no statement; any other one is left out.
    const bool unchanged = entry.Status() == esModified &&
                           BuildValuePairs(SqlFieldList(), false, ",", true, entry).empty();
    if (leftOut && !unchanged) leftOut->push_back(entry.Id());
  }
  return script;
}

}  // namespace vz

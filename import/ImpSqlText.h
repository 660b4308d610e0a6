#pragma once
// The SQL statement texts an import composes instead of changing its target (ActionKind
// akGenerateSQL): one INSERT, UPDATE or DELETE per row, built from the fields the row writes
// and the key condition.
//
// Literals: NULL for a null value; a number, written with '.' as the decimal point, for a field
// of a numeric type when the value reads as a number; any other value in double quotes, with
// embedded double quotes doubled.
#include <string>

#include "import/ImpTypes.h"
#include "rtl/Variant.h"

namespace vz {

class TDataSet;
class TField;

// The table a dataset works on: its "TableName" text, or the first name after "FROM " of its
// "SQL" text; the part before the first "." ("Clienti.d" gives Clienti). Empty for no dataset
// and for one with neither.
std::string DatasetTableName(const TDataSet* dataSet);

// `name` as a statement names a field: in double quotes when it holds a space.
std::string SqlFieldName(const std::string& name);
// The literal of `value` written into `field` (none: a text column).
std::string SqlLiteral(const Variant& value, const TField* field);

class ImpSqlStatement {
 public:
  // Adds "(NAME=literal)" or "(NAME IS NULL)" to the key condition.
  void AddKey(const std::string& name, const Variant& value, const TField* field);
  // Adds a written field: its name to the field list and, for iaAdd, its literal or, for
  // iaUpdate, name=literal to the value list.
  void AddField(const TField& field, const Variant& value, TImpAction action);
  // The statement of `action` on `table`; empty for iaUnknown.
  std::string Compose(TImpAction action, const std::string& table) const;

 private:
  std::string fields_, values_, condition_;
};

}  // namespace vz

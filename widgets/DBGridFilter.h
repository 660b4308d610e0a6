#pragma once
// DBGridFilter: the conditions of a grid's filter row. Each condition belongs to a column and is
// a text that the column field's display text must contain, letter case ignored; a record passes
// when it meets every condition. An empty text is no condition.
#include <QString>
#include <map>
#include <string>

namespace vz {

class TDataSet;

class DBGridFilter {
 public:
  // Sets the condition of `column`, which shows the field `fieldName`.
  void SetText(int column, const std::string& fieldName, const QString& text);
  QString Text(int column) const;
  void Clear() { conditions_.clear(); }
  bool Empty() const { return conditions_.empty(); }
  // Whether the record `dataSet` shows passes every condition. A field the dataset lacks is no
  // condition.
  bool Accepts(const TDataSet& dataSet) const;

 private:
  struct Condition {
    std::string fieldName;
    QString text;
    std::string upperNeedle;  // the text in Windows-1252 upper case
  };
  std::map<int, Condition> conditions_;
};

}  // namespace vz

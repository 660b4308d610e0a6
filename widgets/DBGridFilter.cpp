/*
 * Keeps one substring condition per grid column, keyed by column number, and tests the dataset's
 * current record against them all. A record passes when no condition is set. Each needle is
 * upper-cased once in SetText, while the field's display text is upper-cased at every test.
 */
#include "widgets/DBGridFilter.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "rtl/Text.h"
#include "widgets/TextConversion.h"

namespace vz {

void DBGridFilter::SetText(int column, const std::string& fieldName, const QString& text) {
  if (text.isEmpty()) {
    conditions_.erase(column);
    return;
  }
  conditions_[column] = {fieldName, text, AnsiUpperCase(ToAnsi(text))};
}

QString DBGridFilter::Text(int column) const {
  auto found = conditions_.find(column);
  return found == conditions_.end() ? QString() : found->second.text;
}

bool DBGridFilter::Accepts(const TDataSet& dataSet) const {
  for (const auto& [column, condition] : conditions_) {
    const TField* field = dataSet.FindField(condition.fieldName);
    if (!field) continue;
    if (AnsiUpperCase(field->DisplayText()).find(condition.upperNeedle) == std::string::npos)
      return false;
  }
  return true;
}

}  // namespace vz

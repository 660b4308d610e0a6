// The import component's entries: the key and mapping entries read from DatasetKeys and the
// mapping lines, the merged entries the rows are evaluated on, the evaluation of one row, and
// the columns and automatic lines of a run without mapping lines.
#include "db/DataSet.h"
#include "db/Field.h"
#include "db/NumericFields.h"
#include "import/ImportBaseComponent.h"
#include "rtl/Text.h"

namespace vz {
namespace {

// The text before the first "=" of a line (all of it without one).
std::string NamePart(const std::string& line) {
  return line.substr(0, line.find('='));
}

// The expression of the first line whose name part equals `namePart` without regard to case.
std::string ExpressionOf(const TStrings& lines, const std::string& namePart) {
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    const size_t equals = line.find('=');
    if (SameText(line.substr(0, equals), namePart))
      return equals == std::string::npos ? std::string() : Trim(line.substr(equals + 1));
  }
  return {};
}

}  // namespace

std::vector<std::string> TImportBaseComponent::KeyNames() const {
  const std::string& keys = datasetKeys_;
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= keys.size()) {
    const size_t end = std::min(keys.find(';', start), keys.size());
    std::string name = AnsiUpperCase(Trim(keys.substr(start, end - start)));
    if (!name.empty()) names.push_back(std::move(name));
    start = end + 1;
  }
  return names;
}

namespace {

// The first line whose trimmed, upper-cased name part equals `name`, or -1.
int LineOfKey(const TStrings& lines, const std::string& name) {
  for (int i = 0; i < lines.Count(); ++i)
    if (AnsiUpperCase(Trim(NamePart(lines[i]))) == name) return i;
  return -1;
}

// The OEM conversion leaves values bound for number and date fields alone.
bool IsNumericOrDateType(TFieldType type) {
  return IsNumericFieldType(type) || type == ftLargeint || type == ftDate || type == ftTime ||
         type == ftDateTime;
}

TImpDataType ColumnType(TFieldType type) {
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
      return itInteger;
    case ftBoolean:
      return itBoolean;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
      return itFloat;
    case ftDate:
      return itDate;
    case ftTime:
      return itTime;
    case ftDateTime:
      return itDateTime;
    default:
      return itString;
  }
}

// A condition's value as a Boolean; a blank value is false.
bool ConditionHolds(const Variant& value) {
  return !value.IsNullOrEmpty() && value.ToBool();
}

// The value's text is not blank (a null value's text is empty).
bool IsFilled(const Variant& value) {
  return !value.IsNullOrEmpty() && !Trim(value.ToAnsi()).empty();
}

Variant EntryArray(const ImpEntry& entry) {
  return Variant::ArrayOf({Variant::FromAnsi(entry.Name), Variant::FromAnsi(entry.Expression),
                           entry.Value, Variant(static_cast<int32_t>(entry.Position))});
}

}  // namespace

void TImportBaseComponent::CheckKeyLines() const {
  if (!IsKeyMode(mode_)) return;
  for (const std::string& name : KeyNames()) {
    if (LineOfKey(mappings_, name) < 0)
      throw Exception("Key field " + name + " has no mapping line.");
  }
}

void TImportBaseComponent::ParseMappings() {
  keyEntries_.clear();
  mappingEntries_.clear();
  const auto shortened = [this](std::string expression) {
    return UsesShortNames() ? Trim(expression.substr(0, 10)) : expression;
  };
  if (IsKeyMode(mode_)) {
    CheckKeyLines();
    for (const std::string& name : KeyNames()) {
      const int line = LineOfKey(mappings_, name);
      keyEntries_.push_back({name, shortened(ExpressionOf(mappings_, NamePart(mappings_[line])))});
    }
  }
  for (int i = 0; i < mappings_.Count(); ++i) {
    const std::string namePart = NamePart(mappings_[i]);
    std::string expression = ExpressionOf(mappings_, namePart);
    if (expression.empty()) continue;
    mappingEntries_.push_back({AnsiUpperCase(Trim(namePart)), shortened(std::move(expression))});
  }
}

void TImportBaseComponent::MergeColumns() {
  mergedEntries_ = mappingEntries_;
  for (const ImpEntry& key : keyEntries_) {
    const bool mapped = std::any_of(mappingEntries_.begin(), mappingEntries_.end(),
                                    [&](const ImpEntry& entry) { return entry.Name == key.Name; });
    if (!mapped) mergedEntries_.push_back(key);
  }
  for (ImpEntry& merged : mergedEntries_) {
    TField* field = dataSet_->FindField(merged.Name);
    merged.Position = field ? field->Index() : -1;
  }
  TieEntries();
}

// Each mapping and key entry learns the merged entry it takes its value from. Of several
// lines for one field, only the first is tied (to the last merged entry of that name), so the
// field is written once.
void TImportBaseComponent::TieEntries() {
  for (ImpEntry& entry : mappingEntries_) entry.Position = -1;
  for (ImpEntry& key : keyEntries_) key.Position = -1;
  for (size_t i = 0; i < mergedEntries_.size(); ++i) {
    const std::string& name = mergedEntries_[i].Name;
    for (ImpEntry& entry : mappingEntries_) {
      if (entry.Name != name) continue;
      entry.Position = static_cast<int>(i);
      break;
    }
  }
  for (ImpEntry& key : keyEntries_) {
    for (size_t i = 0; i < mergedEntries_.size(); ++i) {
      if (mergedEntries_[i].Name != key.Name) continue;
      key.Position = static_cast<int>(i);
      break;
    }
  }
}

bool TImportBaseComponent::LoadRecord() {
  EvaluateMergedEntries();
  if (characterSet_ == csiASCII_MSDOS || OnGetCellParams) ApplyCellParams();
  currentFieldIndex_ = -1;
  bool accept = AcceptRow();
  RaiseBeforeRecord(accept);
  if (!accept || mergedEntries_.empty()) return accept;
  const auto take = [this](ImpEntries& entries) {
    for (ImpEntry& entry : entries) {
      if (entry.Position < 0) continue;
      const ImpEntry& merged = mergedEntries_[static_cast<size_t>(entry.Position)];
      entry.Name = merged.Name;
      entry.Expression = merged.Expression;
      entry.Value = merged.Value;
    }
  };
  take(mappingEntries_);
  if (IsKeyMode(mode_)) take(keyEntries_);
  return accept;
}

void TImportBaseComponent::EvaluateMergedEntries() {
  for (ImpEntry& merged : mergedEntries_) {
    currentFieldIndex_ = merged.Position;
    if (currentFieldIndex_ < 0) {
      if (TField* field = dataSet_->FindField(merged.Name)) currentFieldIndex_ = field->Index();
    }
    merged.Value = EvaluateExpression(merged.Expression);
  }
  currentFieldIndex_ = -1;
}

// The OEM conversion of texts bound for text fields, then OnGetCellParams.
void TImportBaseComponent::ApplyCellParams() {
  for (ImpEntry& merged : mergedEntries_) {
    TField* field = TargetField(merged.Position);
    Variant value = merged.Value;
    if (characterSet_ == csiASCII_MSDOS && !value.IsNullOrEmpty() &&
        (field == nullptr || !IsNumericOrDateType(field->DataType())))
      value = Variant::FromAnsi(OemToAnsi(value.ToAnsi()));
    if (OnGetCellParams) OnGetCellParams(*this, field, value);
    merged.Value = std::move(value);
  }
}

// LoadWhen must hold, SkipIf must not, and with soSkipEmptyRow some value must be filled.
bool TImportBaseComponent::AcceptRow() {
  bool accept = true;
  if (!loadCondition_.LoadWhen.empty())
    accept = ConditionHolds(EvaluateExpression(loadCondition_.LoadWhen));
  if (accept && !loadCondition_.SkipIf.empty())
    accept = !ConditionHolds(EvaluateExpression(loadCondition_.SkipIf));
  if (accept && options_.Contains(soSkipEmptyRow))
    accept = std::any_of(mergedEntries_.begin(), mergedEntries_.end(),
                         [](const ImpEntry& entry) { return IsFilled(entry.Value); });
  return accept;
}

// Hands the merged entries to OnBeforeRecordEvent and takes back the values it changed.
void TImportBaseComponent::RaiseBeforeRecord(bool& accept) {
  if (!OnBeforeRecordEvent) return;
  std::vector<Variant> items;
  for (const ImpEntry& merged : mergedEntries_) items.push_back(EntryArray(merged));
  Variant values = Variant::ArrayOf(std::move(items));
  OnBeforeRecordEvent(*this, std::string(), values, accept);
  if (!values.IsArray() ||
      values.ArrayHigh() - values.ArrayLow() + 1 != static_cast<int>(mergedEntries_.size()))
    return;
  for (size_t i = 0; i < mergedEntries_.size(); ++i) {
    const Variant& item = values.At(values.ArrayLow() + static_cast<int>(i));
    if (item.IsArray() && item.ArrayHigh() - item.ArrayLow() >= 2)
      mergedEntries_[i].Value = item.At(item.ArrayLow() + 2);
  }
}

void TImportBaseComponent::BuildColumns() {
  for (int i = 0; i < dataSet_->FieldCount(); ++i) {
    const TField& field = *dataSet_->Fields(i);
    TImpColumn& column = columns_.Add();
    column.FieldName = field.FieldName();
    column.Caption = field.DisplayLabel();
    column.Alignment = field.Alignment();
    column.Size = field.Size();
    const auto* floatField = dynamic_cast<const TFloatField*>(&field);
    column.Precision = floatField ? floatField->Precision() : 0;
    column.DataType = ColumnType(field.DataType());
  }
}

void TImportBaseComponent::AutoMapColumns() {
  mappings_.Clear();
  for (int c = 0; c < columns_.Count(); ++c) {
    const std::string& name = columns_.Items(c).FieldName;
    const bool spaced = name.find(' ') != std::string::npos;
    for (int f = 0; f < dataSet_->FieldCount(); ++f) {
      const TField& field = *dataSet_->Fields(f);
      const std::string& fieldName = field.FieldName();
      const bool matches = SameText(name, fieldName) ||
                           (spaced && (SameText(name, "[" + fieldName + "]") ||
                                       SameText(name, "\"" + fieldName + "\""))) ||
                           (useDisplayNames_ && SameText(name, field.DisplayLabel()));
      if (!matches) continue;
      mappings_.Add(fieldName + "=" + name);
      break;
    }
  }
  if (mappings_.Count() > 0) return;
  for (int c = 0; c < columns_.Count() && c < dataSet_->FieldCount(); ++c)
    mappings_.Add(dataSet_->Fields(c)->FieldName() + "=" + columns_.Items(c).FieldName);
}

}  // namespace vz

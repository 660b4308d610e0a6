#include "db/BooleanField.h"

#include "rtl/Text.h"

namespace vz {

namespace {

// True when `text` (not empty) equals the start of `value` without regard to case.
bool StartsWithText(const std::string& value, const std::string& text) {
  return text.size() <= value.size() && SameText(value.substr(0, text.size()), text);
}

}  // namespace

TBooleanField::TBooleanField(TComponent* owner) : TField(owner, ftBoolean) {}

void TBooleanField::SetDisplayValues(const std::string& values) {
  displayValues_ = values;
  const std::size_t separator = values.find(';');
  trueText_ = values.substr(0, separator);
  falseText_ = separator == std::string::npos ? std::string() : values.substr(separator + 1);
}

bool TBooleanField::AsBoolean() const {
  uint16_t value = 0;
  return GetData(&value) && value != 0;
}

// True is all bits set, as the table format and the engines' text conversions store it;
// readers take any non-zero word as true.
void TBooleanField::SetAsBoolean(bool value) {
  const uint16_t word = value ? 0xFFFF : 0;
  SetData(&word);
}

Variant TBooleanField::AsVariant() const {
  uint16_t value = 0;
  if (!GetData(&value)) return Variant::Null();
  return Variant(value != 0);
}

void TBooleanField::SetVarValue(const Variant& value) {
  SetAsBoolean(value.ToBool());
}

std::string TBooleanField::AsString() const {
  uint16_t value = 0;
  if (!GetData(&value)) return {};
  return value != 0 ? trueText_ : falseText_;
}

void TBooleanField::SetAsString(const std::string& value) {
  if (value.empty()) {
    Clear();
  } else if (StartsWithText(falseText_, value)) {
    SetAsBoolean(false);
  } else if (StartsWithText(trueText_, value)) {
    SetAsBoolean(true);
  } else {
    InvalidValue(value, "boolean");
  }
}

}  // namespace vz

#pragma once
// ftBoolean: native value a 16-bit word, 0 false and anything else true.
#include <string>

#include "db/Field.h"

namespace vz {

class TBooleanField : public TField {
 public:
  explicit TBooleanField(TComponent* owner = nullptr);

  int DataSize() const override { return 2; }
  // The true text, ";" and the false text; "True;False" by default.
  const std::string& DisplayValues() const { return displayValues_; }
  void SetDisplayValues(const std::string& values);

  Variant AsVariant() const override;
  // The true or false text; "" for no value.
  std::string AsString() const override;
  // Empty text clears the field; otherwise a text that begins either display value (without
  // regard to case) sets that value; anything else raises "'%s' is not a valid boolean value
  // for field '%s'".
  void SetAsString(const std::string& value) override;
  bool AsBoolean() const override;
  void SetAsBoolean(bool value) override;
  int32_t AsInteger() const override { return AsBoolean() ? 1 : 0; }
  void SetAsInteger(int32_t value) override { SetAsBoolean(value != 0); }

 protected:
  void SetVarValue(const Variant& value) override;

 private:
  std::string displayValues_ = "True;False";
  std::string trueText_ = "True";
  std::string falseText_ = "False";
};

}  // namespace vz

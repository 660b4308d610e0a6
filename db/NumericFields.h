#pragma once
// Number fields: whole numbers of 16, 32 and 64 bits, auto-increment counters, and doubles
// (with the currency flag for money amounts). Texts use the Italian settings.
#include <string>

#include "db/Field.h"

namespace vz {

// Common part of number fields: right-aligned, with optional display and edit patterns in
// FormatFloat's language ("0.######", "#,##0.00").
class TNumericField : public TField {
 public:
  TNumericField(TComponent* owner, TFieldType dataType);

  const std::string& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const std::string& format) { displayFormat_ = format; }
  const std::string& EditFormat() const { return editFormat_; }
  void SetEditFormat(const std::string& format) { editFormat_ = format; }

 protected:
  // The pattern for the requested text: DisplayFormat for display, EditFormat (falling back to
  // DisplayFormat) for editing.
  const std::string& PatternFor(bool displayText) const;

 private:
  std::string displayFormat_;
  std::string editFormat_;
};

// Whole-number fields. Native value: int16 (ftSmallint), uint16 (ftWord), int32 (ftInteger,
// ftAutoInc) or int64 (ftLargeint). Values outside the type's range are refused.
class TIntegerField : public TNumericField {
 public:
  explicit TIntegerField(TComponent* owner = nullptr, TFieldType dataType = ftInteger);

  int DataSize() const override;
  Variant AsVariant() const override;
  std::string AsString() const override;
  void SetAsString(const std::string& value) override;
  int32_t AsInteger() const override;
  void SetAsInteger(int32_t value) override { SetAsLargeInt(value); }
  int64_t AsLargeInt() const override;
  void SetAsLargeInt(int64_t value) override;
  double AsFloat() const override { return static_cast<double>(AsLargeInt()); }
  // Rounds half away from zero.
  void SetAsFloat(double value) override;
  bool AsBoolean() const override { return AsLargeInt() != 0; }
  void SetAsBoolean(bool value) override { SetAsLargeInt(value ? 1 : 0); }

 protected:
  void SetVarValue(const Variant& value) override;
  std::string GetText(bool displayText) const override;

 private:
  bool ReadValue(int64_t& value) const;
};

class TSmallintField : public TIntegerField {
 public:
  explicit TSmallintField(TComponent* owner = nullptr) : TIntegerField(owner, ftSmallint) {}
};

class TWordField : public TIntegerField {
 public:
  explicit TWordField(TComponent* owner = nullptr) : TIntegerField(owner, ftWord) {}
};

// ftAutoInc: the engine gives the value when the record is posted.
class TAutoIncField : public TIntegerField {
 public:
  explicit TAutoIncField(TComponent* owner = nullptr);
};

class TLargeintField : public TIntegerField {
 public:
  explicit TLargeintField(TComponent* owner = nullptr) : TIntegerField(owner, ftLargeint) {}
};

// ftFloat (and ftCurrency through TCurrencyField): native value a double. Without a display
// pattern the text is the general format with 15 digits, or for a currency field the amount
// with CurrencyDecimals decimals and the currency sign ("1.234,50 €"; editing: "1234,50").
class TFloatField : public TNumericField {
 public:
  explicit TFloatField(TComponent* owner = nullptr, TFieldType dataType = ftFloat);

  int DataSize() const override { return 8; }
  bool Currency() const { return currency_; }
  void SetCurrency(bool value) { currency_ = value; }
  // Significant digits (default 15); informative only.
  int Precision() const { return precision_; }
  void SetPrecision(int value) { precision_ = value; }

  Variant AsVariant() const override;
  std::string AsString() const override;
  void SetAsString(const std::string& value) override;
  int32_t AsInteger() const override;
  void SetAsInteger(int32_t value) override { SetAsFloat(value); }
  int64_t AsLargeInt() const override;
  void SetAsLargeInt(int64_t value) override { SetAsFloat(static_cast<double>(value)); }
  double AsFloat() const override;
  void SetAsFloat(double value) override;

 protected:
  void SetVarValue(const Variant& value) override;
  std::string GetText(bool displayText) const override;

 private:
  bool currency_ = false;
  int precision_ = 15;
};

class TCurrencyField : public TFloatField {
 public:
  explicit TCurrencyField(TComponent* owner = nullptr);
};

}  // namespace vz

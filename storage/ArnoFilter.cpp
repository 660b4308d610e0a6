/*
 * Turns the parsed conditions of a filter into comparisons on raw record bytes. Parse builds the
 * conditions once. Prepare then binds them to one store: it resolves names to field descriptors
 * and converts constants into the left field's slot form. Accepts tests each record against those
 * bindings. The bindings sit in a vector parallel to the conditions, so Prepare must run before
 * Accepts and again for any other store.
 */
#include "storage/ArnoFilter.h"

#include <algorithm>

#include "db/DatabaseError.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "storage/ArnoCompare.h"
#include "storage/ArnoCursor.h"
#include "storage/ArnoStoreError.h"
#include "storage/ArnoValueText.h"

namespace vz {

namespace {

[[noreturn]] void FieldNotFound(const std::string& name) {
  throw EArnoStoreError(FormatMessage("Field %s is not found", {AnsiToUtf8(name)}));
}

[[noreturn]] void ComparisonError() {
  throw EArnoStoreError("Error in comparison expression");
}

// Turns a comparison result into the operator's verdict. An operator not listed, coLike included,
// holds for any result, because Test decides LIKE before this is reached.
bool Holds(TArnoCompareOperator op, int r) {
  switch (op) {
    case coEqual:
      return r == 0;
    case coGreater:
      return r > 0;
    case coLess:
      return r < 0;
    case coGreaterEqual:
      return r >= 0;
    case coLessEqual:
      return r <= 0;
    case coNotEqual:
      return r != 0;
    default:
      return true;
  }
}

// The text a constant is stored from: TRUE is a value only for a Boolean field.
std::string ConstantText(const TArnoCField& condition, const TArnoField& field) {
  if (condition.ValueKind == tkTrue) return field.TypeCode == TArnoFieldType::Boolean ? "TRUE" : "";
  return condition.ResolvedText;
}

}  // namespace

// A condition bound to the fields of one store. The descriptors are the store's and are used
// only until the next Prepare; the constant's slot owns its heap text.
struct ArnoFilter::Binding {
  Binding() = default;
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;
  // A String constant's slot owns a heap text, so the slot is freed according to its own type, and
  // a binding cannot be copied.
  ~Binding() {
    if (!constant.empty()) FreeHeapValue(constant.data(), constantType);
  }

  const TArnoField* field = nullptr;
  const TArnoField* other = nullptr;  // the right-hand field of a field-to-field condition
  // The descriptor the comparison reads both slots with: the left field's, wide enough for
  // the longer of two short texts.
  TArnoField compareAs;
  std::vector<uint8_t> constant;  // the right-hand constant in the left field's slot form
  TArnoFieldType constantType = TArnoFieldType::Unknown;
};

ArnoFilter::ArnoFilter() = default;
ArnoFilter::~ArnoFilter() = default;

std::unique_ptr<ArnoFilter> ArnoFilter::Parse(const std::string& text) {
  TArnoParser parser;
  parser.Tokenize(text);
  auto filter = std::make_unique<ArnoFilter>();
  parser.ParseConditions(filter->conditions_, 0);
  return filter;
}

void ArnoFilter::Prepare(TArnoCursor& store) {
  // The bindings are built in a fresh vector and replace the old ones only when every condition
  // binds, so a failure keeps the previous bindings.
  std::vector<Binding> bindings(conditions_.size());
  for (size_t i = 0; i < conditions_.size(); ++i) Bind(conditions_[i], bindings[i], store);
  bindings_ = std::move(bindings);
}

void ArnoFilter::Bind(TArnoCField& condition, Binding& binding, TArnoCursor& store) {
  const TArnoField* field = store.FindFieldDesc(condition.FieldName);
  if (!field) FieldNotFound(condition.FieldName);
  binding.field = field;
  binding.compareAs = *field;
  // The resolved text and the mask are cleared first, so nothing from an earlier Prepare against
  // another store carries over.
  condition.ResolvedText.clear();
  condition.Mask.reset();
  const TArnoTokenKind kind = condition.ValueKind;
  if (kind == tkIdentifier || kind == tkString) {
    binding.other = store.FindFieldDesc(condition.ValueText);
    if (!binding.other) {
      if (kind == tkIdentifier) FieldNotFound(condition.ValueText);
      condition.ResolvedText = condition.ValueText;
      if (condition.Operator == coLike)
        condition.Mask = std::make_shared<TArnoMask>(condition.ValueText);
    }
  } else if (kind == tkNumber) {
    double number = 0;
    // The number is only checked here; TextToFieldValue later converts the text itself.
    if (!TryStrToFloat(condition.ValueText, number)) ComparisonError();
    condition.ResolvedText = condition.ValueText;
  }
  if (condition.Operator == coLike) {
    if (!condition.Mask) ComparisonError();
    return;
  }
  if (binding.other) {
    // Both slots are read with the wider size: a SmallStr of size 10 compared with one of size 20
    // is compared as size 20.
    binding.compareAs.Size = std::max(field->Size, binding.other->Size);
    return;
  }
  // The constant slot is zero-filled to the field's width before the text is converted into it.
  binding.constant.assign(field->Width, 0);
  binding.constantType = field->TypeCode;
  TextToFieldValue(binding.constant.data(), ConstantText(condition, *field), *field);
}

bool ArnoFilter::Accepts(const uint8_t* record, bool caseInsensitive) {
  for (size_t i = 0; i < bindings_.size(); ++i) {
    if (!Test(conditions_[i], bindings_[i], record, caseInsensitive)) return false;
  }
  return true;
}

bool ArnoFilter::Test(const TArnoCField& condition, const Binding& binding, const uint8_t* record,
                      bool caseInsensitive) {
  const TArnoField& field = *binding.field;
  if (condition.Operator == coLike)
    return condition.Mask->Matches(FieldValueToText(record, field, false));
  const uint8_t* right = binding.constant.data();
  if (binding.other) {
    // Type equality is checked for each record, so a mismatch raises an error on the first record
    // tested, not in Prepare.
    if (binding.other->TypeCode != field.TypeCode)
      throw EArnoStoreError("Types of compared fields are not equal");
    right = record + binding.other->Offset;
  }
  const int r =
      CompareFieldValues(record + field.Offset, right, binding.compareAs, caseInsensitive);
  return Holds(condition.Operator, r);
}

}  // namespace vz

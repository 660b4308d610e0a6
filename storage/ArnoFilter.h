#pragma once
// ArnoFilter: the conditions of a Filter text, bound to a table's fields before each use and
// tested against its records. Conditions are tested in text order and the first that fails
// rejects the record; no condition accepts every record.
//
// Binding (Prepare) resolves the names without regard to case: the left side must name a field
// ("Field %s is not found"); a value identifier or literal that names a field makes the
// condition field-to-field; otherwise the value becomes a constant in the left field's stored
// form (NULL and FALSE the empty value, TRUE true on a Boolean field and empty on any other).
// A number token that is no number, and LIKE against anything but a literal naming no field,
// raise "Error in comparison expression" there, instead of comparing a meaningless value.
// LIKE compares the field's value as text with a TArnoMask, always ignoring case; the other
// operators compare stored values (CompareFieldValues) with the case flag given.
//
// Failures of binding and testing are EArnoStoreError (the dataset raises them as its own
// errors); a bad mask raises the mask's plain Exception.
#include <memory>
#include <string>
#include <vector>

#include "storage/ArnoFilterConditions.h"
#include "storage/ArnoParser.h"
#include "storage/ArnoRecord.h"

namespace vz {

class ArnoFilter : public ArnoFilterConditions {
 public:
  ArnoFilter();
  ~ArnoFilter() override;
  ArnoFilter(const ArnoFilter&) = delete;
  ArnoFilter& operator=(const ArnoFilter&) = delete;

  // The conditions of `text`, read with the program's settings (decimal comma). Raises the
  // parser's EDatabaseError.
  static std::unique_ptr<ArnoFilter> Parse(const std::string& text);

  const std::vector<TArnoCField>& Conditions() const { return conditions_; }

  void Prepare(TArnoCursor& store) override;
  bool Accepts(const uint8_t* record, bool caseInsensitive) override;

 private:
  struct Binding;

  void Bind(TArnoCField& condition, Binding& binding, TArnoCursor& store);
  static bool Test(const TArnoCField& condition, const Binding& binding, const uint8_t* record,
                   bool caseInsensitive);

  std::vector<TArnoCField> conditions_;
  std::vector<Binding> bindings_;  // one per condition after Prepare
};

}  // namespace vz

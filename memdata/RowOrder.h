#pragma once
// The order of an in-memory dataset's rows by one column, as SortedField and SortOptions give
// it: nulls first (in either direction), then the column's values by CompareValues (descending
// with soDesc, texts without regard to case with soCaseInsensitive), and rows with equal values
// by their RecId, ascending. RecId values are distinct, so the order is total: every sort of the
// same rows gives the same sequence.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "db/DataSetTypes.h"
#include "memdata/MemValues.h"

namespace vz {

class TMemField;
class TMemFields;

enum TSortOption : std::uint8_t { soDesc, soCaseInsensitive };
using TSortOptions = EnumSet<TSortOption>;

class RowOrder {
 public:
  // The order of `store`'s rows by `column`; ties go by `recId`'s values or, without a RecId
  // column, by the rows' ids. All must outlive the object, and the rows must not change under it.
  RowOrder(const TMemFields& store, const TMemField& column, const TMemField* recId,
           TSortOptions options);

  // -1, 0 or 1 as stored row `a` comes before, is, or comes after stored row `b`.
  int Compare(std::size_t a, std::size_t b) const;
  // -1, 0 or 1 as the value of row `row` comes before, equals or comes after `key` (a value of
  // the column's type), leaving ties aside.
  int CompareWithKey(std::size_t row, ValueArea key) const;
  // All stored row indexes in this order. Texts are collated once per row, not per comparison.
  std::vector<std::size_t> SortedRows() const;

 private:
  int CompareValuesOf(std::size_t a, std::size_t b) const;
  int CompareTies(std::size_t a, std::size_t b) const;
  ValueArea Cell(std::size_t row) const;

  const TMemFields& store_;
  const TMemField& column_;
  const TMemField* recId_;
  bool descending_;
  bool caseInsensitive_;
};

}  // namespace vz

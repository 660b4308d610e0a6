#pragma once
// Ordering of stored values: sorting, searching, ranges, key checks and filters all compare
// records through these functions. Every comparison here is a total order (NaN and the
// locale collation included), so sorts are well defined.
#include <string_view>
#include <vector>

#include "storage/ArnoRecord.h"

namespace vz {

class TArnoEntry;

// Texts up to their first zero byte. An empty text sorts before any other. Case-sensitive:
// byte by byte as unsigned values, a shorter text before a longer one it begins. Case-
// insensitive: the Italian collation ignoring case (AnsiCompareText) over the whole texts.
// Returns <0, 0 or >0.
int CompareStrValues(std::string_view a, std::string_view b, bool caseInsensitive);

// Two slots of `field` (slot = record + field.Offset). Booleans sort true first; a NaN sorts
// before every number; a right-aligned SmallStr sorts shorter texts first; blobs, Graphic and
// Unknown never differ. Returns <0, 0 or >0.
int CompareFieldValues(const uint8_t* a, const uint8_t* b, const TArnoField& field,
                       bool caseInsensitive);

// The first non-zero CompareFieldValues (case-sensitive) over the first `count` fields of
// `fields` (all when count is negative); 0 when they are all equal or the list is empty.
int CompareKeys(const uint8_t* a, const uint8_t* b, const TArnoFieldList& fields, int count = -1);

// Settings of an entry sort: the fields in order, texts ignoring case, results negated.
struct ArnoSortSpec {
  TArnoFieldList fields;
  bool caseInsensitive = false;
  bool descending = false;
};

// Compares the records of two live entries by `spec`.
int CompareEntries(const TArnoEntry& a, const TArnoEntry& b, const ArnoSortSpec& spec);

// Sorts live entries (each with a record) by `spec`. Entries that compare equal end up in
// no particular order.
void SortEntryList(std::vector<TArnoEntry*>& entries, const ArnoSortSpec& spec);

}  // namespace vz

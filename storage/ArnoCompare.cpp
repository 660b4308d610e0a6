#include "storage/ArnoCompare.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "rtl/Text.h"
#include "storage/ArnoCursor.h"

namespace vz {
namespace {

std::string_view UpToZero(std::string_view text) {
  return text.substr(0, std::min(text.size(), text.find('\0')));
}

std::string_view SmallStrText(const uint8_t* slot, const TArnoField& field) {
  return UpToZero(std::string_view(reinterpret_cast<const char*>(slot), field.Size + 1u));
}

template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareDoubles(double a, double b) {
  bool nanA = std::isnan(a);
  bool nanB = std::isnan(b);
  if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? -1 : 1);
  return Order(a, b);
}

// A present text sorts after a missing one; two missing ones are equal.
int CompareHeapTexts(std::string_view a, bool hasA, std::string_view b, bool hasB,
                     bool caseInsensitive) {
  if (hasA && hasB) return CompareStrValues(a, b, caseInsensitive);
  return hasA ? 1 : (hasB ? -1 : 0);
}

}  // namespace

int CompareStrValues(std::string_view a, std::string_view b, bool caseInsensitive) {
  a = UpToZero(a);
  b = UpToZero(b);
  if (a.empty() || b.empty()) return Order(a.size(), b.size());
  if (caseInsensitive) return AnsiCompareText(a, b);
  size_t common = std::min(a.size(), b.size());
  int result = std::memcmp(a.data(), b.data(), common);
  return result != 0 ? result : Order(a.size(), b.size());
}

int CompareFieldValues(const uint8_t* a, const uint8_t* b, const TArnoField& field,
                       bool caseInsensitive) {
  switch (field.TypeCode) {
    case TArnoFieldType::SmallInt:
      return LoadSlot<int16_t>(a) - LoadSlot<int16_t>(b);
    case TArnoFieldType::Integer:
    case TArnoFieldType::Date:
    case TArnoFieldType::Time:
    case TArnoFieldType::AutoInc:
      return Order(LoadSlot<int32_t>(a), LoadSlot<int32_t>(b));
    case TArnoFieldType::Boolean:
      return Order(LoadSlot<uint16_t>(b) != 0, LoadSlot<uint16_t>(a) != 0);
    case TArnoFieldType::Double:
    case TArnoFieldType::Currency:
    case TArnoFieldType::DateTime:
      return CompareDoubles(LoadSlot<double>(a), LoadSlot<double>(b));
    case TArnoFieldType::SmallStr: {
      std::string_view textA = SmallStrText(a, field);
      std::string_view textB = SmallStrText(b, field);
      if (field.RightAligned && textA.size() != textB.size())
        return Order(textA.size(), textB.size());
      return CompareStrValues(textA, textB, caseInsensitive);
    }
    case TArnoFieldType::String:
      return CompareHeapTexts(StrSlotText(a), LoadSlot<void*>(a) != nullptr, StrSlotText(b),
                              LoadSlot<void*>(b) != nullptr, caseInsensitive);
    case TArnoFieldType::Memo:
    case TArnoFieldType::FmtMemo:
      return CompareHeapTexts(MemoSlotText(a), !BlobSlotBytes(a).empty(), MemoSlotText(b),
                              !BlobSlotBytes(b).empty(), caseInsensitive);
    default:
      return 0;
  }
}

int CompareKeys(const uint8_t* a, const uint8_t* b, const TArnoFieldList& fields, int count) {
  size_t limit = count < 0 ? fields.size() : std::min(fields.size(), static_cast<size_t>(count));
  for (size_t i = 0; i < limit; ++i) {
    const TArnoField& field = *fields[i];
    int result = CompareFieldValues(a + field.Offset, b + field.Offset, field, false);
    if (result != 0) return result;
  }
  return 0;
}

int CompareEntries(const TArnoEntry& a, const TArnoEntry& b, const ArnoSortSpec& spec) {
  for (const TArnoField* field : spec.fields) {
    int result = CompareFieldValues(a.Data() + field->Offset, b.Data() + field->Offset, *field,
                                    spec.caseInsensitive);
    if (result != 0) return spec.descending ? -result : result;
  }
  return 0;
}

void SortEntryList(std::vector<TArnoEntry*>& entries, const ArnoSortSpec& spec) {
  if (spec.fields.empty()) return;
  std::sort(entries.begin(), entries.end(), [&spec](const TArnoEntry* a, const TArnoEntry* b) {
    return CompareEntries(*a, *b, spec) < 0;
  });
}

}  // namespace vz

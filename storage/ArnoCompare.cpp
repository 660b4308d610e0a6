/*
 * Compares raw record slots field by field and sorts store entries. CompareFieldValues is the
 * base; CompareKeys and CompareEntries chain it over a field list. SortEntryList uses
 * CompareEntries directly unless a case-insensitive sort involves a text field. In that case it
 * builds one collation key per text value up front and compares keys bytewise, using
 * CompareFieldValues only for the other fields. Text slots come as fixed SmallStr bytes, heap
 * String pointers or memo blobs.
 */
#include "storage/ArnoCompare.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <utility>

#include "rtl/CollationKey.h"
#include "rtl/Text.h"
#include "storage/ArnoCursor.h"

namespace vz {
namespace {

// find returns npos, larger than any size, when there is no zero byte, so min keeps the whole
// view.
std::string_view UpToZero(std::string_view text) {
  return text.substr(0, std::min(text.size(), text.find('\0')));
}

std::string_view SmallStrText(const uint8_t* slot, const TArnoField& field) {
  // The view spans Size + 1 bytes of the slot, and the text ends at the first zero within them.
  return UpToZero(std::string_view(reinterpret_cast<const char*>(slot), field.Size + 1u));
}

template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareDoubles(double a, double b) {
  bool nanA = std::isnan(a);
  bool nanB = std::isnan(b);
  // Two NaNs are equal and a NaN sorts first, which keeps the order total where < alone would not.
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
  // An empty side decides by length alone: empty against empty gives 0, and empty against "a"
  // gives -1 without consulting the collation.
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
      // The arguments are swapped so a non-zero (true) slot orders first: a=true, b=false gives
      // Order(false, true) = -1.
      return Order(LoadSlot<uint16_t>(b) != 0, LoadSlot<uint16_t>(a) != 0);
    case TArnoFieldType::Double:
    case TArnoFieldType::Currency:
    case TArnoFieldType::DateTime:
      return CompareDoubles(LoadSlot<double>(a), LoadSlot<double>(b));
    case TArnoFieldType::SmallStr: {
      std::string_view textA = SmallStrText(a, field);
      std::string_view textB = SmallStrText(b, field);
      // Right-aligned texts compare by length first, so "9" sorts before "10"; equal lengths fall
      // through to the text comparison.
      if (field.RightAligned && textA.size() != textB.size())
        return Order(textA.size(), textB.size());
      return CompareStrValues(textA, textB, caseInsensitive);
    }
    case TArnoFieldType::String:
      // A null heap pointer means no text; a pointer to an empty text still counts as present and
      // sorts after a missing one.
      return CompareHeapTexts(StrSlotText(a), LoadSlot<void*>(a) != nullptr, StrSlotText(b),
                              LoadSlot<void*>(b) != nullptr, caseInsensitive);
    case TArnoFieldType::Memo:
    case TArnoFieldType::FmtMemo:
      return CompareHeapTexts(MemoSlotText(a), !BlobSlotBytes(a).empty(), MemoSlotText(b),
                              !BlobSlotBytes(b).empty(), caseInsensitive);
    // Other kinds report equal, so they never split a key or reorder a sort.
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
    // Negating the first differing field reverses the whole lexicographic order.
    if (result != 0) return spec.descending ? -result : result;
  }
  return 0;
}

namespace {

bool IsTextType(TArnoFieldType code) {
  return code == TArnoFieldType::SmallStr || code == TArnoFieldType::String ||
         code == TArnoFieldType::Memo || code == TArnoFieldType::FmtMemo;
}

// Marks before a text's collation key, in the order CompareFieldValues gives them.
constexpr char kNoText = 0;
constexpr char kEmptyText = 1;
constexpr char kSomeText = 2;

// Appends the key of a text slot: two keys compare byte by byte (unsigned, a prefix first) as
// CompareFieldValues compares their slots ignoring case.
void AppendTextKey(const uint8_t* slot, const TArnoField& field, std::string& keys) {
  std::string_view text;
  bool present = true;
  if (field.TypeCode == TArnoFieldType::SmallStr) {
    text = SmallStrText(slot, field);
    // Declared sizes stay below 256, so one byte holds any length.
    if (field.RightAligned) keys.push_back(static_cast<char>(text.size()));
  } else if (field.TypeCode == TArnoFieldType::String) {
    present = LoadSlot<void*>(slot) != nullptr;
    text = StrSlotText(slot);
  } else {
    present = !BlobSlotBytes(slot).empty();
    text = MemoSlotText(slot);
  }
  // Missing and empty texts collate no characters, so only the mark tells them apart: missing 0,
  // empty 1, text 2 followed by its key.
  if (!present || text.empty()) {
    keys.push_back(present ? kEmptyText : kNoText);
    return;
  }
  keys.push_back(kSomeText);
  // The 8-bit text is widened before its collation key is appended after the mark.
  AppendCollationKey(AnsiToWide(text), true, keys);
}

// A case-insensitive sort collates each text once, into its key, instead of on every
// comparison; the other fields compare as CompareEntries does.
void SortByTextKeys(std::vector<TArnoEntry*>& entries, const ArnoSortSpec& spec) {
  // Every entry contributes exactly textCount spans, so the comparator finds entry i's k-th text
  // key at spans[i * textCount + k].
  const size_t textCount = static_cast<size_t>(
      std::count_if(spec.fields.begin(), spec.fields.end(),
                    [](const TArnoField* field) { return IsTextType(field->TypeCode); }));
  std::string keys;
  std::vector<std::pair<size_t, size_t>> spans;  // offset and length, textCount per entry
  spans.reserve(entries.size() * textCount);
  {
    // The scratch record lives only in this block, so it is released before sorting. entries is
    // not empty here, because SortEntryList comes this way only for more than one entry.
    ScratchRecord scratch(entries.front()->Owner());
    // Only the text fields of the sort are decoded from records not decoded yet.
    std::vector<uint8_t> wanted;
    for (const TArnoField& field : scratch.store.Fields()) {
      // A stored field is wanted when a text field of the sort shares its offset; numeric sort
      // fields are read later through Data() and are not decoded here.
      wanted.push_back(
          std::any_of(spec.fields.begin(), spec.fields.end(), [&](const TArnoField* f) {
            return f->Offset == field.Offset && IsTextType(f->TypeCode);
          }));
    }
    for (const TArnoEntry* entry : entries) {
      // values may point at scratch, which the next peek overwrites, so every key of this entry is
      // appended before moving on.
      const uint8_t* values = scratch.store.PeekEntryValues(*entry, scratch.record.get(), wanted);
      for (const TArnoField* field : spec.fields) {
        if (!IsTextType(field->TypeCode)) continue;
        const size_t start = keys.size();
        AppendTextKey(values + field->Offset, *field, keys);
        spans.emplace_back(start, keys.size() - start);
      }
    }
  }
  const std::string_view all(keys);
  auto compare = [&](size_t a, size_t b) {
    size_t text = 0;
    for (const TArnoField* field : spec.fields) {
      int result = 0;
      if (IsTextType(field->TypeCode)) {
        const auto& [offsetA, lengthA] = spans[a * textCount + text];
        const auto& [offsetB, lengthB] = spans[b * textCount + text];
        // string_view compare orders bytes as unsigned with a prefix first, matching how
        // AppendTextKey lays out keys.
        result = all.substr(offsetA, lengthA).compare(all.substr(offsetB, lengthB));
        ++text;
      } else {
        result = CompareFieldValues(entries[a]->Data() + field->Offset,
                                    entries[b]->Data() + field->Offset, *field, true);
      }
      if (result != 0) return spec.descending ? result > 0 : result < 0;
    }
    return false;
  };
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorting indexes rather than pointers keeps each entry aligned with its spans.
  std::sort(order.begin(), order.end(), compare);
  std::vector<TArnoEntry*> sorted;
  sorted.reserve(entries.size());
  for (size_t index : order) sorted.push_back(entries[index]);
  entries.swap(sorted);
}

}  // namespace

void SortEntryList(std::vector<TArnoEntry*>& entries, const ArnoSortSpec& spec) {
  if (spec.fields.empty()) return;
  // The key path needs at least one text field and two entries; otherwise plain comparisons are
  // used.
  if (spec.caseInsensitive && entries.size() > 1 &&
      std::any_of(spec.fields.begin(), spec.fields.end(),
                  [](const TArnoField* field) { return IsTextType(field->TypeCode); })) {
    SortByTextKeys(entries, spec);
    return;
  }
  std::sort(entries.begin(), entries.end(), [&spec](const TArnoEntry* a, const TArnoEntry* b) {
    return CompareEntries(*a, *b, spec) < 0;
  });
}

}  // namespace vz

#pragma once
// Field descriptors and the in-memory record of the table engine.
//
// A record is a zero-filled block of RecordSize bytes with one slot per field at the field's
// Offset. Numbers, dates and short texts live in their slot; a String slot holds a pointer
// to a zero-terminated heap text, a blob slot (BLOB, Memo, FmtMemo, Graphic) a pointer to a
// heap block followed by its int32 length. A null pointer means "empty". Slots are packed, so
// every access goes through the helpers below (unaligned-safe). A record owns its heap
// values: CopyRecordValues duplicates them and FreeRecordValues releases them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/ArnoFieldType.h"

namespace vz {

// One field of a table, in field order.
struct TArnoField {
  std::string Name;  // as read from the descriptor text (Windows-1252)
  std::string TablePrefix = "XXX";
  uint16_t Width = 0;  // bytes of the slot
  uint16_t Size = 0;   // declared size of SmallStr/String, else 0
  int32_t Offset = 0;  // slot offset in a record
  TArnoFieldType TypeCode = TArnoFieldType::Unknown;
  // Only SmallStr comparison looks at it: a right-aligned SmallStr compares shorter texts
  // first. Set from the descriptors for numeric types and by the dataset for index fields.
  bool RightAligned = false;
};

using TArnoFieldList = std::vector<TArnoField*>;

// A record block; its heap values must be released with FreeRecordValues before it dies.
using ArnoRecordBytes = std::unique_ptr<uint8_t[]>;

// Plain little-endian slot values (int16_t, uint16_t, int32_t, double).
template <typename T>
T LoadSlot(const uint8_t* slot) {
  T value;
  std::memcpy(&value, slot, sizeof value);
  return value;
}
template <typename T>
void StoreSlot(uint8_t* slot, T value) {
  std::memcpy(slot, &value, sizeof value);
}

// The text of a String slot up to its terminator; empty when the slot holds none. The view
// is valid until the slot is changed or freed.
std::string_view StrSlotText(const uint8_t* slot);
// Frees the slot's text and stores a copy of `text` (empty text: the slot becomes empty).
void SetStrSlotText(uint8_t* slot, std::string_view text);

// The bytes of a blob slot; empty when the slot holds none. Valid until the slot changes.
std::span<const uint8_t> BlobSlotBytes(const uint8_t* slot);
// Frees the slot's block and stores a copy of `bytes` (no bytes: the slot becomes empty). The
// copy is followed by a zero byte that the length does not count, so memo texts always end.
void SetBlobSlotBytes(uint8_t* slot, std::span<const uint8_t> bytes);
// A memo's text: its bytes up to the first zero byte.
std::string_view MemoSlotText(const uint8_t* slot);

// Frees the heap value of a String or blob slot and clears the whole slot; other types are
// left alone.
void FreeHeapValue(uint8_t* slot, TArnoFieldType code);
// Replace the target's heap value with a copy of the source's.
void CopyStrValue(const uint8_t* source, uint8_t* target);
void CopyBlobValue(const uint8_t* source, uint8_t* target);

// Copies every slot of `source` into `target` (same layout), duplicating heap values and
// freeing the ones `target` held. Copying a record onto itself does nothing.
void CopyRecordValues(std::span<const TArnoField> fields, const uint8_t* source, uint8_t* target);
// Frees every heap value of `record` and clears those slots.
void FreeRecordValues(std::span<const TArnoField> fields, uint8_t* record);

// True when all `count` bytes are 0 (also for count 0).
bool IsAllZero(const uint8_t* bytes, size_t count);

}  // namespace vz

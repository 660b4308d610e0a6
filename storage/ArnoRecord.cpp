/*
 * Manages heap values held in record slots. A String slot holds a pointer to a zero-terminated
 * heap copy, and a blob slot holds a pointer followed by a 32-bit length. Setters copy the new
 * value before freeing the old block. CopyRecordValues gives the target its own heap blocks, and
 * FreeRecordValues releases them field by field.
 */
#include "storage/ArnoRecord.h"

#include <algorithm>

namespace vz {
namespace {

uint8_t* LoadPointer(const uint8_t* slot) {
  return LoadSlot<uint8_t*>(slot);
}

// A heap block of `count` bytes plus a terminating zero.
uint8_t* NewHeapCopy(const void* bytes, size_t count) {
  // The extra zero lets a string slot be read as a C string.
  auto* block = new uint8_t[count + 1];
  std::memcpy(block, bytes, count);
  block[count] = 0;
  return block;
}

void FreePointer(uint8_t* slot) {
  // delete[] on null does nothing, and clearing the slot makes a second free harmless.
  delete[] LoadPointer(slot);
  StoreSlot<uint8_t*>(slot, nullptr);
}

}  // namespace

std::string_view StrSlotText(const uint8_t* slot) {
  const uint8_t* text = LoadPointer(slot);
  if (text == nullptr) return {};
  return std::string_view(reinterpret_cast<const char*>(text));
}

void SetStrSlotText(uint8_t* slot, std::string_view text) {
  // The text is cut at its first zero, and an empty result stores null instead of a block.
  text = text.substr(0, std::min(text.size(), text.find('\0')));
  // Copy before freeing: `text` may view the slot's own value.
  uint8_t* copy = text.empty() ? nullptr : NewHeapCopy(text.data(), text.size());
  FreePointer(slot);
  StoreSlot<uint8_t*>(slot, copy);
}

std::span<const uint8_t> BlobSlotBytes(const uint8_t* slot) {
  const uint8_t* block = LoadPointer(slot);
  int32_t length = LoadSlot<int32_t>(slot + sizeof(void*));
  // A null block, or a length of zero or less, reads as empty.
  if (block == nullptr || length <= 0) return {};
  return {block, static_cast<size_t>(length)};
}

void SetBlobSlotBytes(uint8_t* slot, std::span<const uint8_t> bytes) {
  uint8_t* copy = bytes.empty() ? nullptr : NewHeapCopy(bytes.data(), bytes.size());
  FreePointer(slot);
  StoreSlot<uint8_t*>(slot, copy);
  StoreSlot<int32_t>(slot + sizeof(void*), static_cast<int32_t>(bytes.size()));
}

std::string_view MemoSlotText(const uint8_t* slot) {
  std::span<const uint8_t> bytes = BlobSlotBytes(slot);
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A memo ends at its first zero byte even when the stored length is longer.
  return text.substr(0, std::min(text.size(), text.find('\0')));
}

void FreeHeapValue(uint8_t* slot, TArnoFieldType code) {
  if (code == TArnoFieldType::String) {
    FreePointer(slot);
  } else if (IsBlobType(code)) {
    FreePointer(slot);
    StoreSlot<int32_t>(slot + sizeof(void*), 0);
  }
}

void CopyStrValue(const uint8_t* source, uint8_t* target) {
  if (source == target) return;
  SetStrSlotText(target, StrSlotText(source));
}

void CopyBlobValue(const uint8_t* source, uint8_t* target) {
  if (source == target) return;
  SetBlobSlotBytes(target, BlobSlotBytes(source));
}

void CopyRecordValues(std::span<const TArnoField> fields, const uint8_t* source, uint8_t* target) {
  if (source == target) return;
  for (const TArnoField& field : fields) {
    const uint8_t* from = source + field.Offset;
    uint8_t* to = target + field.Offset;
    if (field.TypeCode == TArnoFieldType::String) {
      CopyStrValue(from, to);
    } else if (IsBlobType(field.TypeCode)) {
      CopyBlobValue(from, to);
    } else {
      // Fixed-width values are copied as the field's raw bytes.
      std::memcpy(to, from, field.Width);
    }
  }
}

void FreeRecordValues(std::span<const TArnoField> fields, uint8_t* record) {
  for (const TArnoField& field : fields) FreeHeapValue(record + field.Offset, field.TypeCode);
}

bool IsAllZero(const uint8_t* bytes, size_t count) {
  return std::all_of(bytes, bytes + count, [](uint8_t b) { return b == 0; });
}

}  // namespace vz

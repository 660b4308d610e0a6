#pragma once
// Small tables made by code for the table-engine tests: a store created from field
// definitions, record buffers filled from texts, and hand-built table images.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/FieldDefs.h"
#include "rtl/Stream.h"
#include "storage/ArnoCursor.h"
#include "storage/ArnoDescriptors.h"
#include "storage/ArnoStoreError.h"
#include "storage/ArnoValueText.h"

namespace vz::testing {

struct FieldSpec {
  std::string name;
  TFieldType type;
  int size = 0;
};

// Loads `image` into `cursor`; returns whether it loaded, with the warning of a partial open
// or the message of the failure.
inline std::pair<bool, std::string> LoadImage(TArnoCursor& cursor, std::string image) {
  try {
    return {true, cursor.LoadTableStream(
                      std::span<uint8_t>(reinterpret_cast<uint8_t*>(image.data()), image.size()))};
  } catch (const EArnoStoreError& error) {
    return {false, error.Message()};
  }
}

inline std::unique_ptr<TArnoCursor> NewTable(const std::vector<FieldSpec>& specs) {
  TFieldDefs defs;
  for (const FieldSpec& spec : specs) defs.Add(spec.name, spec.type, spec.size);
  auto cursor = std::make_unique<TArnoCursor>();
  LoadImage(*cursor, EmptyTableImage(defs));
  return cursor;
}

// A record buffer of a store's layout that frees its heap values.
class RecordBuffer {
 public:
  explicit RecordBuffer(TArnoCursor& cursor) : cursor_(cursor), record_(cursor.NewRecord()) {}
  ~RecordBuffer() { cursor_.DisposeRecord(record_); }
  RecordBuffer& Set(const std::string& field, const std::string& text) {
    const TArnoField& f = *cursor_.FindFieldDesc(field);
    TextToFieldValue(record_.get() + f.Offset, text, f);
    return *this;
  }
  uint8_t* Data() { return record_.get(); }

 private:
  TArnoCursor& cursor_;
  ArnoRecordBytes record_;
};

using Values = std::vector<std::pair<std::string, std::string>>;

// Posts a new record with the given field texts; returns its entry.
inline TArnoEntry* Insert(TArnoCursor& cursor, const Values& values) {
  RecordBuffer buffer(cursor);
  for (const auto& [field, text] : values) buffer.Set(field, text);
  return &cursor.StoreRecord(buffer.Data(), kNoEntry);
}

inline std::string Text(TArnoCursor& cursor, const TArnoEntry& entry, const std::string& field,
                        bool oldValues = false) {
  return FieldValueToText(*cursor.FindFieldDesc(field), entry, false, oldValues);
}

inline std::string SaveImage(TArnoCursor& cursor) {
  TMemoryStream stream;
  cursor.WriteTableStream(stream);
  return std::string(stream.View());
}

// Little-endian image bytes written by hand.
class ImageBuilder {
 public:
  ImageBuilder& I32(int32_t value) { return Raw(&value, 4); }
  ImageBuilder& I16(int16_t value) { return Raw(&value, 2); }
  ImageBuilder& U8(uint8_t value) { return Raw(&value, 1); }
  ImageBuilder& Str(const std::string& text) { return Raw(text.data(), text.size()); }
  // Header of a plain image: TotalLength 0, 'S', the counts and the descriptor text.
  ImageBuilder& Header(int32_t records, int32_t fields, const std::string& descriptors) {
    return I32(0)
        .U8('S')
        .I32(records)
        .I32(fields)
        .I32(static_cast<int32_t>(descriptors.size()))
        .Str(descriptors);
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  ImageBuilder& Raw(const void* data, size_t size) {
    bytes_.append(static_cast<const char*>(data), size);
    return *this;
  }
  std::string bytes_;
};

}  // namespace vz::testing

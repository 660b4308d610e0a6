#include "memdata/MemDataStreamReader.h"

#include <cmath>
#include <utility>

#include "db/Field.h"
#include "memdata/MemData.h"
#include "rtl/Exception.h"

namespace vz {

namespace {

constexpr std::string_view kHeaderTag = "Ver";
// Bytes of a descriptor without its name: size, type number, name length.
constexpr std::size_t kDescriptorBytes = 8;
constexpr std::int16_t kMaxNameLength = 255;

[[noreturn]] void Incorrect() {
  throw EMemDataError("The data is incorrect");
}

// The fields a record fills: data fields, blobs included, in field order (never RecId).
bool IsStreamTarget(const TField* field) {
  return !field->Calculated() && !field->Lookup();
}

}  // namespace

TMemDataStreamReader::TMemDataStreamReader(TCustomMemData& dataSet, std::string_view bytes)
    : dataSet_(dataSet), stream_(bytes) {
  try {
    ReadHeader();
    ReadFieldTable();
  } catch (const EReadError&) {
    Incorrect();
  }
}

void TMemDataStreamReader::ReadHeader() {
  if (stream_.Remaining() >= kHeaderTag.size() && stream_.Bytes(kHeaderTag.size()) == kHeaderTag) {
    version_ = stream_.F64();
    if (!std::isfinite(version_)) Incorrect();
    if (version_ < 1.0) version_ = 1.0;
    return;
  }
  stream_.Seek(0);
  version_ = 0;
}

void TMemDataStreamReader::ReadFieldTable() {
  const std::int32_t count = stream_.I32();
  // Every descriptor takes at least its fixed bytes, which bounds the count by the data.
  if (count < 1 || static_cast<std::size_t>(count) > stream_.Remaining() / kDescriptorBytes) {
    Incorrect();
  }
  bool recordHasBytes = version_ > 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t size = stream_.I32();
    const std::int16_t typeNo = stream_.I16();
    const std::int16_t nameLength = stream_.I16();
    if (nameLength < 0 || nameLength > kMaxNameLength) Incorrect();
    if (size < 0 || size > kMaxDescriptorSize) Incorrect();
    std::string_view name = stream_.Bytes(static_cast<std::size_t>(nameLength));
    name = name.substr(0, name.find('\0'));
    TField* field = dataSet_.FindField(std::string(name));
    if (field && !IsStreamTarget(field)) field = nullptr;
    readers_.push_back(MakeFieldReader(std::string(name), typeNo, size, version_, field));
    const TFieldType type = readers_.back()->FieldType();
    if (size > 0 || IsBlobFieldType(type) || CharSize(type) > 0) recordHasBytes = true;
  }
  // A record of no bytes would repeat without end.
  if (!recordHasBytes) Incorrect();
}

void TMemDataStreamReader::Read() {
  targets_.clear();
  for (int i = 0; i < dataSet_.FieldCount(); ++i) {
    TField* field = dataSet_.Fields(i);
    if (!IsStreamTarget(field)) continue;
    // The first descriptor of a field's name gives its value.
    for (const auto& reader : readers_) {
      if (reader->Field() == field) {
        targets_.push_back({field, reader.get()});
        break;
      }
    }
  }
  while (!stream_.AtEnd()) {
    try {
      for (const auto& reader : readers_) reader->ReadValue(stream_, version_);
    } catch (const EReadError&) {
      return;
    }
    AddRecord();
  }
}

void TMemDataStreamReader::AddRecord() {
  TMemFields& store = dataSet_.store_;
  // One byte at least, so that the image has an address even without columns.
  std::vector<std::uint8_t> image(store.RowSize() + 1, 0);
  if (TField* recId = dataSet_.RecIdField()) {
    if (const TMemField* column = store.ColumnOf(recId)) {
      const auto id = static_cast<std::int32_t>(store.RowCount() + 1);
      column->WriteCell(image.data(), &id);
    }
  }
  BlobSlots slots(static_cast<std::size_t>(dataSet_.BlobFieldCount()));
  for (const auto& [field, reader] : targets_) {
    if (field->IsBlob()) {
      dataSet_.StoreBlobValue(slots, field->Offset(), reader->BlobText());
    } else if (const TMemField* column = store.ColumnOf(field)) {
      reader->WriteCell(*column, image.data());
    }
  }
  const std::size_t row = store.InsertRow(image.data(), store.RowCount(), true, true);
  if (!slots.empty()) store.Blobs().Store(store.RowIdAt(row), std::move(slots));
}

}  // namespace vz

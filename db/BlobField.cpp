/*
 * Every value goes through a stream from the owning dataset's CreateBlobStream: read streams are
 * rewound and read or copied whole, write streams are filled and released with reset before the
 * method returns.
 */
#include "db/BlobField.h"

#include <memory>

#include "db/DataSet.h"
#include "rtl/Stream.h"

namespace vz {

TBlobField::TBlobField(TComponent* owner, TFieldType dataType) : TField(owner, dataType) {}

void TBlobField::Clear() {
  // A write stream opened and released with nothing written leaves the value empty.
  CheckedDataSet()->CreateBlobStream(this, bmWrite).reset();
}

std::string TBlobField::AsString() const {
  std::unique_ptr<TStream> stream =
      CheckedDataSet()->CreateBlobStream(const_cast<TBlobField*>(this), bmRead);
  stream->SetPosition(0);
  // The size is read once and the whole value taken in one read; an empty blob gives "".
  return stream->ReadBytes(static_cast<std::size_t>(stream->Size()));
}

void TBlobField::SetAsString(const std::string& value) {
  std::unique_ptr<TStream> stream = CheckedDataSet()->CreateBlobStream(this, bmWrite);
  stream->WriteBytes(value);
  stream.reset();
}

Variant TBlobField::AsVariant() const {
  if (IsNull()) return Variant::Null();
  return Variant::FromAnsi(AsString());
}

void TBlobField::SetVarValue(const Variant& value) {
  SetAsString(value.ToAnsi());
}

void TBlobField::LoadFromStream(TStream& stream) {
  std::unique_ptr<TStream> blob = CheckedDataSet()->CreateBlobStream(this, bmWrite);
  blob->CopyFrom(stream, 0);
  blob.reset();
}

void TBlobField::SaveToStream(TStream& stream) const {
  std::unique_ptr<TStream> blob =
      CheckedDataSet()->CreateBlobStream(const_cast<TBlobField*>(this), bmRead);
  blob->SetPosition(0);
  // The size test means an empty value copies nothing into `stream`.
  if (blob->Size() > 0) stream.CopyFrom(*blob, blob->Size());
}

}  // namespace vz

#pragma once
// Blob fields: values held outside the record buffer and read and written only through the
// dataset's blob streams (CreateBlobStream). Memo fields hold Windows-1252 text.
#include <string>

#include "db/Field.h"

namespace vz {

class TStream;

// ftBlob, ftGraphic and the binary blob types. GetFieldData answers only whether the value is
// not empty.
class TBlobField : public TField {
 public:
  explicit TBlobField(TComponent* owner = nullptr, TFieldType dataType = ftBlob);

  bool IsBlob() const override { return true; }
  // Writes an empty value (the engine stores no value).
  void Clear() override;
  Variant AsVariant() const override;
  // The value's bytes.
  std::string AsString() const override;
  void SetAsString(const std::string& value) override;
  // Replaces the value with the whole of `stream` (from its start).
  void LoadFromStream(TStream& stream);
  // Appends the value to `stream` at its position.
  void SaveToStream(TStream& stream) const;

 protected:
  void SetVarValue(const Variant& value) override;
};

class TMemoField : public TBlobField {
 public:
  explicit TMemoField(TComponent* owner = nullptr, TFieldType dataType = ftMemo)
      : TBlobField(owner, dataType) {}
};

class TGraphicField : public TBlobField {
 public:
  explicit TGraphicField(TComponent* owner = nullptr) : TBlobField(owner, ftGraphic) {}
};

}  // namespace vz

/*
 * Maps a field type to the field class that handles it and returns a newly allocated instance with
 * the given owner. The memo and blob classes also receive the type, because one class serves
 * several types. Any type not listed becomes a plain TField, whose value cannot be read or
 * written.
 */
#include "db/FieldFactory.h"

#include "db/BlobField.h"
#include "db/BooleanField.h"
#include "db/DateTimeFields.h"
#include "db/NumericFields.h"
#include "db/StringFields.h"

namespace vz {

TField* CreateFieldOfType(TFieldType type, TComponent* owner) {
  switch (type) {
    case ftString:
      return new TStringField(owner);
    case ftGuid:
      return new TGuidField(owner);
    case ftWideString:
      return new TWideStringField(owner);
    case ftSmallint:
      return new TSmallintField(owner);
    case ftWord:
      return new TWordField(owner);
    case ftInteger:
      return new TIntegerField(owner);
    case ftAutoInc:
      return new TAutoIncField(owner);
    case ftLargeint:
      return new TLargeintField(owner);
    case ftBoolean:
      return new TBooleanField(owner);
    case ftFloat:
      return new TFloatField(owner);
    case ftCurrency:
      return new TCurrencyField(owner);
    case ftDate:
      return new TDateField(owner);
    case ftTime:
      return new TTimeField(owner);
    case ftDateTime:
      return new TDateTimeField(owner);
    case ftMemo:
    case ftFmtMemo:
      return new TMemoField(owner, type);
    case ftGraphic:
      return new TGraphicField(owner);
    case ftBlob:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
      return new TBlobField(owner, type);
    default:
      // This covers types without a class of their own, such as ftBCD and ftBytes.
      return new TField(owner, type);
  }
}

}  // namespace vz

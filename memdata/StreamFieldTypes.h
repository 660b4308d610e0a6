#pragma once
// The numbers the binary data stream gives field types. A type without a number cannot be a
// column of the in-memory dataset (TCustomMemData::IsFieldTypeSupported).
//
//   no. type          no. type          no. type
//   1   ftString      9   ftDate        17  ftParadoxOle
//   2   ftSmallint    10  ftTime        18  ftDBaseOle
//   3   ftInteger     11  ftDateTime    19  ftTypedBinary
//   4   ftWord        12  ftAutoInc     20  ftWideString
//   5   ftBoolean     13  ftBlob        21  ftLargeint
//   6   ftFloat       14  ftMemo        22  ftGuid
//   7   ftCurrency    15  ftGraphic     23  ftTimeStamp
//   8   ftBCD         16  ftFmtMemo     24  ftFMTBcd
#include "db/FieldType.h"

namespace vz {

// The stream number of `type`, or 0 when it has none.
int FieldTypeToStreamNo(TFieldType type);
// The type of stream number `number`; ftUnknown outside 1 .. 24.
TFieldType StreamNoToFieldType(int number);

}  // namespace vz

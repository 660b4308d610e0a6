#pragma once
// Making the field object that stands for a field type (what default fields are made of).
#include "db/Field.h"

namespace vz {

// A new field of the class for `type` (TStringField for ftString, TIntegerField for ftInteger,
// TMemoField for ftMemo, ...; a plain TField for types without a class of their own), owned by
// `owner` (may be null: the caller then owns it).
TField* CreateFieldOfType(TFieldType type, TComponent* owner);

}  // namespace vz

#pragma once
// Shared fixtures of the dataset tests: a named vector dataset with two data fields.
#include <memory>
#include <string>

#include "VectorDataSet.h"
#include "db/Field.h"

namespace vz::test {

// A closed dataset "Raccomanda" with field definitions Nome (String 10) and Numero (Integer).
inline std::unique_ptr<TVectorDataSet> MakeDataSet() {
  auto ds = std::make_unique<TVectorDataSet>();
  ds->SetName("Raccomanda");
  ds->FieldDefs().Add("Nome", ftString, 10);
  ds->FieldDefs().Add("Numero", ftInteger);
  return ds;
}

// Opens `ds`, appends `count` rows ("R1", 1), ("R2", 2), ..., goes to the first row and clears
// the trace.
inline void Fill(TVectorDataSet& ds, int count) {
  if (!ds.Active()) ds.Open();
  for (int i = 1; i <= count; ++i) {
    ds.AppendRecord({Variant::FromAnsi("R" + std::to_string(i)), Variant(int32_t(i))});
  }
  ds.First();
  ds.trace.clear();
}

}  // namespace vz::test

#pragma once
// Columns and entries of an import. A column (TImpColumn) describes one source or target column;
// the component builds them when it has no mapping lines and makes its automatic lines from them.
// An entry (ImpEntry) is one mapping or key of a run: a target field name, its expression, the
// value of the current row and a position tying it to the other lists.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "db/FieldType.h"
#include "rtl/Alignment.h"
#include "rtl/Variant.h"

namespace vz {

enum TImpDataType : std::uint8_t {
  itString,
  itInteger,
  itFloat,
  itDateTime,
  itDate,
  itTime,
  itBoolean,
  itBLOB,
  itMEMO,
  itGraphic,
};

struct TImpColumn {
  TAlignment Alignment = taLeftJustify;
  std::string FieldName;
  std::string Caption;
  TImpDataType DataType = itString;
  int Size = 0;
  int Precision = 0;

  void Assign(const TImpColumn& source) { *this = source; }
};

// The component's column collection; owns its columns, whose addresses stay valid until they
// are removed.
class TImpColumns {
 public:
  TImpColumn& Add();
  int Count() const { return static_cast<int>(columns_.size()); }
  // The column at `index`; raises EListError "List index out of bounds (%d)" outside the range.
  TImpColumn& Items(int index) const;
  void Clear() { columns_.clear(); }

 private:
  std::vector<std::unique_ptr<TImpColumn>> columns_;
};

struct ImpEntry {
  std::string Name;        // upper-cased target field name
  std::string Expression;  // trimmed
  Variant Value = Variant::Null();
  // Key or mapping entry: index of its merged entry (-1 when none). Merged entry: index of its
  // field in the target (-1 when the target has no such field).
  int Position = -1;
};

using ImpEntries = std::vector<ImpEntry>;

// The field types whose values are plain numbers: small integer, integer, word, float,
// currency, BCD and auto-increment.
bool IsNumericFieldType(TFieldType type);

}  // namespace vz

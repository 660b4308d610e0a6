#pragma once
// The horizontal alignment of a value: a dataset field's, and the one an import source gives a
// cell, which the importers hand on to the fields they fill.
#include <cstdint>

namespace vz {

enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

}  // namespace vz

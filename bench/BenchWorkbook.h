#pragma once
// The workbook the benchmarks and scripts/bench time: 65,000 x 10 BIFF8 cells, half numbers,
// half shared strings, built with the writers the tests use.
#include "ByteBuffer.h"

namespace vz::bench {

constexpr unsigned kRows = 65000;
constexpr unsigned kColumns = 10;

// The workbook's compound file bytes.
test::Bytes BuildWorkbook();

}  // namespace vz::bench

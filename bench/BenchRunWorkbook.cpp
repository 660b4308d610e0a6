// The workbook reader's work in a process of its own, for scripts/bench to time from outside:
// it links the import library alone, so that the process maps only what reading a workbook
// needs (the table engine's collation library stays out) and its memory is the reader's.
#include <cstdio>
#include <exception>

#include "import/ImpXLS.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WORKBOOK\n", argv[0]);
    return 2;
  }
  try {
    vz::TMSExcel reader;
    reader.LoadFromFile(argv[1]);
    std::printf("%d\n", reader.Sheets().Items(0).Cells().RowCount);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}

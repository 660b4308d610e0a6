/* The FreeXL peer of scripts/bench: opens a workbook and reads every cell of every sheet,
   printing how many cells held a value, so that no read can be skipped. */
#include <freexl.h>
#include <stdio.h>

int main(int argc, char **argv) {
  const void *handle = NULL;
  unsigned int sheets = 0;
  unsigned long cells = 0;
  if (argc != 2 || freexl_open(argv[1], &handle) != FREEXL_OK) return 1;
  if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) return 1;
  for (unsigned short sheet = 0; sheet < sheets; ++sheet) {
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, sheet) != FREEXL_OK) return 1;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) return 1;
    for (unsigned int row = 0; row < rows; ++row) {
      for (unsigned short column = 0; column < columns; ++column) {
        FreeXL_CellValue cell;
        if (freexl_get_cell_value(handle, row, column, &cell) != FREEXL_OK) return 1;
        if (cell.type != FREEXL_CELL_NULL) ++cells;
      }
    }
  }
  freexl_close(handle);
  printf("%lu\n", cells);
  return 0;
}

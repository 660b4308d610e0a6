#pragma once
// The table files the program folder ships with: the three persistent tables, empty, and
// the municipalities table made from the list in data/comuni.csv. The build writes them
// with the table engine's own writer, so the program opens exactly what it would write.
#include <string>
#include <string_view>
#include <vector>

namespace vz {

struct TableLayout;

// One municipality and one of its postcodes, as stored: Windows-1252, name upper-cased.
struct Comune {
  std::string Comune;
  std::string Provincia;
  std::string Cap;
};

// Reads the municipalities list: UTF-8 lines "codice_istat;comune;provincia;cap" (that
// header first, LF or CRLF endings, a final empty line allowed). Returns the rows with the
// names upper-cased in Windows-1252, sorted by name under Italian collation (rows of equal
// name keep the list's order). Raises Exception "comuni.csv, line N: <reason>" for a line
// without four fields, an empty name, a name Windows-1252 cannot hold or longer than
// `COMUNE`, a province other than two capital letters or a postcode other than five digits.
std::vector<Comune> ReadComuni(std::string_view csvText);

// Writes `folder`/layout.TableName: a table with the layout's fields and no records.
// Raises the stream's error when the file cannot be written.
void WriteEmptyTable(const TableLayout& layout, const std::string& folder);

// Writes `folder`/"Comuni.d" with one record per row, `Progressivo` 1 to N in row order.
// Raises the stream's error when the file cannot be written.
void WriteComuniTable(const std::vector<Comune>& comuni, const std::string& folder);

// Makes `folder` (which must exist) hold the four table files: each persistent table that
// is missing is written empty, and one that exists is left alone, since it holds the
// operator's data; "Comuni.d" is always written anew from the list file at `comuniCsvPath`.
// Raises the errors of the steps above and EFOpenError when the list cannot be read.
void WriteProgramTables(const std::string& folder, const std::string& comuniCsvPath);

}  // namespace vz

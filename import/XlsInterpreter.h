#pragma once
// The record interpretation of the Excel reader: turns one BIFF record into cells, formats,
// shared strings, sheet-list entries and dimensions. Private to the reader.
#include <cstdint>

#include "import/ImpXLS.h"
#include "rtl/ByteReader.h"

namespace vz {

class ExtentStream;

// The largest sheet of the format.
inline constexpr int kMaxXlsRows = 65536;
inline constexpr int kMaxXlsColumns = 256;

struct XlsInterpreter {
  // The current record: header and body in the reader's buffer; `stream` is positioned after
  // the body (after the header for SST) and gives the records that follow.
  struct Record {
    TMSExcel& excel;
    ExtentStream& stream;
    std::uint16_t code;
    ByteReader body;
  };
  using Handler = void (*)(Record& record);

  // Raises OnRecord, then interprets the record; true when its code is one the reader handles.
  static bool Interpret(TMSExcel& excel, ExtentStream& stream);

  static void Blank2(Record& r);
  static void Integer2(Record& r);
  static void Number2(Record& r);
  static void Label2(Record& r);
  static void BoolErr(Record& r);
  static void Formula(Record& r);
  static void Number(Record& r);
  static void Rk(Record& r);
  static void MulRk(Record& r);
  static void MulBlank(Record& r);
  static void Label(Record& r);
  static void LabelSst(Record& r);
  static void Sst(Record& r);
  // Records that count as handled but give nothing the reader keeps (NAME, FONT, BIFF2-3 FORMAT).
  static void Ignored(Record& r);
  static void Format(Record& r);
  static void Xf2(Record& r);
  static void Xf3(Record& r);
  static void Xf4(Record& r);
  static void Xf(Record& r);
  static void ColWidth(Record& r);
  static void ColInfo(Record& r);
  static void Row(Record& r);
  static void Dimensions(Record& r);
  static void BoundSheet(Record& r);
  static void FilePass(Record& r);
  static void Excel9(Record& r);
  static void DateMode(Record& r);
  static void CodePage(Record& r);

  // Helpers shared by the handlers.
  static void Deliver(TMSExcel& excel, int row, int column, TImpCell&& cell);
  static TImpCell NumberCell(TMSExcel& excel, double value, int formatIndex, TAlignment alignment);
  static bool IsDateFormat(TMSExcel& excel, int formatIndex);
  static CellText Text8(const TMSExcel& excel, std::string_view bytes);
  static CellText ReadChars(Record& r, std::size_t count);
  static bool ReadFormulaText(Record& r, bool biff2, CellText& text);
};

}  // namespace vz

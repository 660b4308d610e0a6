// Record stream of a BIFF workbook (little-endian): records one after another, each
//   offset size  meaning
//   0      2     record code
//   2      2     body length
//   4      n     body
// A workbook stream starts with the globals (BOF ... EOF, with one BOUNDSHEET per sheet giving
// the stream offset of the sheet's BOF), then each sheet's own BOF ... EOF. BOF bodies:
//   0      2     BIFF version (BIFF5+: 0500, 0600)
//   2      2     substream type: 0005 globals, 0010 worksheet, 0020 chart, 0040 macro sheet
// The BOF code tells a plain stream's version: 0009 BIFF2, 0209 BIFF3, 0409 BIFF4, 0809 BIFF5+.
#include "import/ImpXLS.h"

#include <algorithm>
#include <array>

#include "import/CompoundFile.h"
#include "import/ExtentStream.h"
#include "import/XlsInterpreter.h"
#include "rtl/ByteReader.h"
#include "rtl/Exception.h"
#include "rtl/Stream.h"

namespace vz {

namespace {

constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kWorksheet = 0x0010;
constexpr std::size_t kLimitBiff8 = 8224;
constexpr std::size_t kLimitBefore = 2080;
constexpr std::size_t kBufferSize = 65536;  // any 16-bit record length fits

// Built-in number formats 0-22 and 37-49; 23-36 are empty.
constexpr std::array<const char16_t*, 50> kBuiltInFormats = {
    u"General",
    u"0",
    u"0.00",
    u"#,##0",
    u"#,##0.00",
    u"($#,##0_);($#,##0)",
    u"($#,##0_);[Red]($#,##0)",
    u"($#,##0.00_);($#,##0.00)",
    u"($#,##0.00_);[Red]($#,##0.00)",
    u"0%",
    u"0.00%",
    u"0.00E+00",
    u"# ?/?",
    u"# ?\?/??",
    u"m/d/yy",
    u"d-mmm-yy",
    u"d-mmm",
    u"mmm-yy",
    u"h:mm AM/PM",
    u"h:mm:ss AM/PM",
    u"h:mm",
    u"h:mm:ss",
    u"m/d/yy h:mm",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"",
    u"(#,##0_);(#,##0)",
    u"(#,##0_);[Red](#,##0)",
    u"(#,##0.00_);(#,##0.00)",
    u"(#,##0.00_);[Red](#,##0.00)",
    u"_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)",
    u"_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)",
    u"_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"?\?_);_(@_)",
    u"_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"?\?_);_(@_)",
    u"mm:ss",
    u"[h]:mm:ss",
    u"mm:ss.0",
    u"##0.0E+0",
    u"@",
};

// The BOF codes of BIFF2, 3, 4 and 5-8.
bool IsKnownBof(std::uint16_t code) {
  return code == 0x0009 || code == 0x0209 || code == 0x0409 || code == 0x0809;
}

std::u16string AsciiUpper(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return upper;
}

}  // namespace

TMSExcel::TMSExcel(TComponent* owner) : TSpreadSheetFile(owner), buffer_(kBufferSize) {}

TMSExcel::~TMSExcel() = default;

void TMSExcel::PrepareLoad() {
  TSpreadSheetFile::PrepareLoad();
  summary_ = TImpSummaryInformation();
  cellFormats_.clear();
  dateFormatCache_.clear();
  numberFormats_.assign(kBuiltInFormats.begin(), kBuiltInFormats.end());
  sharedStrings_.clear();
  date1904_ = false;
  codePage_ = 1252;
  sheetIndex_ = -1;
  sheetList_.clear();
}

void TMSExcel::LoadFromFile(const std::string& fileName) {
  TSpreadSheetFile::LoadFromFile(fileName);
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  StreamByteSource source(file);
  ReadSource(source);
}

void TMSExcel::LoadFromStream(TStream& stream) {
  TSpreadSheetFile::LoadFromStream(stream);
  StreamByteSource source(stream);
  ReadSource(source);
}

void TMSExcel::ReadSource(const ByteSource& source) {
  std::array<std::uint8_t, 8> signature{};
  if (source.Size() >= signature.size()) source.ReadAt(0, signature);
  if (CompoundFile::HasSignature(signature)) {
    ReadCompound(source);
  } else {
    ExtentStream stream(source);
    ReadPlainStream(stream);
  }
}

void TMSExcel::ReadCompound(const ByteSource& source) {
  CompoundFile compound(source);
  const CompoundEntry* workbook = nullptr;
  for (const CompoundEntry& entry : compound.Entries()) {
    if (entry.Type != 2) continue;
    const std::u16string upper = AsciiUpper(entry.Name);
    if (upper == u"WORKBOOK" || (upper == u"BOOK" && workbook == nullptr)) workbook = &entry;
    if (entry.Name.size() > 1 && entry.Name.substr(1) == u"SummaryInformation") {
      try {
        ExtentStream stream = compound.OpenStream(entry);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.Size()));
        stream.ReadExact(bytes);
        ReadSummaryInformation(bytes, summary_);
      } catch (const EReadError&) {
        // A summary that cannot be read is no reason to refuse the workbook.
      }
    }
  }
  if (workbook == nullptr) throw Exception("File is not valid Excel Workbook");
  version_ = workbook->Name == u"Book" ? evExcel7 : evExcel8;
  ExtentStream stream = compound.OpenStream(*workbook);
  ReadWorkbookStream(stream);
}

std::size_t TMSExcel::RecordLimit() const {
  return IsBiff8() ? kLimitBiff8 : kLimitBefore;
}

bool TMSExcel::ReadRecord(ExtentStream& stream, std::size_t limit, bool* skipped) {
  std::uint8_t head[4];
  if (stream.Read(head) != sizeof head) return false;
  header_.Code = static_cast<std::uint16_t>(head[0] | head[1] << 8);
  header_.Length = static_cast<std::uint16_t>(head[2] | head[3] << 8);
  ReportProgress(static_cast<std::int64_t>(stream.Position()),
                 static_cast<std::int64_t>(stream.Size()));
  *skipped = false;
  if (header_.Code == kSst) return true;  // read piecewise by its interpretation
  if (header_.Length > limit) {
    stream.Seek(stream.Position() + header_.Length);
    *skipped = true;
    return true;
  }
  // A record cut short by the end of the stream ends the reading; what came before stays.
  if (stream.Read(std::span<std::uint8_t>(buffer_.data(), header_.Length)) != header_.Length)
    return false;
  ReportProgress(static_cast<std::int64_t>(stream.Position()),
                 static_cast<std::int64_t>(stream.Size()));
  return true;
}

bool TMSExcel::Interpret(ExtentStream& stream) {
  try {
    return XlsInterpreter::Interpret(*this, stream);
  } catch (const Exception& error) {
    bool abort = true;
    if (OnErrorProcess) OnErrorProcess(*this, error, abort);
    if (abort) throw;
    return true;
  }
}

void TMSExcel::ReadWorkbookStream(ExtentStream& stream) {
  bool skipped = false;
  while (ReadRecord(stream, RecordLimit(), &skipped)) {
    if (skipped) continue;
    const std::uint64_t recordStart =
        stream.Position() - 4 - (header_.Code == kSst ? 0 : header_.Length);
    if (Interpret(stream)) continue;
    if (header_.Code == kEof) {
      if (sheetIndex_ >= 0 && sheetIndex_ >= static_cast<int>(sheetList_.size()) - 1) break;
    } else if ((header_.Code & 0xFF) == 0x09 && header_.Length >= 4 &&
               (buffer_[2] | buffer_[3] << 8) == kWorksheet) {
      if (!BeginSheet(stream, recordStart)) break;
    }
  }
}

bool TMSExcel::BeginSheet(ExtentStream& stream, std::uint64_t bofOffset) {
  ++sheetIndex_;
  // The sheet's name is the one whose BOUNDSHEET points at this BOF, so chart sheets listed
  // before it do not shift the names; without such an entry, the entry at the sheet's count.
  const auto pointing =
      std::find_if(sheetList_.begin(), sheetList_.end(),
                   [&](const SheetEntry& entry) { return entry.offset == bofOffset; });
  const std::size_t entry = pointing != sheetList_.end()
                                ? static_cast<std::size_t>(pointing - sheetList_.begin())
                                : static_cast<std::size_t>(sheetIndex_);
  const std::u16string name = entry < sheetList_.size() ? sheetList_[entry].name : std::u16string();
  bool skip = false;
  if (OnSheet) OnSheet(*this, name, sheetIndex_, skip);
  if (!skip) return true;
  if (entry + 1 >= sheetList_.size()) return false;
  // Only forward: an offset behind the reading position could make the reading loop forever.
  const std::uint64_t next = sheetList_[entry + 1].offset;
  if (next < stream.Position() || next >= stream.Size()) return false;
  stream.Seek(next);
  return true;
}

void TMSExcel::ReadPlainStream(ExtentStream& stream) {
  dimensionsSeen_ = false;
  declaredRows_ = declaredColumns_ = 0;
  highestRow_ = highestColumn_ = -1;
  // Anything but a workbook (a zip, a text file) is refused before a byte of it is taken as cells.
  std::uint8_t first[2] = {0, 0};
  stream.Read(first);
  stream.Seek(0);
  if (!IsKnownBof(static_cast<std::uint16_t>(first[0] | first[1] << 8)))
    throw Exception("File is not a Excel file");
  bool skipped = false;
  while (ReadRecord(stream, kBufferSize, &skipped)) {
    const bool bofLike = (header_.Code & 0xFF) == 0x09;
    if (bofLike && !IsKnownBof(header_.Code)) throw Exception("File is not a Excel file");
    if (header_.Length == 0 && header_.Code != kSst) continue;
    if (Interpret(stream) || !bofLike) continue;
    static constexpr TExcelVersion kByHigh[] = {evExcel2,  evUnknown, evExcel3,
                                                evUnknown, evExcel4,  evUnknown,
                                                evUnknown, evUnknown, evExcel5};
    version_ = kByHigh[header_.Code >> 8];
  }
  if (!(dimensionsSeen_ && declaredRows_ >= highestRow_ + 1 &&
        declaredColumns_ >= highestColumn_ + 1) &&
      OnDimensions) {
    OnDimensions(*this, sheetIndex_, 0, highestRow_ + 1, 0, highestColumn_ + 1);
  }
}

}  // namespace vz

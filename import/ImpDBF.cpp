/*
 * Reads a dBase or FoxPro table into sheet 0. ReadTable resets the previous load, parses the
 * header, builds a value decoder and, unless rows are read on demand, calls ReadRow once per
 * record. ReadRow skips deleted records through NextLiveRecord and delivers one cell per field.
 * Memo fields reach the memo file through the decoder's callback to ReadMemo, which opens it on
 * first use at the path MemoFilePath picks. FinishRows closes that file and drops the memo cache
 * of the load.
 */
#include "import/ImpDBF.h"

#include <algorithm>
#include <filesystem>

#include "import/DbfCodePage.h"
#include "import/FileBytesPresent.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {

namespace {

// The header holds the 32 fixed bytes and at most 256 descriptors (plus Visual FoxPro's
// area behind them); reading beyond what the descriptors can use gains nothing.
constexpr size_t kMaxHeaderRead = kDbfHeaderSize + kDbfMaxFields * kDbfDescriptorSize + 1;

// Any ASCII capital counts, so "t.Dbf" is treated as upper case just as "t.DBF" is.
bool HasUpperCaseExtension(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  return std::any_of(ext.begin(), ext.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

TDBF::TDBF() {
  SetNameKind(nkFieldName);
}

TDBF::~TDBF() = default;

const DbfField& TDBF::Field(int index) const {
  if (index < 0 || index >= FieldCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return header_.Fields[static_cast<size_t>(index)];
}

void TDBF::LoadFromFile(const std::string& fileName) {
  TSpreadSheetFile::LoadFromFile(fileName);
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  ReadTable(stream);
}

void TDBF::LoadFromStream(TStream& stream) {
  TSpreadSheetFile::LoadFromStream(stream);
  ReadTable(stream);
}

void TDBF::RewindRows() {
  TSpreadSheetFile::RewindRows();
  TSpreadSheet& sheet = Sheets().GetSheet(0);
  sheet.SetName(Utf8ToWide(std::filesystem::path(FileName()).filename().string()));
  // Off, so RowCount and ColCount stay the declared dimensions rather than growing with the stored
  // cells.
  sheet.Cells().AutoExtent = false;
}

void TDBF::FinishRows() {
  // The count is kept before the memo file closes so MemoBytesRead still reports it; clearing the
  // cache keeps memo sharing within one load.
  if (memo_) memoBytesRead_ = memo_->BytesRead();
  memo_.reset();
  memoCells_.clear();
}

// The memo file is closed and the stream detached however loading ends; a failure keeps
// the rows read before it.
void TDBF::ReadTable(TStream& stream) {
  RewindRows();
  header_ = DbfHeader();
  recordsPresent_ = recordsRead_ = 0;
  // FinishRows closes a memo file left by an earlier load and saves its byte count, so
  // memoBytesRead_ is zeroed only after it.
  FinishRows();
  memoBytesRead_ = 0;
  data_ = &stream;
  try {
    const int64_t size = std::max<int64_t>(stream.Size(), 0);
    stream.SetPosition(0);
    std::string head = stream.ReadBytes(kDbfHeaderSize);
    // The header length is little-endian in bytes 8 and 9: 0x41 and 0x01 give 321.
    const size_t headerLength = size_t(uint8_t(head[8])) | size_t(uint8_t(head[9])) << 8;
    // The second read takes the header less the 32 bytes already read, capped by kMaxHeaderRead
    // and the file size: a length of 321 on a large file reads 289 more, a length below 32 reads
    // none.
    head += stream.ReadBytes(std::min<size_t>({headerLength, kMaxHeaderRead, size_t(size)}) -
                             std::min(headerLength, kDbfHeaderSize));
    header_ = ParseDbfHeader({reinterpret_cast<const uint8_t*>(head.data()), head.size()});
    version_ = header_.Version;
    recordsPresent_ = DbfRecordsPresent(header_, static_cast<uint64_t>(size));
    record_.assign(header_.RecordLength, 0);
    const int codePage =
        useTableCodePage_ ? DbfCodePageFromLanguageDriver(header_.LanguageDriver) : 0;
    // Memos are read only through this callback, so the memo file is opened only when a memo field
    // is decoded.
    decoder_ = std::make_unique<DbfValueDecoder>(
        version_, codePage, [this](uint32_t block) { return ReadMemo(block); });

    if (OnDimensions) OnDimensions(*this, 0, 0, static_cast<int>(recordsPresent_), 0, FieldCount());
    for (int i = 0; OnColumnWidth && i < FieldCount(); ++i)
      OnColumnWidth(*this, 0, i, header_.Fields[i].Length);
    stream.SetPosition(header_.HeaderLength);
    // With RowsOnDemand no record is read here and FinishRows is skipped, so the memo file and
    // cache stay open.
    for (int row = 0; !RowsOnDemand() && recordsRead_ < recordsPresent_; ++row) ReadRow(row);
  } catch (...) {
    data_ = nullptr;
    if (!RowsOnDemand()) FinishRows();
    throw;
  }
  data_ = nullptr;
  if (!RowsOnDemand()) FinishRows();
}

void TDBF::ReadRow(int row) {
  TSpreadSheetFile::ReadRow(row);
  if (data_ == nullptr) return;
  if (OnLoadProgress) OnLoadProgress(*this, row, recordsPresent_);
  // The row index counts live records only, so deleted records leave no gap; once the records end
  // the row gets no cells.
  if (!NextLiveRecord()) return;
  // Byte 0 of a record is its deletion flag; the fields follow it.
  const std::span<const uint8_t> fields = std::span<const uint8_t>(record_).subspan(1);
  for (int i = 0; i < FieldCount(); ++i)
    DeliverCell(0, row, i, FieldCell(header_.Fields[static_cast<size_t>(i)], fields));
}

// A memo block is read once per load and its cell shared by every record that points at it,
// so a table cannot multiply one memo by its record count.
TImpCell TDBF::FieldCell(const DbfField& field, std::span<const uint8_t> fields) {
  const std::optional<uint32_t> block = decoder_->MemoBlock(field, fields);
  if (!block) return DecodedCell(field, fields);
  // The flag keeps apart one block read by an 'M' field and by another memo field, which decode
  // differently.
  const MemoKey key{*block, field.Type == 'M'};
  auto it = memoCells_.find(key);
  if (it == memoCells_.end()) it = memoCells_.emplace(key, DecodedCell(field, fields)).first;
  return it->second;
}

TImpCell TDBF::DecodedCell(const DbfField& field, std::span<const uint8_t> fields) const {
  TImpCell cell;
  // A Null or Empty decoded value leaves the cell without a value.
  cell.SetValue(decoder_->Decode(field, fields));
  cell.SetAlignment(DbfFieldAlignment(field.Type));
  return cell;
}

// Reads records into the record buffer until a live one; false when the records end.
bool TDBF::NextLiveRecord() {
  while (recordsRead_ < recordsPresent_) {
    if (data_->Read(record_.data(), record_.size()) != record_.size()) {
      // A short read marks every record as consumed, so later calls stop without reading. Deleted
      // records count as read too.
      recordsRead_ = recordsPresent_;
      return false;
    }
    ++recordsRead_;
    if (record_[0] != static_cast<uint8_t>(kDbfDeletedFlag)) return true;
  }
  return false;
}

std::optional<std::string> TDBF::ReadMemo(uint32_t block) {
  if (!memo_) {
    DbfMemoFile::Layout layout = DbfMemoFile::Layout::DbaseIII;
    const std::string path = MemoFilePath(layout);
    auto stream = std::make_unique<TFileStream>(path, fmOpenRead | fmShareDenyWrite);
    memo_ = std::make_unique<DbfMemoFile>(std::move(stream), layout, FileBytesPresent(path));
  }
  return memo_->Read(block);
}

// Linux tells "t.fpt" from "t.FPT": both are tried, the one in the table's own case first.
std::string TDBF::MemoFilePath(DbfMemoFile::Layout& layout) const {
  const bool fpt = memoType_ == TDBFMemoType::dmFPT || DbfVersionUsesFpt(version_);
  if (fpt) {
    layout = DbfMemoFile::Layout::FoxPro;
  } else {
    // Both dBase III versions use the dBase III layout; every other version without an FPT file
    // uses the dBase IV one.
    layout = version_ == TDBFVersion::dBase3 || version_ == TDBFVersion::dBase3Memo
                 ? DbfMemoFile::Layout::DbaseIII
                 : DbfMemoFile::Layout::DbaseIV;
  }
  std::filesystem::path lower(FileName()), upper(FileName());
  lower.replace_extension(fpt ? ".fpt" : ".dbt");
  upper.replace_extension(fpt ? ".FPT" : ".DBT");
  if (HasUpperCaseExtension(FileName())) std::swap(lower, upper);
  std::error_code ignored;
  // The other case is taken only when it exists and the preferred one does not: "T.DBF" with only
  // "T.fpt" beside it gets "T.fpt". A failing existence check counts as absent.
  const bool onlyUpper =
      std::filesystem::exists(upper, ignored) && !std::filesystem::exists(lower, ignored);
  return (onlyUpper ? upper : lower).string();
}

}  // namespace vz

#pragma once
// The dBase and FoxPro table reader: loads a ".dbf" file and its memo file (".dbt" or
// ".fpt") into sheet 0 of the cell model, one row per live record in file order, one
// column per field. The file's layout is described in DbfHeader.h, DbfMemoFile.h and
// DbfFieldValue.h.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "import/DbfFieldValue.h"
#include "import/DbfHeader.h"
#include "import/DbfMemoFile.h"
#include "import/SpreadSheetFile.h"

namespace vz {

class TDBF : public TSpreadSheetFile {
 public:
  // A reader with NameKind nkFieldName and no table loaded.
  TDBF();
  ~TDBF() override;

  // Set from the table's first byte at each load.
  TDBFVersion DBFVersion() const { return version_; }
  void SetDBFVersion(TDBFVersion version) { version_ = version; }
  // dmFPT makes the reader take memos from the ".fpt" file whatever the version; Visual
  // FoxPro and FoxPro tables always use it.
  TDBFMemoType DBFMemoType() const { return memoType_; }
  void SetDBFMemoType(TDBFMemoType type) { memoType_ = type; }

  // True (the default): texts and text memos are converted from the code page that the
  // header's language driver names. False: they are delivered as stored, for a caller that
  // converts them from a code page of its own; a text is never converted twice.
  bool UseTableCodePage() const { return useTableCodePage_; }
  void SetUseTableCodePage(bool value) { useTableCodePage_ = value; }

  // The fields of the table last loaded, in file order (at most 256).
  int FieldCount() const { return static_cast<int>(header_.Fields.size()); }
  // The field at `index`; raises EListError when there is none.
  const DbfField& Field(int index) const;

  // Checks the name as every reader does, then reads the file (opened read-only) and
  // closes it. Raises EFOpenError for a table or memo file that cannot be opened,
  // EReadError for a file shorter than its 32-byte header; the model keeps what was read.
  void LoadFromFile(const std::string& fileName) override;
  // Reads the table from `stream` (from its start); memos come from the file named after
  // FileName. The stream is used only during the call.
  void LoadFromStream(TStream& stream) override;
  // Names sheet 0 after FileName (without its folder) and fixes its extent to the records
  // present and the field count.
  void RewindRows() override;
  // Closes the memo file.
  void FinishRows() override;
  // Delivers the next live record as row `row` while a table is being read; otherwise
  // only records the row as current.
  void ReadRow(int row) override;

  // The bytes the memos of the last load took from the memo file. Records that point at one
  // memo block share one copy of its text, so it is read once; all the memos together never
  // pass the bytes the memo file really holds (its size less the holes of a sparse file).
  uint64_t MemoBytesRead() const { return memo_ ? memo_->BytesRead() : memoBytesRead_; }

 private:
  // Memo cells already delivered, by block and by whether they were read as text (code page)
  // or as binary bytes.
  using MemoKey = std::pair<uint32_t, bool>;

  void ReadTable(TStream& stream);
  bool NextLiveRecord();
  TImpCell FieldCell(const DbfField& field, std::span<const uint8_t> fields);
  TImpCell DecodedCell(const DbfField& field, std::span<const uint8_t> fields) const;
  std::optional<std::string> ReadMemo(uint32_t block);
  std::string MemoFilePath(DbfMemoFile::Layout& layout) const;

  TDBFVersion version_ = TDBFVersion::dBase3;
  TDBFMemoType memoType_ = TDBFMemoType::dmDBT;
  bool useTableCodePage_ = true;
  DbfHeader header_;
  uint32_t recordsPresent_ = 0;
  uint32_t recordsRead_ = 0;
  std::vector<uint8_t> record_;
  TStream* data_ = nullptr;  // the table being read, attached during a load only
  std::unique_ptr<DbfValueDecoder> decoder_;
  std::unique_ptr<DbfMemoFile> memo_;
  uint64_t memoBytesRead_ = 0;
  std::map<MemoKey, TImpCell> memoCells_;
};

}  // namespace vz

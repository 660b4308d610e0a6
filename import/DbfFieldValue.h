#pragma once
// Turns the raw bytes of one dBase/FoxPro field into a cell value, by the field's type letter.
//
// Text types (blank text gives Null; leading and trailing bytes up to 0x20 are removed):
//   C  text, converted from the table's code page    N F  number, '.' as the decimal point
//   D  date YYYYMMDD                                  L    logical T/t/Y/y, F/f/N/n, ? blank
//   T  of length 6: time HHMMSS                       any other letter: text
// Binary types (always decoded, never blank; a field shorter than its width gives Null):
//   I  int32: little-endian signed in FoxPro and Visual FoxPro; big-endian with the sign
//      bit flipped elsewhere
//   +  uint32 little-endian        2 4  uint16 (2 bytes) or int32 (4 bytes) little-endian
//   8  double little-endian        Y    currency: int64 little-endian ten-thousandths
//   T  (8 bytes) int32 Julian day + int32 milliseconds, little-endian; day 0 gives Null
//   O  double, 8 bytes big-endian in order-preserving form (positive: sign bit flipped,
//      negative: all bits inverted)
//   @  timestamp: milliseconds since the start of Julian day 0, as an "O" double
//   B  Visual FoxPro: double little-endian
// Memo references (B G M P, except B in Visual FoxPro): the block number is 4 little-endian
// bytes in Visual FoxPro, the field's text read as a decimal number elsewhere.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "import/DbfHeader.h"
#include "import/ImpCells.h"
#include "rtl/Variant.h"

namespace vz {

class DbfValueDecoder {
 public:
  // Returns the bytes of memo block `block` (>= 1), or nullopt when the memo file holds
  // nothing there. May raise (a memo file that cannot be opened).
  using MemoReader = std::function<std::optional<std::string>(uint32_t block)>;

  // `codePage` is the table's (DbfCodePageFromLanguageDriver); 0 and 1252 keep texts as
  // stored. `memo` may be empty when the table has no memo fields to resolve.
  DbfValueDecoder(TDBFVersion version, int codePage, MemoReader memo);

  // The value of `field` in `record` (the bytes after the deletion flag, which must hold
  // the field whole); Null when the field is blank or cannot be read as its type.
  Variant Decode(const DbfField& field, std::span<const uint8_t> record) const;
  // The memo block (1 or more) that `field` of `record` points at; nullopt for a field that is
  // no memo reference or names no block.
  std::optional<uint32_t> MemoBlock(const DbfField& field, std::span<const uint8_t> record) const;

 private:
  Variant Text(std::string bytes) const;
  Variant Memo(const DbfField& field, std::span<const uint8_t> raw) const;
  uint32_t BlockNumber(std::span<const uint8_t> raw) const;

  TDBFVersion version_;
  int codePage_;
  MemoReader memo_;
};

// taRightJustify for "Y", "@" and "O"; taLeftJustify for every other type.
TAlignment DbfFieldAlignment(char type);

}  // namespace vz

#pragma once
// The enumerations, option set and small persistent objects of the import component: the load
// condition and the statistic of a run. The ordinals are those a stored component carries.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace vz {

enum TImportMode : std::uint8_t {
  imAppend,
  imUpdate,
  imAppendUpdate,
  imDelete,
  imCopy,
  imAppendNewOnly,
};

// True for the modes that find the target record by its keys.
inline bool IsKeyMode(TImportMode mode) {
  return mode == imUpdate || mode == imAppendUpdate || mode == imDelete || mode == imAppendNewOnly;
}

enum TImpActionKind : std::uint8_t { akDatasetApply, akGenerateSQL };
enum TImpAction : std::uint8_t { iaUnknown, iaAdd, iaUpdate, iaDelete };
enum TImpResult : std::uint8_t { irUnknown, irExecuted, irCanceled, irFailed };
enum TImpCharacterSet : std::uint8_t { csiANSI_WINDOWS, csiASCII_MSDOS };
enum TImpTrimSpaces : std::uint8_t { tsNoTrim, tsTrimRight, tsTrimLeft, tsTrimLeftRight };

enum TImpOption : std::uint8_t {
  soShowMessage,
  soExtendedStatistic,
  soSkipEmptyRow,
  soUseAnimatedControl,
  soWaitCursor,
};

// A set of TImpOption, stored as one byte with bit n for the n-th member.
class TImpOptions {
 public:
  constexpr TImpOptions() = default;
  constexpr TImpOptions(std::initializer_list<TImpOption> members) {
    for (TImpOption member : members) bits_ |= Bit(member);
  }
  static constexpr TImpOptions All() { return FromByte(0x1F); }
  static constexpr TImpOptions FromByte(std::uint8_t bits) {
    TImpOptions options;
    options.bits_ = bits & 0x1F;
    return options;
  }
  constexpr std::uint8_t ToByte() const { return bits_; }
  constexpr bool Contains(TImpOption member) const { return (bits_ & Bit(member)) != 0; }
  constexpr void Include(TImpOption member) { bits_ |= Bit(member); }
  constexpr void Exclude(TImpOption member) { bits_ &= static_cast<std::uint8_t>(~Bit(member)); }
  constexpr bool operator==(const TImpOptions&) const = default;

 private:
  static constexpr std::uint8_t Bit(TImpOption member) {
    return static_cast<std::uint8_t>(1u << member);
  }
  std::uint8_t bits_ = 0;
};

// The two conditions a row must pass to be loaded (mapping expressions; empty means none).
struct TImpLoadCondition {
  std::string LoadWhen;
  std::string SkipIf;
  void Assign(const TImpLoadCondition& source) { *this = source; }
};

// The counters and outcome of the last run. The component resets them at the start of its row
// loop; they keep their values after the run until the next one.
struct TImpStatistic {
  int TotalCount = 0;     // rows the source reports, capped at RowLast
  int TotalImported = 0;  // rows the loop reached, skipped and failed ones included
  int TotalAdded = 0;
  int TotalDeleted = 0;  // deleted rows, plus the records the copy mode's clearing removed
  int TotalUpdated = 0;
  int TotalErrors = 0;  // rows that failed, whether while read, evaluated, located or written
  int UpdateStep = 1;   // the progress display is refreshed every UpdateStep rows
  TImpAction LastAction = iaUnknown;
  TImpResult Result = irUnknown;
  std::string LastStatement;  // the statement of the last row in SQL mode

  void Assign(const TImpStatistic& source) { *this = source; }
  // Sets every counter to 0, LastAction to iaUnknown and LastStatement to empty.
  void ResetCounters();
};

inline void TImpStatistic::ResetCounters() {
  TotalCount = TotalImported = TotalAdded = TotalDeleted = TotalUpdated = TotalErrors = 0;
  LastAction = iaUnknown;
  LastStatement.clear();
}

}  // namespace vz

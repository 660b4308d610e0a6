#pragma once
// The small types shared by datasets, fields, data sources and data links: states, data events,
// the record-buffer protocol's answers, option sets and the event handler types.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "rtl/Alignment.h"

namespace vz {

class TDataSet;
class TDataSource;
class TField;
class EDatabaseError;

// A small set of enumeration members (members must be below 32).
template <typename E>
class EnumSet {
 public:
  constexpr EnumSet() = default;
  constexpr EnumSet(std::initializer_list<E> members) {
    for (E m : members) Include(m);
  }
  constexpr bool Contains(E m) const { return (bits_ >> static_cast<unsigned>(m)) & 1u; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr void Include(E m) { bits_ |= 1u << static_cast<unsigned>(m); }
  constexpr void Exclude(E m) { bits_ &= ~(1u << static_cast<unsigned>(m)); }
  constexpr bool operator==(const EnumSet&) const = default;

 private:
  std::uint32_t bits_ = 0;
};

enum TDataSetState : std::uint8_t {
  dsInactive,
  dsBrowse,
  dsEdit,
  dsInsert,
  dsSetKey,
  dsCalcFields,
  dsFilter,
  dsNewValue,
  dsOldValue,
  dsCurValue,
  dsBlockRead,
  dsInternalCalc,
  dsOpening,
};

// What a dataset tells its data sources and links. The Info value of DataEvent is the field
// for deFieldChange/deFieldListChange/deFocusControl (as TField*), the scroll distance for
// deDataSetScroll, the prior state for deUpdateState, and 0 otherwise.
enum TDataEvent : std::uint8_t {
  deFieldChange,
  deRecordChange,
  deDataSetChange,
  deDataSetScroll,
  deLayoutChange,
  deUpdateRecord,
  deUpdateState,
  deCheckBrowseMode,
  dePropertyChange,
  deFieldListChange,
  deFocusControl,
  deParentScroll,
  deConnectChange,
  deReconcileError,
  deDisabledStateChange,
};

enum TGetMode : std::uint8_t { gmCurrent, gmNext, gmPrior };
enum TGetResult : std::uint8_t { grOK, grBOF, grEOF, grError };
enum TBookmarkFlag : std::uint8_t { bfCurrent, bfBOF, bfEOF, bfInserted };

enum ResyncModeMember : std::uint8_t { rmExact, rmCenter };
using TResyncMode = EnumSet<ResyncModeMember>;

enum TLocateOption : std::uint8_t { loCaseInsensitive, loPartialKey };
using TLocateOptions = EnumSet<TLocateOption>;

enum TFilterOption : std::uint8_t { foCaseInsensitive, foNoPartialCompare };
using TFilterOptions = EnumSet<TFilterOption>;

enum TUpdateStatus : std::uint8_t { usUnmodified, usModified, usInserted, usDeleted };
enum TFieldKind : std::uint8_t { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
enum TBlobStreamMode : std::uint8_t { bmRead, bmWrite, bmReadWrite };
// What an OnPostError/OnEditError/OnDeleteError handler asks for: raise the error (daFail),
// end silently (daAbort), or run the operation again (daRetry).
enum TDataAction : std::uint8_t { daFail, daAbort, daRetry };

// A record buffer: memory allocated and laid out by the dataset engine.
using TRecordBuffer = std::uint8_t*;
// A bookmark: a copy of the engine's bookmark data (BookmarkSize bytes); empty when none.
using TBookmark = std::vector<std::uint8_t>;

using TDataSetNotifyEvent = std::function<void(TDataSet&)>;
using TDataSetErrorEvent = std::function<void(TDataSet&, EDatabaseError&, TDataAction&)>;
using TFilterRecordEvent = std::function<void(TDataSet&, bool& accept)>;
using TFieldNotifyEvent = std::function<void(TField&)>;
using TDataChangeEvent = std::function<void(TDataSource&, TField*)>;
using TNotifyEvent = std::function<void(TDataSource&)>;

}  // namespace vz

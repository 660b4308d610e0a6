// Summary property set stream (little-endian):
//   offset size  meaning
//   0      2     byte order mark FFFE
//   24     4     number of sections
//   28     16    first section's format identifier
//   44     4     offset of the first section from the stream's start
// Section (offsets from its start):
//   0      4     section size
//   4      4     property count
//   8      8n    pairs (property identifier, offset of the value from the section's start)
// Value: a 32-bit type, then by type: 3 a 32-bit integer; 30 a 32-bit byte count and that
// many 8-bit characters (NUL-terminated); 64 a 64-bit file time.
#include "import/ImpSum.h"

#include <ctime>

#include "rtl/ByteReader.h"
#include "rtl/Exception.h"

namespace vz {

namespace {

constexpr std::uint32_t kTypeInt32 = 3;
constexpr std::uint32_t kTypeText = 30;
constexpr std::uint32_t kTypeFileTime = 64;
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kUnixEpochInFileTime = 11'644'473'600;  // seconds from 1601 to 1970
constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;

// The properties by identifier, as members of the summary.
template <typename T>
struct Field {
  std::uint32_t id;
  T TImpSummaryInformation::*member;
};
constexpr Field<std::string> kTexts[] = {
    {2, &TImpSummaryInformation::Title},      {3, &TImpSummaryInformation::Subject},
    {4, &TImpSummaryInformation::Author},     {5, &TImpSummaryInformation::Keywords},
    {6, &TImpSummaryInformation::Comments},   {7, &TImpSummaryInformation::Template},
    {8, &TImpSummaryInformation::LastAuthor}, {9, &TImpSummaryInformation::RevNumber},
};
constexpr Field<int> kIntegers[] = {
    {14, &TImpSummaryInformation::PageCount},
    {15, &TImpSummaryInformation::WordCount},
    {16, &TImpSummaryInformation::CharCount},
};
constexpr Field<TDateTime> kDates[] = {
    {11, &TImpSummaryInformation::LastPrinted},
    {12, &TImpSummaryInformation::Created},
    {13, &TImpSummaryInformation::LastSaved},
};

// The member `id` names in `fields`, or nullptr.
template <typename T, std::size_t N>
T* Find(const Field<T> (&fields)[N], TImpSummaryInformation& info, std::uint32_t id) {
  for (const Field<T>& field : fields) {
    if (field.id == id) return &(info.*field.member);
  }
  return nullptr;
}

void ReadProperty(ByteReader& reader, std::uint32_t id, TImpSummaryInformation& info) {
  const std::uint32_t type = reader.U32();
  if (type == kTypeInt32) {
    const std::int32_t value = reader.I32();
    if (int* target = Find(kIntegers, info, id)) *target = value;
  } else if (type == kTypeText) {
    const std::string_view bytes = reader.Bytes(reader.U32());
    if (std::string* target = Find(kTexts, info, id))
      *target = std::string(bytes.substr(0, bytes.find('\0')));
  } else if (type == kTypeFileTime) {
    const std::uint64_t fileTime = reader.U64();
    if (id == 10) {
      // The editing time is a duration: its minute is taken as it is, with no time zone.
      info.EditTime = static_cast<int>((fileTime / kTicksPerMinute) % 60);
    } else if (TDateTime* target = Find(kDates, info, id)) {
      *target = FileTimeToDateTime(fileTime);
    }
  }
}

}  // namespace

TDateTime FileTimeToDateTime(std::uint64_t fileTime) {
  const std::int64_t seconds =
      static_cast<std::int64_t>(fileTime / kTicksPerSecond) - kUnixEpochInFileTime;
  const std::time_t unixTime = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&unixTime, &local) == nullptr) return 0;
  const int year = local.tm_year + 1900;
  // The dates are kept as the file system's two-second date-times, which span 1980 to 2107.
  if (year < 1980 || year > 2107) return 0;
  TDateTime date = 0, time = 0;
  if (!TryEncodeDate(year, local.tm_mon + 1, local.tm_mday, date)) return 0;
  if (!TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec & ~1, 0, time)) return 0;
  return date + time;
}

void ReadSummaryInformation(std::span<const std::uint8_t> stream, TImpSummaryInformation& info) {
  try {
    ByteReader reader(stream);
    reader.Seek(44);
    const std::uint64_t section = reader.U32();
    if (section > stream.size()) return;
    ByteReader body(stream.subspan(static_cast<std::size_t>(section)));
    body.Skip(4);
    const std::uint32_t count = body.U32();
    // Each pair takes 8 bytes, so the bytes present bound the walk whatever the count says.
    for (std::uint32_t i = 0; i < count && body.Remaining() >= 8; ++i) {
      const std::uint32_t id = body.U32();
      const std::uint32_t offset = body.U32();
      ByteReader value(stream.subspan(static_cast<std::size_t>(section)));
      value.Seek(offset);
      ReadProperty(value, id, info);
    }
  } catch (const EReadError&) {
    // A damaged property set keeps what was read before the damage.
  }
}

}  // namespace vz

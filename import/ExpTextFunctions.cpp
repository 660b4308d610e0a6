// Built-in functions on texts. Texts are Windows-1252, so CHR and ORD map codes 0 to 255 through
// that code page (ORD of the euro sign is 128).
#include "import/ExpFunctions.h"
#include "import/ImpTextRoutines.h"
#include "rtl/DateTime.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace vz {
namespace {

Variant Text(std::string text) {
  return Variant::FromAnsi(std::move(text));
}

// The position is 1-based. For "abcdef", from 3 and count 10 give substr(2, 10), which substr cuts
// to "cdef". From 7 gives an empty text, because 7 exceeds the six bytes.
Variant SubStr(ExpCall& call) {
  const std::string text = call.Text(0);
  const int64_t from = call.Whole(1);
  const int64_t count = call.Whole(2);
  if (from > static_cast<int64_t>(text.size()) || count <= 0) return Text(std::string());
  // A start below 1 reads from the first byte without shortening the count: from 0 and count 2 on
  // "abcdef" give "ab".
  const int64_t start = from < 1 ? 0 : from - 1;
  return Text(text.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

Variant ReplaceStr(ExpCall& call) {
  const std::string text = call.Text(0);
  const std::string pattern = call.Text(1, true);
  const std::string replacement = call.Text(2, true);
  const bool ignoreCase = call.Bool(3);
  const bool replaceAll = call.Bool(4);
  return Text(ReplaceText(text, pattern, replacement, ignoreCase, replaceAll));
}

Variant Chr(ExpCall& call) {
  // Only the low byte of the code is kept, so 321 gives 65 and -1 gives 255.
  return Text(std::string(1, static_cast<char>(call.Whole(0) & 0xFF)));
}

// Only the letters a to z change: the function is meant for codes and keys, not for words.
template <char From, char To>
Variant ChangeCase(ExpCall& call) {
  std::string text = call.Text(0);
  for (char& c : text) {
    // The range covers the 26 letters from From; 'b' becomes 'b' - 'a' + 'A', which is 'B'. Bytes
    // above 127 are negative as char and fall outside the range.
    if (c >= From && c <= From + 25) c = static_cast<char>(c - From + To);
  }
  return Text(std::move(text));
}

template <std::string (*Trimmer)(std::string_view)>
Variant TrimText(ExpCall& call) {
  return Text(Trimmer(call.Text(0)));
}

// The result is the 1-based position of the first match, or 0 when there is none: "c" in "abc"
// gives find 2, then 3.
Variant Pos(ExpCall& call) {
  const std::string part = call.Text(0, true);
  const std::string text = call.Text(1, true);
  // An empty part would be found at 0 and so report 1; it gives 0 instead.
  if (part.empty()) return Variant(int32_t{0});
  const size_t found = text.find(part);
  return Variant(static_cast<int32_t>(found == std::string::npos ? 0 : found + 1));
}

Variant StrToFloatFn(ExpCall& call) {
  return Variant(StrToFloat(call.Text(0), call.Format()));
}

Variant StrToIntFn(ExpCall& call) {
  return Variant(StrToInt(call.Text(0)));
}

Variant StrToDateFn(ExpCall& call) {
  return Variant::FromDate(StrToDate(call.Text(0), call.Format()));
}

// A separator argument gives its first character when it is a text, else a blank.
char SeparatorArg(ExpCall& call, size_t index) {
  // A value that is not a text, such as a number, yields the blank, as does an empty text.
  const Variant value = call.Arg(index);
  if (!value.IsText()) return ' ';
  const std::string text = value.ToAnsi();
  return text.empty() ? ' ' : text[0];
}

Variant DateTimeFromString(ExpCall& call) {
  const std::string value = call.Text(0);
  const std::string mask = call.Text(1);
  const char separator1 = SeparatorArg(call, 2);
  const char separator2 = SeparatorArg(call, 3);
  return Variant::FromDate(DateTimeFromText(value, mask, separator1, separator2, call.Format()));
}

Variant Length(ExpCall& call) {
  // This counts bytes, which in a single-byte code page is the number of characters.
  return Variant(static_cast<int32_t>(call.Text(0).size()));
}

// The code of the first character; an empty text has none and gives 0.
Variant Ord(ExpCall& call) {
  const std::string text = call.Text(0);
  // The cast to unsigned char makes codes 128 to 255 come out positive rather than negative.
  return Variant(static_cast<int32_t>(text.empty() ? 0 : static_cast<unsigned char>(text[0])));
}

Variant IntToStrFn(ExpCall& call) {
  return Text(IntToStr(call.Whole(0)));
}

Variant FloatToStrFn(ExpCall& call) {
  return Text(FloatToStr(call.Number(0), call.Format()));
}

// SUBSTR and SUBSTRING are two spellings for the same function.
constexpr ExpFunction kTextFunctions[] = {
    {"SUBSTR", false, SubStr},
    {"SUBSTRING", false, SubStr},
    {"REPLACESTR", false, ReplaceStr},
    {"CHR", false, Chr},
    {"UPPER", false, ChangeCase<'a', 'A'>},
    {"LOWER", false, ChangeCase<'A', 'a'>},
    {"TRIM", false, TrimText<Trim>},
    {"TRIMLEFT", false, TrimText<TrimLeft>},
    {"TRIMRIGHT", false, TrimText<TrimRight>},
    {"POS", false, Pos},
    {"STRTOFLOAT", false, StrToFloatFn},
    {"STRTOINT", false, StrToIntFn},
    {"STRTODATE", false, StrToDateFn},
    {"DATETIMEFROMSTRING", false, DateTimeFromString},
    {"LENGTH", false, Length},
    {"ORD", false, Ord},
    {"INTTOSTR", false, IntToStrFn},
    {"FLOATTOSTR", false, FloatToStrFn},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const ExpFunction> ExpTextFunctions() {
  return kTextFunctions;
}

}  // namespace vz

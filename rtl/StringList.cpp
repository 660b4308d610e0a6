/*
 * Implements the shared TStrings routines on top of the abstract Count, Get, Put, Insert, Delete
 * and Clear, and TStringList supplies those over a vector of lines. Assign, AddStrings, SetValues,
 * SplitDelimited and SetText all add lines through the virtual Add. On a sorted TStringList each
 * added line therefore lands at its sorted place and obeys the Duplicates setting. TStringList's
 * CompareStrings override decides equality for IndexOf, IndexOfName and Find. SetSorted and
 * SetCaseSensitive sort again whenever the current order could stop matching that comparison.
 */
#include "rtl/StringList.h"

#include <algorithm>

#include "rtl/AtomicFile.h"
#include "rtl/Exception.h"
#include "rtl/Stream.h"
#include "rtl/Text.h"

namespace vz {
namespace {

constexpr char kNameValueSeparator = '=';

// The delimited form treats blanks and control characters as separators and stops at a
// zero byte, like the zero-terminated texts it was made for.
bool IsBlank(char c) {
  // Bytes 1 to 32 count as blanks. The unsigned cast keeps Windows-1252 bytes 0x80 and above out,
  // and the zero byte is left out so that AtEnd can treat it as the terminator.
  return static_cast<unsigned char>(c) <= ' ' && c != '\0';
}

void SkipBlanks(std::string_view text, size_t& p) {
  while (p < text.size() && IsBlank(text[p])) ++p;
}

bool AtEnd(std::string_view text, size_t p) {
  // A zero byte ends the text even when the view runs on past it.
  return p >= text.size() || text[p] == '\0';
}

// Reads a quoted item starting at the quote at p: doubled quotes stand for one, and an
// unterminated item runs to the end. Leaves p after the closing quote.
std::string ExtractQuoted(std::string_view text, size_t& p, char quote) {
  std::string item;
  // Steps over the opening quote.
  ++p;
  while (!AtEnd(text, p)) {
    if (text[p] == quote) {
      // Two quotes in a row are one literal quote, so the text "a""b" yields the item a"b.
      if (p + 1 < text.size() && text[p + 1] == quote) {
        item += quote;
        p += 2;
        continue;
      }
      // The closing quote is consumed, so the caller resumes just after it.
      ++p;
      break;
    }
    item += text[p++];
  }
  return item;
}

std::string Quoted(std::string_view item, char quote) {
  std::string out(1, quote);
  for (char c : item) {
    // Doubling each inner quote is the escape that ExtractQuoted undoes.
    if (c == quote) out += quote;
    out += c;
  }
  out += quote;
  return out;
}

}  // namespace

// ---- TStrings ---------------------------------------------------------------------------

void TStrings::IndexError(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

int TStrings::CompareStrings(std::string_view a, std::string_view b) const {
  return AnsiCompareText(a, b);
}

int TStrings::Add(const std::string& line) {
  // The new line goes at the old Count(), which is therefore its index once inserted.
  const int index = Count();
  Insert(index, line);
  return index;
}

int TStrings::IndexOf(std::string_view line) const {
  for (int i = 0; i < Count(); ++i) {
    if (CompareStrings(Get(i), line) == 0) return i;
  }
  return -1;
}

void TStrings::Assign(const TStrings& source) {
  // Without this check, Clear would empty the source before it is copied.
  if (&source == this) return;
  Clear();
  AddStrings(source);
}

void TStrings::AddStrings(const TStrings& source) {
  const int count = source.Count();  // fixed first, so adding a list to itself ends
  // Lines go through the virtual Add, so a sorted target places each one and applies its duplicate
  // rule.
  for (int i = 0; i < count; ++i) Add(source.Get(i));
}

std::string TStrings::Names(int index) const {
  const std::string& line = Get(index);
  // Only the first '=' splits the line, so "a=b=c" has the name "a" and the value "b=c".
  const size_t p = line.find(kNameValueSeparator);
  return p == std::string::npos ? std::string() : line.substr(0, p);
}

std::string TStrings::ValueFromIndex(int index) const {
  const std::string& line = Get(index);
  const size_t p = line.find(kNameValueSeparator);
  return p == std::string::npos ? std::string() : line.substr(p + 1);
}

int TStrings::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& line = Get(i);
    const size_t p = line.find(kNameValueSeparator);
    // Lines without '=' are skipped, but a line "=x" has an empty name and matches an empty
    // `name`.
    if (p != std::string::npos && CompareStrings(std::string_view(line).substr(0, p), name) == 0) {
      return i;
    }
  }
  return -1;
}

std::string TStrings::Values(std::string_view name) const {
  const int index = IndexOfName(name);
  return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStrings::SetValues(std::string_view name, std::string_view value) {
  const int index = IndexOfName(name);
  // An empty value removes the line; when no line has that name, nothing changes.
  if (value.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  std::string line = std::string(name) + kNameValueSeparator + std::string(value);
  if (index >= 0) {
    Put(index, line);
  } else {
    Add(line);
  }
}

std::string TStrings::JoinDelimited(char delimiter, char quote) const {
  // A single empty line is written as two quotes, because an empty text would read back as no
  // lines at all.
  if (Count() == 1 && Get(0).empty()) return std::string(2, quote);
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    const std::string& item = Get(i);
    // Quoting is decided by the first special character; a zero byte ends the scan, as the
    // reader ends there too.
    const auto special = std::find_if(item.begin(), item.end(), [&](char c) {
      return static_cast<unsigned char>(c) <= ' ' || c == quote || c == delimiter;
    });
    const bool quoteIt = special != item.end() && *special != '\0';
    // The delimiter goes only between items, never after the last one.
    if (i > 0) out += delimiter;
    // With ',' and '"', the item a b is written as "a b", while ab is written as it is.
    out += quoteIt ? Quoted(item, quote) : item;
  }
  return out;
}

void TStrings::SplitDelimited(std::string_view text, char delimiter, char quote) {
  Clear();
  size_t p = 0;
  // Leading blanks never start an item.
  SkipBlanks(text, p);
  while (!AtEnd(text, p)) {
    if (text[p] == quote) {
      Add(ExtractQuoted(text, p, quote));
    } else {
      const size_t start = p;
      while (!AtEnd(text, p) && !IsBlank(text[p]) && text[p] != delimiter) ++p;
      Add(std::string(text.substr(start, p - start)));
    }
    SkipBlanks(text, p);
    // At most one delimiter is consumed per item, so "a,,b" reads as a, an empty item, and b.
    if (!AtEnd(text, p) && text[p] == delimiter) {
      ++p;
      // A delimiter that ends the text stands before one more, empty, item.
      if (AtEnd(text, p)) Add(std::string());
      SkipBlanks(text, p);
    }
  }
}

std::string TStrings::DelimitedText() const {
  return JoinDelimited(delimiter_, quoteChar_);
}

void TStrings::SetDelimitedText(std::string_view text) {
  SplitDelimited(text, delimiter_, quoteChar_);
}

std::string TStrings::CommaText() const {
  // The comma form ignores the list's own delimiter and quote settings.
  return JoinDelimited(',', '"');
}

void TStrings::SetCommaText(std::string_view text) {
  SplitDelimited(text, ',', '"');
}

std::string TStrings::Text() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    out += Get(i);
    // Every line, the last included, gets CR LF, so an empty list gives an empty text.
    out += "\r\n";
  }
  return out;
}

void TStrings::SetText(std::string_view text) {
  Clear();
  // Everything from the first zero byte on is dropped before splitting.
  text = text.substr(0, text.find('\0'));
  size_t p = 0;
  while (p < text.size()) {
    // Each line ends at its first CR or LF, or at the end of the text.
    const size_t end = std::min(text.find_first_of("\r\n", p), text.size());
    Add(std::string(text.substr(p, end - p)));
    p = end;
    // CR LF, a lone CR and a lone LF each count as one break, but LF CR counts as two, so "a\n\rb"
    // reads as a, an empty line, and b.
    if (p < text.size() && text[p] == '\r') ++p;
    if (p < text.size() && text[p] == '\n') ++p;
  }
}

void TStrings::LoadFromFile(const std::string& path) {
  TMemoryStream file;
  file.LoadFromFile(path);
  // The list is cleared only inside SetText, after the whole file has been read into memory.
  SetText(file.View());
}

void TStrings::SaveToFile(const std::string& path) const {
  // The full text is built before the file is replaced.
  ReplaceFileAtomically(path, Text());
}

// ---- TStringList ------------------------------------------------------------------------

void TStringList::CheckIndex(int index, int limit) const {
  // `limit` is the highest allowed index: Count() - 1 for access and Count() for insertion. An
  // empty list therefore accepts only an Insert at 0.
  if (index < 0 || index > limit) IndexError(index);
}

const std::string& TStringList::Get(int index) const {
  CheckIndex(index, Count() - 1);
  return lines_[size_t(index)];
}

void TStringList::Put(int index, const std::string& line) {
  if (sorted_) throw EListError("Operation not allowed on sorted list");
  CheckIndex(index, Count() - 1);
  lines_[size_t(index)] = line;
}

void TStringList::Insert(int index, const std::string& line) {
  if (sorted_) throw EListError("Operation not allowed on sorted list");
  CheckIndex(index, Count());
  // Only reached while unsorted, so position `index` is taken exactly as given.
  lines_.insert(lines_.begin() + index, line);
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count() - 1);
  // Delete is allowed on a sorted list, since removing a line keeps the order.
  lines_.erase(lines_.begin() + index);
}

int TStringList::Add(const std::string& line) {
  if (!sorted_) {
    // An unsorted list appends with no duplicate check, whatever Duplicates says.
    lines_.push_back(line);
    return Count() - 1;
  }
  int index = 0;
  // Find yields either the first equal line or the insertion point. With dupAccept, the new line
  // is inserted before the existing equal lines.
  if (Find(line, index)) {
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError) throw EListError("String list does not allow duplicates");
  }
  // This writes to lines_ directly because Insert refuses to work on a sorted list.
  lines_.insert(lines_.begin() + index, line);
  return index;
}

int TStringList::IndexOf(std::string_view line) const {
  // An unsorted list falls back to the linear search of TStrings.
  if (!sorted_) return TStrings::IndexOf(line);
  int index = 0;
  return Find(line, index) ? index : -1;
}

bool TStringList::Find(std::string_view line, int& index) const {
  // Lower bound, so that among equal lines the first is reported.
  const auto it = std::lower_bound(
      lines_.begin(), lines_.end(), line,
      [this](const std::string& a, std::string_view b) { return CompareStrings(a, b) < 0; });
  index = int(it - lines_.begin());
  // lower_bound only guarantees that nothing before `it` is smaller, so equality still has to be
  // checked.
  return it != lines_.end() && CompareStrings(*it, line) == 0;
}

void TStringList::SetSorted(bool sorted) {
  // Turning sorting off keeps the current order; sorting happens only on the change from off to
  // on.
  if (sorted && !sorted_) Sort();
  sorted_ = sorted;
}

void TStringList::Sort() {
  // stable_sort keeps lines that compare equal, such as case variants under the case-insensitive
  // comparison, in their existing relative order.
  std::stable_sort(
      lines_.begin(), lines_.end(),
      [this](const std::string& a, const std::string& b) { return CompareStrings(a, b) < 0; });
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  caseSensitive_ = caseSensitive;
  // The flag is set first so that Sort already uses the new comparison.
  if (sorted_) Sort();
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const {
  return caseSensitive_ ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

}  // namespace vz

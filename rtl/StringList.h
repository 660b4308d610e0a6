#pragma once
// Lists of Windows-1252 text lines: the abstract TStrings, which gives every list the
// same name=value access, delimited and line-break text forms and files, and the concrete
// TStringList, which can also keep itself sorted.
//
// Indexes are int as elsewhere in the engines; an index outside the list raises EListError
// "List index out of bounds (%d)". Names are compared as the list compares its lines
// (CompareStrings): by the Italian collation, ignoring case unless the list says otherwise.
#include <string>
#include <string_view>
#include <vector>

namespace vz {

class TStrings {
 public:
  virtual ~TStrings() = default;

  virtual int Count() const = 0;
  // Line `index`; raises EListError when out of bounds.
  virtual const std::string& Get(int index) const = 0;
  virtual void Put(int index, const std::string& line) = 0;
  // Inserts before `index` (Count() appends); raises EListError when out of bounds.
  virtual void Insert(int index, const std::string& line) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  // Appends the line and returns its index.
  virtual int Add(const std::string& line);
  // Index of the first line equal to `line` by CompareStrings, or -1.
  virtual int IndexOf(std::string_view line) const;

  const std::string& operator[](int index) const { return Get(index); }
  // Replaces the lines by those of `source`.
  void Assign(const TStrings& source);
  void AddStrings(const TStrings& source);

  // Name=value access. A line's name is its text before the first '=' and its value the
  // text after it; a line without '=' has an empty name and value and is never found by name.
  std::string Names(int index) const;
  std::string ValueFromIndex(int index) const;
  // Index of the first line whose name equals `name` (CompareStrings), or -1.
  int IndexOfName(std::string_view name) const;
  // The value of the first line named `name`; empty when there is none.
  std::string Values(std::string_view name) const;
  // Sets the value of the first line named `name`, appending "name=value" when there is
  // none; an empty value deletes that line instead.
  void SetValues(std::string_view name, std::string_view value);

  // Delimited form: items joined by Delimiter(); an item holding a blank or control
  // character, the quote or the delimiter is quoted with QuoteChar() (inner quotes doubled).
  // Reading splits at the delimiter and, outside quotes, at blanks and control characters.
  char Delimiter() const { return delimiter_; }
  void SetDelimiter(char delimiter) { delimiter_ = delimiter; }
  char QuoteChar() const { return quoteChar_; }
  void SetQuoteChar(char quoteChar) { quoteChar_ = quoteChar; }
  std::string DelimitedText() const;
  void SetDelimitedText(std::string_view text);
  // The delimited form with ',' and '"' whatever Delimiter() and QuoteChar() are.
  std::string CommaText() const;
  void SetCommaText(std::string_view text);

  // Every line followed by CR LF. Setting splits at CR LF, a lone CR or a lone LF; a final
  // line break adds no empty line, and the text ends at its first zero byte.
  std::string Text() const;
  void SetText(std::string_view text);

  // Read the lines from the file at `path` (UTF-8), as SetText does; raises EFOpenError
  // naming the file and leaves the list unchanged when it cannot be read.
  void LoadFromFile(const std::string& path);
  // Write Text() to `path`, replacing the file atomically; raises EFCreateError.
  void SaveToFile(const std::string& path) const;

 protected:
  // Orders two lines or names: negative, 0 or positive. TStrings ignores case.
  virtual int CompareStrings(std::string_view a, std::string_view b) const;
  [[noreturn]] static void IndexError(int index);

 private:
  std::string JoinDelimited(char delimiter, char quote) const;
  void SplitDelimited(std::string_view text, char delimiter, char quote);

  char delimiter_ = ',';
  char quoteChar_ = '"';
};

// What a sorted TStringList does when asked to add a line it already holds.
enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
 public:
  int Count() const override { return int(lines_.size()); }
  const std::string& Get(int index) const override;
  // Put and Insert raise EListError "Operation not allowed on sorted list" while Sorted().
  void Put(int index, const std::string& line) override;
  void Insert(int index, const std::string& line) override;
  void Delete(int index) override;
  void Clear() override { lines_.clear(); }
  // While Sorted(): inserts at the line's sorted place; a line already present is
  // returned (dupIgnore), added again (dupAccept) or refused with EListError "String list
  // does not allow duplicates" (dupError).
  int Add(const std::string& line) override;
  int IndexOf(std::string_view line) const override;

  // Binary search of a sorted list: true when `line` is present, with `index` its
  // position; otherwise false, with `index` where it would be inserted.
  bool Find(std::string_view line, int& index) const;

  bool Sorted() const { return sorted_; }
  // Turning sorting on sorts the lines.
  void SetSorted(bool sorted);
  void Sort();
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
  bool CaseSensitive() const { return caseSensitive_; }
  // A sorted list is sorted again under the new comparison.
  void SetCaseSensitive(bool caseSensitive);

 protected:
  int CompareStrings(std::string_view a, std::string_view b) const override;

 private:
  void CheckIndex(int index, int limit) const;

  std::vector<std::string> lines_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  TDuplicates duplicates_ = dupIgnore;
};

}  // namespace vz

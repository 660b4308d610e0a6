#pragma once
// Text in the program's three encodings and the locale rules applied to it.
//
// Engine texts are std::string holding Windows-1252 ("ANSI") bytes, wide texts are
// std::u16string (UTF-16), and UTF-8 appears only in exception messages and file paths.
// Comparison and casing never depend on the process locale: comparisons use one Italian
// collator shared by the whole program, casing uses fixed Windows-1252 and Unicode tables.
// Every function here is safe to call from any thread.
#include <string>
#include <string_view>

namespace vz {

// ---- Code pages ---------------------------------------------------------------------

// Returns the UTF-16 form of Windows-1252 bytes, one code unit per byte. Every byte has a
// mapping (0x80 is the euro sign; the five bytes the code page leaves undefined map to the
// C1 controls of the same value), so AnsiToWide followed by WideToAnsi gives back the input.
std::u16string AnsiToWide(std::string_view ansi);

// Returns the Windows-1252 form of UTF-16 text, one byte per code point. A code point the
// code page lacks (and a lone surrogate) becomes '?'. When `lossless` is given it receives
// true exactly when no such replacement happened.
std::string WideToAnsi(std::u16string_view wide, bool* lossless = nullptr);

// Returns UTF-8 for Windows-1252 bytes; lossless for every input.
std::string AnsiToUtf8(std::string_view ansi);

// Returns the Windows-1252 form of UTF-8 text. Invalid UTF-8 and code points the code page
// lacks become '?'; `lossless`, when given, tells whether that happened.
std::string Utf8ToAnsi(std::string_view utf8, bool* lossless = nullptr);

// Returns the UTF-8 form of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string WideToUtf8(std::u16string_view wide);

// Returns the UTF-16 form of UTF-8 text; each invalid sequence becomes U+FFFD.
std::u16string Utf8ToWide(std::string_view utf8);

// Converts OEM code page 850 bytes to Windows-1252, byte for byte (the result has the
// input's length). Bytes 0x00-0x7F are unchanged; a character Windows-1252 lacks (box
// drawing, for instance) becomes '?'.
std::string OemToAnsi(std::string_view oem);

// Converts Windows-1252 bytes to OEM code page 850, byte for byte; bytes 0x00-0x7F are
// unchanged and a character code page 850 lacks becomes '?'.
std::string AnsiToOem(std::string_view ansi);

// Returns the UTF-16 form of bytes in the Windows code page `codePage` (1250-1258, 874,
// 932, 936, 949, 950, OEM pages such as 437 and 850, 10000 Mac Roman, 65001 UTF-8).
// Undecodable bytes become U+FFFD (or the code page's substitute). Raises EConvertError
// when the code page is unknown.
std::u16string CodePageToWide(std::string_view bytes, int codePage);

// ---- Casing ---------------------------------------------------------------------------

// Upper/lower case of Windows-1252 text by the code page's own letter pairs (accented
// letters, š/Š, œ/Œ, ž/Ž, ÿ/Ÿ included). Letters whose other case the code page lacks
// (ß, µ, ƒ) stay as they are, so the length never changes.
std::string AnsiUpperCase(std::string_view ansi);
std::string AnsiLowerCase(std::string_view ansi);
char AnsiUpperChar(char c);
char AnsiLowerChar(char c);

// Upper/lower case of UTF-16 text by the Unicode simple case mapping (one character to one
// character, so "ß" stays "ß"), independent of any locale.
std::u16string WideUpperCase(std::u16string_view wide);
std::u16string WideLowerCase(std::u16string_view wide);

// ---- Comparison -------------------------------------------------------------------------

// Compare two texts by Italian collation rules: accents are secondary to letters ("àbaco"
// before "abete"). The ...Str forms also tell case apart (lower case first: "abete" before
// "Abete"); the ...Text forms ignore case but not accents. Return a negative number, 0 or
// a positive number as `a` sorts before, equal to or after `b`. The collator is created on
// first use and shared; raises Exception only when ICU has no collation data at all.
int AnsiCompareStr(std::string_view a, std::string_view b);
int AnsiCompareText(std::string_view a, std::string_view b);
int WideCompareStr(std::u16string_view a, std::u16string_view b);
int WideCompareText(std::u16string_view a, std::u16string_view b);

// True when the texts are equal once both are upper-cased (AnsiUpperCase/WideUpperCase).
// Used for names (fields, keywords, keys), where equality must be exact and transitive.
bool SameText(std::string_view a, std::string_view b);
bool SameText(std::u16string_view a, std::u16string_view b);

// ---- Trimming ---------------------------------------------------------------------------

// Remove characters up to and including the blank (codes 0 to 32) from both ends, the
// start or the end of the text.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::u16string Trim(std::u16string_view text);
std::u16string TrimLeft(std::u16string_view text);
std::u16string TrimRight(std::u16string_view text);

}  // namespace vz

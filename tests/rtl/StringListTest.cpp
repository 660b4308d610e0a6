/*
 * Checks TStringList: name=value lookup and editing, index errors, comma- and custom-delimited
 * text, splitting at line breaks, sorted lists with duplicate handling, and loading and saving
 * files. LinesOf and ListOf convert between a list and a plain vector, so each case compares the
 * whole content at once. Files are written inside a TempFolder.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TempFolder.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"

namespace vz {
namespace {

using Lines = std::vector<std::string>;

Lines LinesOf(const TStrings& list) {
  Lines lines;
  // Count returns int, so the loop index is an int to match it.
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

TStringList ListOf(const Lines& lines) {
  TStringList list;
  for (const std::string& line : lines) list.Add(line);
  return list;
}

TEST(StringListTest, NamesAndValuesTakeTheTextAroundTheFirstEquals) {
  // The lines cover a value that holds '=', a line with no '=', an empty name, an empty value, and
  // a later line whose name differs from the first only in case.
  const TStringList list =
      ListOf({"Server=host", "DATABASE=a=b", "plain", "=anon", "Empty=", "server=second"});
  struct Case {
    std::string name;
    int index;
    std::string value;
  };
  const Case kCases[] = {
      {"Server", 0, "host"},  {"SERVER", 0, "host"},  // first line wins, case ignored
      {"Database", 1, "a=b"}, {"", 3, "anon"},       {"Empty", 4, ""},
      {"plain", -1, ""},      {"Serve", -1, ""},     {"a", -1, ""},
  };
  for (const Case& c : kCases) {
    // A name that only matches a prefix, like Serve, or text from after the '=' finds nothing,
    // which gives -1 and an empty value.
    EXPECT_EQ(list.IndexOfName(c.name), c.index) << c.name;
    EXPECT_EQ(list.Values(c.name), c.value) << c.name;
  }
  // Names returns the name with the case it has in the line.
  EXPECT_EQ(list.Names(1), "DATABASE");
  EXPECT_EQ(list.Names(2), "");
  EXPECT_EQ(list.ValueFromIndex(2), "");  // a line without '=' has no value
  EXPECT_EQ(list.ValueFromIndex(3), "anon");
}

TEST(StringListTest, SettingValuesReplacesAddsOrDeletes) {
  TStringList list = ListOf({"Library=", "Server=old", "UserName=x"});
  // The name is written as passed, so the matched line becomes server=new rather than Server=new.
  list.SetValues("server", "new");
  list.SetValues("Password", "secret");
  // An empty value deletes the matching line; for a name that is not there it changes nothing.
  list.SetValues("USERNAME", "");
  list.SetValues("Missing", "");
  EXPECT_EQ(LinesOf(list), (Lines{"Library=", "server=new", "Password=secret"}));

  TStringList strict = ListOf({"Key=1"});
  // With case sensitivity on, key no longer matches Key, so SetValues appends a new line instead
  // of replacing.
  strict.SetCaseSensitive(true);
  EXPECT_EQ(strict.IndexOfName("key"), -1);
  strict.SetValues("key", "2");
  EXPECT_EQ(LinesOf(strict), (Lines{"Key=1", "key=2"}));
}

TEST(StringListTest, IndexesOutsideTheListRaiseListErrors) {
  TStringList list = ListOf({"a", "b"});
  struct Case {
    const char* name;
    std::function<void()> call;
    int index;
  };
  // Each call uses an index just outside the valid range, and the message must carry that index,
  // negative ones included.
  const Case kCases[] = {
      {"Get -1", [&] { list.Get(-1); }, -1},
      {"Get Count", [&] { list.Get(2); }, 2},
      {"Put", [&] { list.Put(2, "x"); }, 2},
      {"Delete", [&] { list.Delete(2); }, 2},
      {"Insert past the end", [&] { list.Insert(3, "x"); }, 3},
      {"Names", [&] { list.Names(-5); }, -5},
      {"ValueFromIndex", [&] { list.ValueFromIndex(9); }, 9},
  };
  for (const Case& c : kCases) {
    try {
      c.call();
      ADD_FAILURE() << c.name;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(c.index) + ")")
          << c.name;
    }
  }
  // Insert accepts indexes from 0 to Count, while Get, Put and Delete stop at Count - 1.
  list.Insert(2, "c");  // Count itself appends
  EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"}));
}

TEST(StringListTest, DelimitedTextSplitsAndQuotes) {
  struct Case {
    std::string text;
    Lines items;
  };
  // Quotes group text that holds blanks or commas, and a doubled quote inside them stands for one
  // quote; adjacent commas give an empty item, a missing closing quote takes the rest of the text,
  // text right after a closing quote starts a new item, and a zero byte ends the text.
  const Case kSplit[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"  a , b  ", {"a", "b"}},
      {"a b,c", {"a", "b", "c"}},  // outside quotes a blank separates too
      {"\"a b\",\"say \"\"hi\"\"\"", {"a b", "say \"hi\""}},
      {",a,,b,", {"", "a", "", "b", ""}},
      {"\"unterminated, still", {"unterminated, still"}},
      {"\"a\"b", {"a", "b"}},
      {std::string("a,b\0,c", 6), {"a", "b"}},
      {"", {}},
      {"\"\"", {""}},
  };
  for (const Case& c : kSplit) {
    TStringList list;
    list.SetCommaText(c.text);
    EXPECT_EQ(LinesOf(list), c.items) << c.text;
  }
  // Joining quotes only items that hold a blank, comma or quote, doubling any quote inside; an
  // empty list gives empty text while one empty item gives a pair of quotes, so the two stay
  // distinct when split again.
  const Case kJoin[] = {
      {"a,b", {"a", "b"}},
      {"\"a b\",\"x,y\",\"q\"\"\"", {"a b", "x,y", "q\""}},
      {",a,", {"", "a", ""}},
      {"\"\"", {""}},
      {"", {}},
  };
  for (const Case& c : kJoin) {
    EXPECT_EQ(ListOf(c.items).CommaText(), c.text);
    TStringList back;
    back.SetCommaText(c.text);
    EXPECT_EQ(LinesOf(back), c.items) << c.text;
  }
}

TEST(StringListTest, DelimitedTextUsesTheListsDelimiterAndQuote) {
  TStringList list = ListOf({"Nome", "Cap;Comune", "it's"});
  list.SetDelimiter(';');
  list.SetQuoteChar('\'');
  // The item holding the delimiter and the one holding the quote character are quoted, and the
  // quote inside is doubled.
  EXPECT_EQ(list.DelimitedText(), "Nome;'Cap;Comune';'it''s'");
  // CommaText uses a comma and the double quote whatever the list's settings are, so here nothing
  // needs quoting.
  EXPECT_EQ(list.CommaText(), "Nome,Cap;Comune,it's");
  TStringList back;
  back.SetDelimiter(';');
  back.SetQuoteChar('\'');
  back.SetDelimitedText(list.DelimitedText());
  EXPECT_EQ(LinesOf(back), LinesOf(list));
}

TEST(StringListTest, TextSplitsAtEveryLineBreakKind) {
  struct Case {
    std::string text;
    Lines lines;
  };
  // CR LF, LF and a lone CR each end a line; LF followed by CR counts as two breaks, a final break
  // adds no empty line, a zero byte ends the text, and blanks and tabs inside a line are kept.
  const Case kCases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\r", {"a", ""}},
      {"\r\n", {""}},
      {"", {}},
      {std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
      {" lead\ttrail ", {" lead\ttrail "}},
  };
  for (const Case& c : kCases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(LinesOf(list), c.lines);
  }
  // Text puts CR LF after every line, the last one included, and an empty list gives empty text.
  EXPECT_EQ(ListOf({"a", "", "b"}).Text(), "a\r\n\r\nb\r\n");
  EXPECT_EQ(TStringList().Text(), "");
}

TEST(StringListTest, SortedListsKeepOrderAndHandleDuplicates) {
  TStringList list;
  list.SetSorted(true);
  // The byte is split from the letters into its own literal so the hex escape does not swallow
  // them.
  for (const char* word : {"Zeta", "abete",
                           "\xE0"
                           "baco",
                           "Abete", "b"})
    list.Add(word);
  // Case is ignored by default, so "Abete" is a duplicate of "abete" and ignored.
  EXPECT_EQ(LinesOf(list), (Lines{"\xE0"
                                  "baco",
                                  "abete", "b", "Zeta"}));
  int index = -1;
  EXPECT_TRUE(list.Find("ZETA", index));
  EXPECT_EQ(index, 3);
  // On a miss, Find still sets the index to where the text would go, here 3, between b and Zeta.
  EXPECT_FALSE(list.Find("c", index));
  EXPECT_EQ(index, 3);
  // On a sorted list IndexOf ignores case, so B finds b at 2.
  EXPECT_EQ(list.IndexOf("B"), 2);
  // Insert and Put at a chosen position are refused on a sorted list.
  EXPECT_THROW(list.Insert(0, "x"), EListError);
  EXPECT_THROW(list.Put(0, "x"), EListError);

  // With dupError a duplicate raises instead of being ignored; ABETE counts as one because case is
  // still ignored.
  list.SetDuplicates(dupError);
  try {
    list.Add("ABETE");
    ADD_FAILURE();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "String list does not allow duplicates");
  }
  list.SetDuplicates(dupAccept);
  // With case sensitivity on, Abete is no longer a duplicate, so it is accepted and sorts right
  // after abete.
  list.SetCaseSensitive(true);
  list.Add("Abete");
  EXPECT_EQ(LinesOf(list), (Lines{"\xE0"
                                  "baco",
                                  "abete", "Abete", "b", "Zeta"}));
}

TEST(StringListTest, TurningSortedOnSortsTheLines) {
  TStringList list = ListOf({"c", "A", "b"});
  // IndexOf ignores case even on an unsorted list.
  EXPECT_EQ(list.IndexOf("B"), 2);  // unsorted lists search every line
  list.SetSorted(true);
  EXPECT_EQ(LinesOf(list), (Lines{"A", "b", "c"}));
  // Once sorting is off, Insert at any position works again.
  list.SetSorted(false);
  list.Insert(0, "z");
  EXPECT_EQ(list[0], "z");
}

TEST(StringListTest, FilesRoundTripAndAMissingFileChangesNothing) {
  TempFolder folder;
  const std::string path = folder.File("batch.bck");
  // The final empty line must survive the round trip, and bytes above 0x7F are written unchanged.
  const TStringList saved = ListOf({"NumRaccomandata\tDes_Cap", "123\t\x80 00100", ""});
  saved.SaveToFile(path);
  // Every line, the last one included, ends in CR LF.
  EXPECT_EQ(ReadFile(path), "NumRaccomandata\tDes_Cap\r\n123\t\x80 00100\r\n\r\n");
  TStringList loaded = ListOf({"keep"});
  loaded.LoadFromFile(path);
  EXPECT_EQ(LinesOf(loaded), LinesOf(saved));
  loaded.Assign(ListOf({"keep"}));
  // A failed load raises EFOpenError and leaves the list as it was.
  EXPECT_THROW(loaded.LoadFromFile(folder.File("missing.bck")), EFOpenError);
  EXPECT_EQ(LinesOf(loaded), (Lines{"keep"}));
}

}  // namespace
}  // namespace vz

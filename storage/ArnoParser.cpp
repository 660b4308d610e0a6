// The tokenizer of TArnoParser.
#include "storage/ArnoParser.h"

#include <array>

#include "db/DatabaseError.h"
#include "rtl/Text.h"

namespace vz {

namespace {

// These are the upper-case forms; IsKeyword returns a match in this form, and the kind tests below
// compare against it.
constexpr std::array<std::string_view, 22> kKeywords = {
    "SELECT", "FROM",  "WHERE", "AS",  "AND", "OR",  "NOT", "NULL", "JOIN",  "LEFT",     "ON",
    "LIKE",   "GROUP", "BY",    "SUM", "MAX", "MIN", "AVG", "TRUE", "FALSE", "DISTINCT", "COUNT"};

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A name must start with a letter or '_' and continue with letters, '_' or digits. '$' passes
// IsNameChar but fails here, so "A$" raises "not valid identifier".
bool IsValidIdentifier(std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && (i == 0 || !IsDigit(c))) return false;
  }
  return !name.empty();
}

// The kind a keyword gives on its own, or 0 when it depends on what follows.
TArnoTokenKind PlainKeywordKind(std::string_view word) {
  if (word == "AND" || word == "OR" || word == "NOT") return tkLogical;
  if (word == "NULL") return tkNull;
  if (word == "TRUE") return tkTrue;
  if (word == "FALSE") return tkFalse;
  return TArnoTokenKind{};
}

// The kind of an aggregate function directly followed by '(', or 0 for another keyword.
TArnoTokenKind AggregateKind(std::string_view word) {
  if (word == "SUM") return tkSum;
  if (word == "MAX") return tkMax;
  if (word == "MIN") return tkMin;
  if (word == "AVG") return tkAvg;
  if (word == "COUNT") return tkCount;
  return TArnoTokenKind{};
}

// One pass over a filter text. Reading stops at the end or at a zero character.
class Lexer {
 public:
  // The view stops at the first zero character, so nothing after it is read.
  Lexer(std::string_view text, const TFormatSettings& fs, std::vector<TArnoToken>& tokens)
      : text_(text.substr(0, text.find('\0'))), fs_(fs), tokens_(tokens) {}

  void Run() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
        ++pos_;
      } else if (c == '\'' || c == '"') {
        ReadLiteral(c);
      } else if (std::string_view("()*+,-./<=>").find(c) != std::string_view::npos) {
        ReadPunctuation(c);
      } else if (IsDigit(c)) {
        ReadNumber();
      } else {
        ReadName();
      }
    }
    // Only the totals are compared; an aggregate's own parentheses are counted by neither.
    if (openings_ != closings_) DatabaseError("Unmatched parentheses");
  }

 private:
  char At(size_t p) const { return p < text_.size() ? text_[p] : '\0'; }
  void Add(std::string text, TArnoTokenKind kind) { tokens_.push_back({std::move(text), kind}); }

  // A doubled quote inside the literal stands for one quote, so 'it''s' yields it's; the other
  // quote character is plain content.
  void ReadLiteral(char quote) {
    std::string content;
    for (size_t p = pos_ + 1; p < text_.size(); ++p) {
      if (text_[p] != quote) {
        content += text_[p];
      } else if (At(p + 1) == quote) {
        content += quote;
        ++p;
      } else {
        pos_ = p + 1;
        Add(std::move(content), tkString);
        return;
      }
    }
    // Reached when the text ends before the closing quote.
    DatabaseError("Unmatched quote");
  }

  void ReadPunctuation(char c) {
    // Inside an aggregate argument only '.' and the closing ')' are accepted, so SUM(a+b) raises
    // on '+'.
    if (inAggregate_ && c != '.' && c != ')') {
      DatabaseError(FormatMessage("Symbol %s is not supported in aggregate function argument",
                                  {std::string(1, c)}));
    }
    // At gives '\0' past the end, so a last single character never forms a pair.
    const std::string pair{c, At(pos_ + 1)};
    if (pair == ">=" || pair == "<=" || pair == "<>" || pair == "*=") {
      pos_ += 2;
      Add(pair, tkComparison);
      return;
    }
    ++pos_;
    switch (c) {
      case '(':
        ++openings_;
        return Add("(", tkOpenParen);
      case ')':
        // This ')' closes the aggregate argument: it yields no token and is not counted, just as
        // its '(' was not.
        if (inAggregate_) {
          inAggregate_ = false;
          return;
        }
        ++closings_;
        return Add(")", tkCloseParen);
      case '*':
        return Add("*", tkStar);
      case ',':
        return Add(",", tkComma);
      case '.':
        return Add(".", tkDot);
      case '<':
      case '=':
      case '>':
        return Add(std::string(1, c), tkComparison);
      default:
        return Add(std::string(1, c), tkArithmetic);
    }
  }

  void ReadNumber() {
    const size_t start = pos_;
    // Digits, '-' and the separator of fs are taken in any order, so "3-1" is one number token. A
    // leading '-' goes to ReadPunctuation instead.
    while (pos_ < text_.size() &&
           (IsDigit(text_[pos_]) || text_[pos_] == '-' || text_[pos_] == fs_.DecimalSeparator)) {
      ++pos_;
    }
    Add(std::string(text_.substr(start, pos_ - start)), tkNumber);
  }

  void ReadName() {
    const size_t start = pos_;
    while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
    if (pos_ == start) DatabaseError("Invalid symbol in parameter/identificator/reserved word");
    std::string name(text_.substr(start, pos_ - start));
    // IsKeyword upper-cases the name in place, so "like" becomes the token LIKE.
    if (TArnoParser::IsKeyword(name)) return AddKeyword(std::move(name));
    if (!IsValidIdentifier(name)) {
      DatabaseError(FormatMessage("Parameter %s is not valid identifier", {name}));
    }
    Add(std::move(name), tkIdentifier);
  }

  void AddKeyword(std::string word) {
    if (const TArnoTokenKind kind = PlainKeywordKind(word)) return Add(std::move(word), kind);
    // Only a '(' immediately after the word makes an aggregate: with "SUM (", SUM is a plain
    // keyword.
    if (At(pos_) != '(') return Add(std::move(word), tkKeyword);
    const TArnoTokenKind aggregate = AggregateKind(word);
    // A non-aggregate keyword such as WHERE directly followed by '(' is rejected.
    if (!aggregate) DatabaseError(FormatMessage("Unsupported function %s in query", {word}));
    // The '(' opens the argument, not a parenthesis of the expression.
    ++pos_;
    inAggregate_ = true;
    Add(std::move(word), aggregate);
  }

  std::string_view text_;
  const TFormatSettings& fs_;
  std::vector<TArnoToken>& tokens_;
  size_t pos_ = 0;
  bool inAggregate_ = false;
  int openings_ = 0;
  int closings_ = 0;
};

}  // namespace

void TArnoParser::Tokenize(std::string_view text, const TFormatSettings& fs) {
  tokens_.clear();
  const std::string trimmed = Trim(text);
  Lexer(trimmed, fs, tokens_).Run();
}

// This is a case-insensitive linear search; on a match the caller's text is overwritten.
bool TArnoParser::IsKeyword(std::string& text) {
  for (std::string_view keyword : kKeywords) {
    if (SameText(text, keyword)) {
      text = keyword;
      return true;
    }
  }
  return false;
}

}  // namespace vz

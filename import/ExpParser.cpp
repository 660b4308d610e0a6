#include "import/ExpParser.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "rtl/Exception.h"

namespace vz {
namespace {

constexpr std::array<std::string_view, 16> kOperatorTexts = {
    "+", "-", "*", "/", "^", "!", "=", "<", ">", "<=", ">=", "<>", "!=", "AND", "OR", "NOT"};

constexpr std::string_view kOneCharOperators = "+-*/^!=<>";

bool IsQuoteOpener(char c) {
  return c == '\'' || c == '"' || c == '[';
}
bool IsQuoteCloser(char c) {
  return c == '\'' || c == '"' || c == ']';
}

// Blanks and control characters, as the run-time layer's trimming removes them.
bool IsTrimmed(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

bool IsExpOperatorText(const std::string& text) {
  return std::find(kOperatorTexts.begin(), kOperatorTexts.end(), text) != kOperatorTexts.end();
}

TExpParser::TExpParser(char decimalSeparator) : decimalSeparator_(decimalSeparator) {}

void TExpParser::SetText(const std::string& text) {
  auto first = std::find_if_not(text.begin(), text.end(), IsTrimmed);
  auto last =
      std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(first), IsTrimmed);
  text_.assign(first, last.base());
  tokens_.clear();
  pos_ = 0;
}

TExpParser::CharClass TExpParser::Classify(char c) const {
  if (c == '(' || c == ')') return CharClass::Bracket;
  if (c == ',') return CharClass::Comma;
  if (kOneCharOperators.find(c) != std::string_view::npos) return CharClass::Operator;
  if ((c >= '0' && c <= '9') || c == '.' || (c == decimalSeparator_ && c != ','))
    return CharClass::Number;
  if (c == '\0') return CharClass::End;
  return CharClass::Word;
}

const TExpToken* TExpParser::First() {
  tokens_.clear();
  pos_ = 0;
  return Next();
}

// Takes every character up to the closing quote, which is consumed but not taken. Any of the
// three closing characters ends the quote, whichever character opened it.
void TExpParser::ReadQuoted(std::string& text) {
  while (pos_ < text_.size()) {
    char c = text_[pos_++];
    if (IsQuoteCloser(c)) return;
    text += c;
  }
}

const TExpToken* TExpParser::Next() {
  while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  if (pos_ >= text_.size()) return nullptr;
  const size_t start = pos_;
  const char c = text_[pos_++];
  const CharClass cls = Classify(c);
  if (cls == CharClass::End) {
    // The character itself cannot stand in a message text, so it is written as #0.
    throw Exception("Parse error: illegal character \"#0\" at position " +
                    std::to_string(start + 1) + ".");
  }
  TExpToken token;
  if (cls == CharClass::Bracket) {
    token.Text = std::string(1, c);
    token.Kind = ExpTokenKind::Bracket;
    tokens_.push_back(std::move(token));
    return &tokens_.back();
  }
  const bool quoted = IsQuoteOpener(c);
  if (quoted) {
    ReadQuoted(token.Text);
  } else {
    token.Text += c;
  }
  while (pos_ < text_.size()) {
    const char next = text_[pos_];
    const CharClass nextCls = Classify(next);
    const bool continues =
        nextCls == cls || (cls == CharClass::Word && nextCls == CharClass::Number);
    if (!continues) break;
    ++pos_;
    // A blank continues a bare word without becoming part of it.
    if (next != ' ') token.Text += next;
  }
  static constexpr ExpTokenKind kKindOfClass[] = {ExpTokenKind::Bracket,  ExpTokenKind::Comma,
                                                  ExpTokenKind::Operator, ExpTokenKind::Number,
                                                  ExpTokenKind::End,      ExpTokenKind::Word};
  token.Kind = kKindOfClass[static_cast<int>(cls)];
  // A token that ends the text keeps its class, so a trailing AND, OR or NOT is a name.
  const bool endsText = pos_ >= text_.size();
  if (!endsText && !quoted && IsExpOperatorText(token.Text)) token.Kind = ExpTokenKind::Operator;
  tokens_.push_back(std::move(token));
  return &tokens_.back();
}

const std::deque<TExpToken>& TExpParser::ReadAll() {
  while (Next() != nullptr) {
  }
  return tokens_;
}

}  // namespace vz

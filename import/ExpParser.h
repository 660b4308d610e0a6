#pragma once
// Tokenizer of the mapping expression language. Mapping lines are typed by users, so the
// tokenizer accepts any bytes: every character falls into one class, and the only character
// it rejects is NUL.
#include <cstddef>
#include <deque>
#include <string>

namespace vz {

enum class ExpTokenKind { Word, Number, Bracket, Operator, Comma, End };

struct TExpToken {
  std::string Text;
  ExpTokenKind Kind = ExpTokenKind::Word;
};

class TExpParser {
 public:
  // `decimalSeparator` is the settings' decimal separator; besides the point it counts as a
  // number character unless it is the comma (which always separates arguments).
  explicit TExpParser(char decimalSeparator = ',');

  // Replaces the text, trimmed of blanks and control characters at both ends, and clears
  // the tokens read so far.
  void SetText(const std::string& text);
  const std::string& Text() const { return text_; }

  // Clears the token list, starts at the first character and returns the first token, or
  // nullptr for an empty text. Throws Exception "Parse error: illegal character ..." on NUL.
  const TExpToken* First();

  // Returns the next token (owned by the parser, valid until the next SetText/First or the
  // parser's destruction), or nullptr past the end. Throws as First.
  const TExpToken* Next();

  // Reads every remaining token; the tokens read so far, in order.
  const std::deque<TExpToken>& ReadAll();
  const std::deque<TExpToken>& Tokens() const { return tokens_; }

 private:
  enum class CharClass { Bracket, Comma, Operator, Number, End, Word };
  CharClass Classify(char c) const;
  void ReadQuoted(std::string& text);

  std::string text_;
  size_t pos_ = 0;  // 0-based index of the next character to read
  char decimalSeparator_;
  std::deque<TExpToken> tokens_;  // a deque keeps earlier tokens in place as it grows
};

// True when `text` is one of the sixteen operators of the language ("+" ... "NOT"), compared
// with case.
bool IsExpOperatorText(const std::string& text);

}  // namespace vz

// The condition parser of TArnoParser.
#include <algorithm>
#include <optional>

#include "db/DatabaseError.h"
#include "storage/ArnoParser.h"

namespace vz {

namespace {

std::optional<TArnoCompareOperator> OperatorOf(const TArnoToken& token) {
  if (token.Kind == tkKeyword && token.Text == "LIKE") return coLike;
  if (token.Kind != tkComparison) return std::nullopt;
  static constexpr std::pair<std::string_view, TArnoCompareOperator> kOperators[] = {
      {"=", coEqual},      {">", coGreater},   {"<", coLess},      {">=", coGreaterEqual},
      {"<=", coLessEqual}, {"<>", coNotEqual}, {"*=", coStarEqual}};
  for (const auto& [text, op] : kOperators) {
    if (token.Text == text) return op;
  }
  return std::nullopt;
}

bool IsValueKind(TArnoTokenKind kind) {
  return kind == tkIdentifier || kind == tkString || kind == tkNumber || kind == tkNull ||
         kind == tkTrue || kind == tkFalse;
}

[[noreturn]] void SyntaxError() {
  DatabaseError("Error in comparison expression");
}

// Walks the tokens of one filter. A condition that the end of the tokens cuts short is
// dropped: every step answers false then, and the caller stops.
class ConditionReader {
 public:
  ConditionReader(const std::vector<TArnoToken>& tokens, size_t first)
      : tokens_(tokens), next_(first) {}

  size_t Next() const { return next_; }

  // Reads one condition into `condition`; false when the tokens ran out first.
  bool Read(TArnoCField& condition) {
    condition.TablePrefix = TakePrefix();
    if (Done()) return false;
    if (Peek().Kind != tkIdentifier && Peek().Kind != tkString) SyntaxError();
    condition.LeftKind = Peek().Kind;
    condition.FieldName = Take().Text;
    if (Done()) return false;
    const std::optional<TArnoCompareOperator> op = OperatorOf(Peek());
    if (!op) SyntaxError();
    condition.Operator = *op;
    Take();
    return ReadValue(condition);
  }

  // After a condition: true for AND (another one follows), false at the end or after GROUP.
  bool ReadJoint(bool& grouped) {
    if (Done()) return false;
    const TArnoToken& token = Take();
    if (token.Kind == tkLogical && token.Text == "AND") return true;
    if (token.Kind == tkKeyword && token.Text == "GROUP") {
      grouped = true;
      return false;
    }
    SyntaxError();
  }

 private:
  bool Done() const { return next_ >= tokens_.size(); }
  const TArnoToken& Peek() const { return tokens_[next_]; }
  const TArnoToken& Take() { return tokens_[next_++]; }
  bool KindAt(size_t index, TArnoTokenKind kind) const {
    return index < tokens_.size() && tokens_[index].Kind == kind;
  }
  // An identifier followed by '.' names a table: takes both and returns the name; else "".
  std::string TakePrefix() {
    if (!KindAt(next_, tkIdentifier) || !KindAt(next_ + 1, tkDot)) return {};
    next_ += 2;
    return tokens_[next_ - 2].Text;
  }

  bool ReadValue(TArnoCField& condition) {
    condition.ValuePrefix = TakePrefix();
    bool negative = false;
    if (KindAt(next_, tkArithmetic)) {
      if (Peek().Text != "-" || !KindAt(next_ + 1, tkNumber)) SyntaxError();
      negative = true;
      Take();
    }
    if (Done()) return false;
    if (!IsValueKind(Peek().Kind)) SyntaxError();
    condition.ValueKind = Peek().Kind;
    condition.ValueText = (negative ? "-" : "") + Take().Text;
    return true;
  }

  const std::vector<TArnoToken>& tokens_;
  size_t next_;
};

}  // namespace

int TArnoParser::ParseConditions(std::vector<TArnoCField>& conditions, int first) const {
  ConditionReader reader(tokens_, static_cast<size_t>(std::max(first, 0)));
  bool grouped = false;
  do {
    TArnoCField condition;
    if (!reader.Read(condition)) return 0;
    conditions.push_back(std::move(condition));
  } while (reader.ReadJoint(grouped));
  return grouped ? static_cast<int>(reader.Next()) : 0;
}

}  // namespace vz

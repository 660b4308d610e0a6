#include "import/ExpNode.h"

#include <charconv>

#include "import/ExpFunctions.h"
#include "import/ExpOperators.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {
namespace {

bool IsBracket(const TExpToken* token, char c) {
  return token->Kind == ExpTokenKind::Bracket && token->Text[0] == c;
}

// Whether a token just before an operator closes an operand, which makes a following "-" the
// binary minus.
bool EndsOperand(const TExpToken* token) {
  switch (token->Kind) {
    case ExpTokenKind::Word:
    case ExpTokenKind::Number:
      return true;
    case ExpTokenKind::Bracket:
      return token->Text[0] == ')';
    case ExpTokenKind::Operator:
      return token->Text == "!";
    default:
      return false;
  }
}

[[noreturn]] void RaiseTooDeep() {
  throw Exception("Compile error: expression nested too deeply.");
}

[[noreturn]] void SyntaxTreeFault() {
  throw Exception("Calculate error: syntax tree fault.");
}

Variant ReadNumberToken(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size())
    throw EConvertError("'" + AnsiToUtf8(text) + "' is not a valid floating point value");
  return Variant(value);
}

}  // namespace

TExpNode::TExpNode(ExpOwner& owner, TokenList tokens, const TExpNode* parent)
    : owner_(owner), depth_(parent ? parent->depth_ + 1 : 0), tokens_(tokens) {
  if (tokens_.size() == 1) MakeLeaf();
}

TExpNode::~TExpNode() = default;

void TExpNode::MakeLeaf() {
  valueToken_ = tokens_.empty() ? nullptr : tokens_.front();
  if (valueToken_ && valueToken_->Kind == ExpTokenKind::Operator)
    operator_ = FindExpOperator(valueToken_->Text, false);
}

void TExpNode::Compile() {
  if (depth_ > kExpMaxDepth) RaiseTooDeep();
  if (tokens_.size() < 2) return MakeLeaf();
  StripParentheses();
  if (tokens_.size() < 2) return MakeLeaf();
  if (SplitAtOperator() || SplitAsCall()) return;
  throw Exception("Compile error: syntax fault.");
}

// Removes pairs of parentheses that enclose the whole list. Each pair counts as one level of
// depth, which bounds the number of passes.
void TExpNode::StripParentheses() {
  while (tokens_.size() >= 2 && IsBracket(tokens_.front(), '(') && IsBracket(tokens_.back(), ')')) {
    int depth = 0;
    for (size_t i = 0; i + 1 < tokens_.size(); ++i) {
      if (IsBracket(tokens_[i], '(')) ++depth;
      if (IsBracket(tokens_[i], ')')) --depth;
      if (depth == 0) return;  // the first "(" closes before the last token
    }
    if (++depth_ > kExpMaxDepth) RaiseTooDeep();
    tokens_ = tokens_.subspan(1, tokens_.size() - 2);
  }
}

// Splits at the loosest operator outside parentheses: the rightmost one of a level that groups
// from the left, the leftmost one of a level that groups from the right or is a prefix.
// An operator missing from the table splits loosest of all, so that evaluation reports it.
bool TExpNode::SplitAtOperator() {
  int depth = 0;
  int bestLevel = 0;
  size_t best = tokens_.size();
  const ExpOperator* bestOperator = nullptr;
  std::vector<std::pair<size_t, const ExpOperator*>> outside;  // operators outside parentheses
  for (size_t i = 0; i < tokens_.size(); ++i) {
    const TExpToken* token = tokens_[i];
    if (IsBracket(token, '(')) ++depth;
    if (IsBracket(token, ')') && --depth < 0)
      throw Exception("Compile error: parenthesis mismatch.");
    if (depth != 0 || token->Kind != ExpTokenKind::Operator) continue;
    const ExpOperator* op = FindExpOperator(token->Text, i > 0 && EndsOperand(tokens_[i - 1]));
    outside.emplace_back(i, op);
    const int level = op ? op->Level : 0;
    const bool takesLeftmost = op && (op->FromRight || op->Fixity == ExpFixity::Prefix);
    if (best == tokens_.size() || level < bestLevel || (level == bestLevel && !takesLeftmost)) {
      best = i;
      bestLevel = level;
      bestOperator = op;
    }
  }
  if (best == tokens_.size()) return false;
  valueToken_ = tokens_[best];
  operator_ = bestOperator;
  if (bestOperator && bestOperator->Fixity == ExpFixity::Binary && !bestOperator->FromRight) {
    SplitIntoChain(outside, bestLevel);
    return true;
  }
  const TokenList left = tokens_.first(best);
  const TokenList right = tokens_.subspan(best + 1);
  const ExpFixity fixity = bestOperator ? bestOperator->Fixity : ExpFixity::Binary;
  // A prefix operator with something on its left, or a postfix one with something on its
  // right, keeps both sides; the operand count then fails the evaluation.
  const bool bothSides = fixity == ExpFixity::Binary || (!left.empty() && !right.empty()) ||
                         (fixity == ExpFixity::Prefix && !left.empty()) ||
                         (fixity == ExpFixity::Postfix && !right.empty());
  if (bothSides) {
    AddChild(left);
    AddChild(right);
  } else if (!left.empty()) {
    AddChild(left);
  } else if (!right.empty()) {
    AddChild(right);
  }
  return true;
}

// "a - b + c" becomes one node with the operands a, b, c and the operators -, + between them,
// folded from the left, so a flat chain of any length costs one level of nesting and not one
// per operator. Every operator of the level groups from the left (the table holds that).
void TExpNode::SplitIntoChain(const std::vector<std::pair<size_t, const ExpOperator*>>& outside,
                              int level) {
  size_t start = 0;
  for (const auto& [position, op] : outside) {
    if (op == nullptr || op->Level != level) continue;
    chain_.push_back(op);
    AddChild(tokens_.subspan(start, position - start));
    start = position + 1;
  }
  AddChild(tokens_.subspan(start));
}

// A call is a word, "(", arguments separated by commas outside parentheses, ")". An empty
// place before a comma is an argument that evaluates as Null; one after the last comma is none.
bool TExpNode::SplitAsCall() {
  if (tokens_.size() < 4 || tokens_[0]->Kind != ExpTokenKind::Word || !IsBracket(tokens_[1], '(') ||
      !IsBracket(tokens_.back(), ')'))
    return false;
  valueToken_ = tokens_[0];
  size_t argument = 2;  // where the current argument starts
  int depth = 0;
  const size_t end = tokens_.size() - 1;
  for (size_t i = 2; i < end; ++i) {
    const TExpToken* token = tokens_[i];
    if (IsBracket(token, '(')) ++depth;
    if (IsBracket(token, ')') && --depth < 0) throw Exception("Function parse error.");
    if (depth == 0 && token->Kind == ExpTokenKind::Comma) {
      AddChild(tokens_.subspan(argument, i - argument));
      argument = i + 1;
    }
  }
  if (argument < end) AddChild(tokens_.subspan(argument, end - argument));
  return true;
}

void TExpNode::AddChild(TokenList tokens) {
  children_.push_back(std::make_unique<TExpNode>(owner_, tokens, this));
  children_.back()->Compile();
}

Variant TExpNode::Evaluate() {
  if (valueToken_ == nullptr || tokens_.empty()) return Variant::Null();
  switch (valueToken_->Kind) {
    case ExpTokenKind::Number:
      return ReadNumberToken(valueToken_->Text);
    case ExpTokenKind::Operator:
      return EvaluateOperator();
    case ExpTokenKind::Word:
      return EvaluateWord();
    default:
      return Variant::FromAnsi(Trim(valueToken_->Text));
  }
}

Variant TExpNode::EvaluateOperator() {
  if (!chain_.empty()) return EvaluateChain();
  if (operator_ == nullptr || static_cast<size_t>(operator_->Arity) != children_.size())
    SyntaxTreeFault();
  Variant operands[2];
  for (size_t i = 0; i < children_.size(); ++i) operands[i] = children_[i]->Evaluate();
  return operator_->Apply(operands, owner_.Environment());
}

Variant TExpNode::EvaluateChain() {
  Variant operands[2];
  operands[0] = children_[0]->Evaluate();
  for (size_t i = 0; i < chain_.size(); ++i) {
    operands[1] = children_[i + 1]->Evaluate();
    operands[0] = chain_[i]->Apply(operands, owner_.Environment());
  }
  return operands[0];
}

// A built-in function wins over every other meaning of the word, quoted or not.
Variant TExpNode::EvaluateWord() {
  const ExpFunction* function = FindExpFunction(Trim(valueToken_->Text), children_.size());
  if (function == nullptr) return EvaluateName();
  ExpCall call(*this);
  return function->Compute(call);
}

Variant TExpNode::EvaluateName() {
  std::string name = Trim(valueToken_->Text);
  if (!name.empty() && (name.front() == '"' || name.front() == '[')) name.erase(0, 1);
  if (!name.empty() && (name.back() == '"' || name.back() == ']')) name.pop_back();
  if (children_.size() > static_cast<size_t>(kExpArgCount))
    throw Exception("Too many arguments for \"" + AnsiToUtf8(name) + "\".");
  ExpArgs args;
  for (size_t i = 0; i < children_.size(); ++i) args[i] = children_[i]->Evaluate();
  return owner_.ResolveName(name, args);
}

ExpTree::ExpTree(ExpOwner& owner, const std::string& text)
    : tokenizer_(owner.Environment().Format.DecimalSeparator) {
  try {
    tokenizer_.SetText(text);
    int nesting = 0;
    for (const TExpToken& token : tokenizer_.ReadAll()) {
      tokens_.push_back(&token);
      // Every parenthesis inside another is a level of the tree too: refused before any
      // level is built.
      if (IsBracket(&token, '(') && ++nesting > kExpMaxDepth) RaiseTooDeep();
      if (IsBracket(&token, ')')) --nesting;
    }
    root_ = std::make_unique<TExpNode>(owner, tokens_, nullptr);
    root_->Compile();
  } catch (...) {
    root_.reset();
    failure_ = std::current_exception();
  }
}

ExpTree::~ExpTree() = default;

Variant ExpTree::Evaluate() {
  if (failure_) std::rethrow_exception(failure_);
  return root_->Evaluate();
}

Variant EvaluateExpressionText(ExpOwner& owner, const std::string& text) {
  return ExpTree(owner, text).Evaluate();
}

}  // namespace vz

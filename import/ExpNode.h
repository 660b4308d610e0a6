#pragma once
// The syntax tree of a mapping expression: compiled from the tokenizer's list, then evaluated.
//
// Binding order, loosest first: OR; AND; NOT (prefix); the comparisons = < > <= >= <> !=;
// + and -; * and /; ^ (grouping from the right); unary minus; ! (postfix factorial). Every
// other chain groups from the left, so 10-4-3 is 3.
#include <array>
#include <cstddef>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "import/ExpEnvironment.h"
#include "import/ExpParser.h"
#include "rtl/Variant.h"

namespace vz {

// Number of argument slots a name receives, whatever the number of arguments written.
constexpr int kExpArgCount = 11;
using ExpArgs = std::array<Variant, kExpArgCount>;

// Deepest tree a compile accepts (nested parentheses, calls and operators of different levels
// count; a flat chain of one level is one node), so that neither compiling nor evaluating can
// exhaust the stack on hostile input.
constexpr int kExpMaxDepth = 200;

// Decides what a name means; the tree's owner. The parser answers through its event and the
// user functions, a user function through its parameters.
class ExpOwner {
 public:
  virtual ~ExpOwner() = default;
  // Returns the value of `name` (already trimmed and unquoted); `args` holds the evaluated
  // arguments first and Empty in the remaining slots. May raise any exception.
  virtual Variant ResolveName(const std::string& name, ExpArgs& args) = 0;
  virtual const ExpEnvironment& Environment() const = 0;
};

struct ExpOperator;

class TExpNode {
 public:
  // A range of the expression's one token list: every node views its part of it, so the
  // tree costs memory in proportion to the text, however deep it nests.
  using TokenList = std::span<const TExpToken* const>;

  // `tokens` and the tokenizer they point into must outlive the node; `owner` must too.
  // A node made from exactly one token takes it as its value token at once.
  TExpNode(ExpOwner& owner, TokenList tokens, const TExpNode* parent);
  ~TExpNode();
  TExpNode(const TExpNode&) = delete;
  TExpNode& operator=(const TExpNode&) = delete;

  // Builds the subtree. Throws Exception "Compile error: syntax fault.", "Compile error:
  // parenthesis mismatch.", "Function parse error." or "Compile error: expression nested too
  // deeply." and leaves the node unusable.
  void Compile();

  // Computes the node's value; Null for an empty node. Throws "Calculate error: syntax tree
  // fault." for an operator without its operands, and the value operations' own errors.
  Variant Evaluate();

  size_t ChildCount() const { return children_.size(); }
  TExpNode& Child(size_t index) { return *children_[index]; }
  ExpOwner& Owner() const { return owner_; }

 private:
  void MakeLeaf();
  void StripParentheses();
  bool SplitAtOperator();
  bool SplitAsCall();
  void SplitIntoChain(const std::vector<std::pair<size_t, const ExpOperator*>>& outside, int level);
  void AddChild(TokenList tokens);
  Variant EvaluateOperator();
  Variant EvaluateChain();
  Variant EvaluateWord();
  Variant EvaluateName();

  ExpOwner& owner_;
  int depth_;
  TokenList tokens_;
  std::vector<std::unique_ptr<TExpNode>> children_;
  const TExpToken* valueToken_ = nullptr;
  const ExpOperator* operator_ = nullptr;  // for an operator token; null when not in the table
  std::vector<const ExpOperator*> chain_;  // a chain's operators, between its children
};

// An expression tokenized and compiled once, to be evaluated many times (an import evaluates
// each mapping once per row). Construction never raises: a text that does not tokenize or
// compile keeps its failure, and every Evaluate raises it, as compiling it anew would.
class ExpTree {
 public:
  // Tokenizes `text` with the owner's decimal separator; `owner` must outlive the tree.
  ExpTree(ExpOwner& owner, const std::string& text);
  ~ExpTree();
  ExpTree(const ExpTree&) = delete;
  ExpTree& operator=(const ExpTree&) = delete;

  // The value of the expression now (names are resolved at each call); Null for an empty text.
  Variant Evaluate();

 private:
  TExpParser tokenizer_;
  // The nodes look at ranges of this list, so it lives as long as they do.
  std::vector<const TExpToken*> tokens_;
  std::unique_ptr<TExpNode> root_;
  std::exception_ptr failure_;
};

// Tokenizes `text` (with the owner's decimal separator), compiles it into a tree owned by
// `owner` and evaluates it; an empty text gives Null. Raises what tokenizing, compiling and
// evaluating raise.
Variant EvaluateExpressionText(ExpOwner& owner, const std::string& text);

}  // namespace vz

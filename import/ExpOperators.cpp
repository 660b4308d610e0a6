/*
 * Holds the operator table that the expression tree compiles against and evaluates through. Each
 * entry's Apply is a template instance that adapts a value operation to one shape: an operand
 * array plus the environment, whose Format is passed on. TExpNode::SplitAtOperator looks up each
 * operator token with FindExpOperator, telling it whether the token before ends an operand.
 * Evaluation later calls Apply with the children's values, left to right. "-" is the only spelling
 * with two entries, so which of them a lookup returns depends on the table order.
 */
#include "import/ExpOperators.h"

#include "import/ExpValues.h"

namespace vz {
namespace {

using Fixity = ExpFixity;

// Operators taking two operands read operands[0] and operands[1].
template <Variant (*Op)(const Variant&, const Variant&, const TFormatSettings&)>
Variant Binary(const Variant* operands, const ExpEnvironment& env) {
  return Op(operands[0], operands[1], env.Format);
}

// Operators taking one operand read only operands[0].
template <Variant (*Op)(const Variant&, const TFormatSettings&)>
Variant Unary(const Variant* operands, const ExpEnvironment& env) {
  return Op(operands[0], env.Format);
}

// The comparison kind is fixed per entry, so one function serves all seven comparison spellings.
template <ExpComparison How>
Variant Comparison(const Variant* operands, const ExpEnvironment& env) {
  return ExpCompare(operands[0], operands[1], How, env.Format);
}

// Levels, loosest first: OR, AND, NOT, comparisons, additive, multiplicative, power, unary
// minus, factorial.
constexpr ExpOperator kOperators[] = {
    {"OR", 2, 1, Fixity::Binary, false, Binary<ExpOr>},
    {"AND", 2, 2, Fixity::Binary, false, Binary<ExpAnd>},
    {"NOT", 1, 3, Fixity::Prefix, false, Unary<ExpNot>},
    {"=", 2, 4, Fixity::Binary, false, Comparison<ExpComparison::Equal>},
    {"<", 2, 4, Fixity::Binary, false, Comparison<ExpComparison::Less>},
    {">", 2, 4, Fixity::Binary, false, Comparison<ExpComparison::Greater>},
    {"<=", 2, 4, Fixity::Binary, false, Comparison<ExpComparison::LessEqual>},
    {">=", 2, 4, Fixity::Binary, false, Comparison<ExpComparison::GreaterEqual>},
    {"<>", 2, 4, Fixity::Binary, false, Comparison<ExpComparison::NotEqual>},
    {"!=", 2, 4, Fixity::Binary, false, Comparison<ExpComparison::NotEqual>},
    {"+", 2, 5, Fixity::Binary, false, Binary<ExpAdd>},
    {"-", 2, 5, Fixity::Binary, false, Binary<ExpSubtract>},
    {"*", 2, 6, Fixity::Binary, false, Binary<ExpMultiply>},
    {"/", 2, 6, Fixity::Binary, false, Binary<ExpDivide>},
    {"^", 2, 7, Fixity::Binary, true, Binary<ExpPower>},
    {"-", 1, 8, Fixity::Prefix, false, Unary<ExpNegate>},
    {"!", 1, 9, Fixity::Postfix, false, Unary<ExpFactorial>},
};

// Index 15 must stay the prefix "-". Moving it would make this reference name some other operator.
constexpr const ExpOperator& kUnaryMinus = kOperators[15];

}  // namespace

// Spellings are compared with case, so "or" is not found here.
const ExpOperator* FindExpOperator(const std::string& text, bool afterOperand) {
  // Without this, "-" would always match the binary entry at index 11, because the loop below
  // returns the first match.
  if (text == "-" && !afterOperand) return &kUnaryMinus;
  for (const ExpOperator& op : kOperators) {
    if (text == op.Text) return &op;
  }
  return nullptr;
}

}  // namespace vz

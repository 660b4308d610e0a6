#pragma once
// The operator table of the mapping expression language: spelling, operands, binding level and
// the computation, so that the compile and evaluate steps dispatch by table.
#include <string>

#include "import/ExpEnvironment.h"
#include "rtl/Variant.h"

namespace vz {

enum class ExpFixity { Binary, Prefix, Postfix };

struct ExpOperator {
  const char* Text;
  int Arity;
  int Level;  // 1 binds loosest; higher levels bind tighter
  ExpFixity Fixity;
  bool FromRight;  // a chain of this level groups from the right
  // `operands` holds Arity values, left to right.
  Variant (*Apply)(const Variant* operands, const ExpEnvironment& env);
};

// Returns the operator spelled `text`, or nullptr when the text is no operator of the table.
// `afterOperand` tells whether the token before it ends an operand; it decides whether "-" is
// the binary or the unary minus.
const ExpOperator* FindExpOperator(const std::string& text, bool afterOperand);

}  // namespace vz

/*
 * Implements argument access for built-in function calls and the lookup of a function by name.
 * ExpCall reads nothing up front: each accessor evaluates the child node it is asked for and
 * converts the result with the ExpValues readers under the owner's format settings.
 * FindExpFunction searches the text, number and date-and-list groups in that order by upper-cased
 * name.
 */
#include "import/ExpFunctions.h"

#include "import/ExpNode.h"
#include "import/ExpValues.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {

size_t ExpCall::Count() const {
  return node_.ChildCount();
}

Variant ExpCall::Arg(size_t index) {
  if (index >= node_.ChildCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  // Each call evaluates the argument again; nothing is cached, so a function that reads one
  // argument twice evaluates it twice.
  return node_.Child(index).Evaluate();
}

std::string ExpCall::Text(size_t index, bool nullAsEmpty) {
  return ExpReadText(Arg(index), Format(), nullAsEmpty);
}

double ExpCall::Number(size_t index) {
  return ExpReadNumber(Arg(index), Format());
}

int32_t ExpCall::Whole(size_t index) {
  return ExpReadWhole(Arg(index), Format());
}

bool ExpCall::Bool(size_t index) {
  return ExpReadBool(Arg(index), Format());
}

const ExpEnvironment& ExpCall::Environment() const {
  return node_.Owner().Environment();
}

const ExpFunction* FindExpFunction(const std::string& name, size_t argCount) {
  const std::string upper = AnsiUpperCase(name);
  for (auto group : {ExpTextFunctions(), ExpNumberFunctions(), ExpDateAndListFunctions()}) {
    for (const ExpFunction& function : group) {
      if (upper != function.Name) continue;
      // The first group entry with the name decides: YEAR written with no arguments gives nullptr
      // here and the search ends, so the word is read as a name.
      return function.NeedsArguments && argCount == 0 ? nullptr : &function;
    }
  }
  return nullptr;
}

}  // namespace vz

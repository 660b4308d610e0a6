#pragma once
// The built-in functions of the mapping expression language, found by name without regard to
// case. A function reads its arguments through a ExpCall, which evaluates each argument only
// when the function asks for it (IIF leaves the branch it does not take alone).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "import/ExpEnvironment.h"
#include "rtl/Variant.h"

namespace vz {

class TExpNode;

class ExpCall {
 public:
  // `node` is the call's node; its children are the arguments. It must outlive the call.
  explicit ExpCall(TExpNode& node) : node_(node) {}

  // Number of arguments written.
  size_t Count() const;
  // Evaluates argument `index` (0-based). Raises EListError "List index out of bounds (%d)"
  // when the call has fewer arguments.
  Variant Arg(size_t index);
  // Argument `index` read as text, a number, a 32-bit whole number or a Boolean (see
  // ExpValues.h for the rules and errors).
  std::string Text(size_t index, bool nullAsEmpty = false);
  double Number(size_t index);
  int32_t Whole(size_t index);
  bool Bool(size_t index);
  const ExpEnvironment& Environment() const;
  const TFormatSettings& Format() const { return Environment().Format; }

 private:
  TExpNode& node_;
};

struct ExpFunction {
  const char* Name;  // upper case
  // YEAR ... SECOND written without arguments are names, not calls.
  bool NeedsArguments;
  Variant (*Compute)(ExpCall& call);
};

// The built-in function called `name` (any case) with `argCount` arguments, or nullptr when
// the word is a name instead.
const ExpFunction* FindExpFunction(const std::string& name, size_t argCount);

// The function groups, each defined in its own file.
std::span<const ExpFunction> ExpTextFunctions();
std::span<const ExpFunction> ExpNumberFunctions();
std::span<const ExpFunction> ExpDateAndListFunctions();

}  // namespace vz

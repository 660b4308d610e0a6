/*
 * Evaluates mapping text and resolves its names through OnEvaluate and the user-function registry,
 * in the order ProcessBeforeEvent picks.
 */
#include "import/ImpParser.h"

#include "import/ImpParserFunctions.h"

namespace vz {

Variant TImpParser::Evaluate() {
  // value_ is assigned only after EvaluateExpressionText returns, so a raise leaves the previous
  // result in place.
  value_ = EvaluateExpressionText(*this, text_);
  return value_;
}

// Returns whether the handler settled the name.
bool TImpParser::CallEvent(const std::string& name, ExpArgs& args, Variant& value) {
  bool done = false;
  OnEvaluate(*this, name, args, kExpArgCount, value, done);
  return done;
}

Variant TImpParser::ResolveName(const std::string& name, ExpArgs& args) {
  Variant value = Variant::FromAnsi(name);
  if (!processBeforeEvent_ && OnEvaluate) {
    if (CallEvent(name, args, value)) return value;
  }
  if (TImpParserFunction* function = ImpParserFunctions().Find(name)) {
    function->SetArguments(args);
    return function->Evaluate(environment_);
  }
  if (processBeforeEvent_ && OnEvaluate) {
    value = Variant::FromAnsi(name);
    // Done is ignored here; whatever the handler leaves in value is returned.
    CallEvent(name, args, value);
  }
  return value;
}

}  // namespace vz

#pragma once
// The mapping expression evaluator. It knows nothing of imports: a name that is no built-in
// function goes to OnEvaluate, whose handler (the import component's reference rules: column
// references, LOOKUP, SUBSTITUTE) answers it, and to the user functions of the registry.
#include <functional>
#include <string>

#include "import/ExpEnvironment.h"
#include "import/ExpNode.h"
#include "rtl/Component.h"
#include "rtl/Variant.h"

namespace vz {

class TImpParser;

// Answers a name. `Eval` is the name (unquoted), `Args` the call's argument values followed by
// Empty slots, `ArgCount` always kExpArgCount. `Value` holds the name as text on entry; a
// handler that sets `Done` makes its `Value` the answer and stops the search.
using TOnEvaluate = std::function<void(TImpParser& Sender, const std::string& Eval, ExpArgs& Args,
                                       int ArgCount, Variant& Value, bool& Done)>;

// A component, so that an import component may own one; the import creates one per evaluation
// with no owner.
class TImpParser : public TComponent, public ExpOwner {
 public:
  explicit TImpParser(TComponent* owner = nullptr) : TComponent(owner) {}

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // False (the default): user functions are tried after OnEvaluate; True: before it.
  bool ProcessBeforeEvent() const { return processBeforeEvent_; }
  void SetProcessBeforeEvent(bool value) { processBeforeEvent_ = value; }
  // The settings and random source of built-in functions; the Italian settings by default.
  const ExpEnvironment& Environment() const override { return environment_; }
  void SetEnvironment(ExpEnvironment environment) { environment_ = std::move(environment); }

  TOnEvaluate OnEvaluate;

  // Tokenizes, compiles and evaluates Text; stores the result in Value and returns it. An
  // empty text gives Null. Raises the parse, compile and calculate errors of the language and
  // whatever the value operations, the functions or OnEvaluate raise; Value is then unchanged.
  Variant Evaluate();
  // The result of the last successful Evaluate (Empty before the first).
  const Variant& Value() const { return value_; }

  // Resolution of a name: OnEvaluate, then a user function of that name (or the other way
  // round with ProcessBeforeEvent); a name nothing answers is its own text.
  Variant ResolveName(const std::string& name, ExpArgs& args) override;

 private:
  bool CallEvent(const std::string& name, ExpArgs& args, Variant& value);

  std::string text_;
  bool processBeforeEvent_ = false;
  ExpEnvironment environment_;
  Variant value_;
};

}  // namespace vz

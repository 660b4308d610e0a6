#pragma once
// User functions of the mapping expression language: one line each, "NAME(a, b)=body" or
// "NAME=body", kept in one process-wide registry seeded with SQR1, SQRT1 and PI.
#include <memory>
#include <string>
#include <vector>

#include "import/ExpNode.h"

namespace vz {

class TImpParserFunction : public ExpOwner {
 public:
  TImpParserFunction() = default;

  // Reads a definition. Without "=" the function keeps an empty name and body. Raises
  // Exception "Function "%s" is not valid." when the header does not start with a word,
  // "Function header "%s" is not valid." for a stray bracket or an unclosed parameter list,
  // and "Function parse error: delimitor "," expected between arguments." for two parameters
  // without a comma; the function is then left without name and parameters.
  void SetDefinition(const std::string& definition);
  const std::string& Definition() const { return definition_; }
  const std::string& Name() const { return name_; }
  const std::string& Body() const { return body_; }
  const std::vector<std::string>& Parameters() const { return parameters_; }
  int ParamCount() const { return static_cast<int>(parameters_.size()); }

  // Descriptive texts for a list of available functions; evaluation never reads them.
  const std::string& Category() const { return category_; }
  const std::string& Group() const { return group_; }
  void SetCategory(std::string category) { category_ = std::move(category); }
  void SetGroup(std::string group) { group_ = std::move(group); }

  // Parameter i takes slot i; the slots keep their values until the next call.
  void SetArguments(const ExpArgs& args) { arguments_ = args; }
  // Evaluates the body (Null when empty) under `environment`, which must outlive the call.
  // Raises what compiling and evaluating raise.
  Variant Evaluate(const ExpEnvironment& environment);
  // The slot of the parameter called `name` (no regard to case), or `name` itself as text.
  Variant ResolveParameter(const std::string& name) const;

  Variant ResolveName(const std::string& name, ExpArgs& args) override;
  const ExpEnvironment& Environment() const override { return *environment_; }

 private:
  std::string definition_, name_, body_, category_, group_;
  std::vector<std::string> parameters_;
  ExpArgs arguments_;
  const ExpEnvironment* environment_ = nullptr;
};

class TImpParserFunctions {
 public:
  // Creates a function from `definition` and appends it; returns it (owned by the registry).
  // A definition error is raised and nothing is appended.
  TImpParserFunction& Add(const std::string& definition);
  // Frees and removes the function at `index`; raises EListError when out of range.
  void Delete(int index);
  // The function at `index`, or nullptr when out of range.
  TImpParserFunction* Get(int index) const;
  // The first function whose name equals `name` without regard to case, or nullptr.
  TImpParserFunction* Find(const std::string& name) const;
  int Count() const { return static_cast<int>(functions_.size()); }

 private:
  std::vector<std::unique_ptr<TImpParserFunction>> functions_;
};

// The process-wide registry, created on first use with "SQR1(x)=x*x", "SQRT1(x)=x^(1/2)" and
// "PI=3.14". Used from one thread only.
TImpParserFunctions& ImpParserFunctions();

}  // namespace vz

/*
 * Parses user function definitions and keeps them in a registry that the mapping evaluator
 * searches by name. SetDefinition splits a line at its first '=', tokenizes the header into a name
 * and parameters, and keeps the rest as body text; the body is compiled again on each Evaluate.
 * Before evaluating, the caller passes the call's argument slots with SetArguments. Inside the
 * body, a name resolves to its parameter's slot or else to its own text.
 */
#include "import/ImpParserFunctions.h"

#include "import/ExpParser.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"

namespace vz {
namespace {

bool IsBracket(const TExpToken& token, char c) {
  return token.Kind == ExpTokenKind::Bracket && token.Text[0] == c;
}

[[noreturn]] void HeaderNotValid(const std::string& header) {
  throw Exception("Function header \"" + AnsiToUtf8(header) + "\" is not valid.");
}

// Reads the parameter names that follow the function's name. `listOpen` tells whether the
// header's second token opened a list with "(".
std::vector<std::string> ReadParameters(const std::deque<TExpToken>& tokens, bool listOpen,
                                        const std::string& header) {
  std::vector<std::string> parameters;
  bool afterParameter = false;
  for (size_t i = 2; i < tokens.size(); ++i) {
    const TExpToken& token = tokens[i];
    if (token.Kind == ExpTokenKind::Bracket) {
      if (listOpen && IsBracket(token, ')')) return parameters;  // later tokens are ignored
      HeaderNotValid(header);
    }
    // Parameters and commas must alternate. After a word, only a comma may follow: "F(a b)" raises
    // the delimiter error. A comma with no word before it, or any other non-bracket token, is
    // passed over, so "F(a,,b)" gives a and b.
    if (afterParameter) {
      if (token.Kind != ExpTokenKind::Comma)
        throw Exception("Function parse error: delimitor \",\" expected between arguments.");
      afterParameter = false;
    } else if (token.Kind == ExpTokenKind::Word) {
      parameters.push_back(token.Text);
      afterParameter = true;
    }
  }
  // Running out of tokens with the list still open means no ')' was found, as in "F(a, b".
  if (listOpen) HeaderNotValid(header);
  return parameters;
}

}  // namespace

void TImpParserFunction::SetDefinition(const std::string& definition) {
  definition_ = definition;
  // These are cleared first so that a definition error leaves the function with no name, body or
  // parameters; the definition text itself is kept.
  name_.clear();
  body_.clear();
  parameters_.clear();
  const size_t equals = definition.find('=');
  // Without '=', the name stays empty, and Find skips functions with empty names, so such a
  // function is never called.
  if (equals == std::string::npos) return;
  // Only the first '=' splits the line, so the body may contain '=': "F(a)=a=1" has the body
  // "a=1".
  const std::string header = definition.substr(0, equals);
  TExpParser tokenizer;
  tokenizer.SetText(header);
  const std::deque<TExpToken>& tokens = tokenizer.ReadAll();
  if (tokens.empty() || tokens[0].Kind != ExpTokenKind::Word)
    throw Exception("Function \"" + AnsiToUtf8(definition) + "\" is not valid.");
  bool listOpen = false;
  // A bracket in second place must be '('; "F)=1" raises the header error. With no bracket, as in
  // "PI=3.14", there is no parameter list.
  if (tokens.size() > 1 && tokens[1].Kind == ExpTokenKind::Bracket) {
    if (!IsBracket(tokens[1], '(')) HeaderNotValid(header);
    listOpen = true;
  }
  parameters_ = ReadParameters(tokens, listOpen, header);
  // The name and body are set only after the parameters have parsed, so a raise leaves them empty.
  name_ = tokens[0].Text;
  // The body is kept as written after the '=': "SQR1(x)=x*x" gives "x*x".
  body_ = definition.substr(equals + 1);
}

Variant TImpParserFunction::Evaluate(const ExpEnvironment& environment) {
  // The pointer is kept for Environment(), which the body's evaluation reads during this call.
  environment_ = &environment;
  return EvaluateExpressionText(*this, body_);
}

Variant TImpParserFunction::ResolveParameter(const std::string& name) const {
  // The loop is bounded by both lists. For SQR1(x) with slot 0 holding 4, x resolves to 4 and the
  // body x*x gives 16.
  for (size_t i = 0; i < parameters_.size() && i < arguments_.size(); ++i) {
    if (SameText(parameters_[i], name)) return arguments_[i];
  }
  return Variant::FromAnsi(name);
}

// Inside a body only parameters have a meaning; other user functions and source references
// are not reachable from here.
Variant TImpParserFunction::ResolveName(const std::string& name, ExpArgs&) {
  return ResolveParameter(name);
}

TImpParserFunction& TImpParserFunctions::Add(const std::string& definition) {
  auto function = std::make_unique<TImpParserFunction>();
  // SetDefinition runs before the push_back, so a raise frees the new function and leaves the
  // registry unchanged.
  function->SetDefinition(definition);
  functions_.push_back(std::move(function));
  return *functions_.back();
}

void TImpParserFunctions::Delete(int index) {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  // Erasing destroys the function, so pointers from Get or Find to it no longer point to a live
  // object, and later functions move down one index.
  functions_.erase(functions_.begin() + index);
}

TImpParserFunction* TImpParserFunctions::Get(int index) const {
  return index >= 0 && index < Count() ? functions_[index].get() : nullptr;
}

TImpParserFunction* TImpParserFunctions::Find(const std::string& name) const {
  for (const auto& function : functions_) {
    // When two functions share a name, ignoring case, the earliest added one wins.
    if (!function->Name().empty() && SameText(function->Name(), name)) return function.get();
  }
  return nullptr;
}

TImpParserFunctions& ImpParserFunctions() {
  // The lambda runs once, on the first call, seeding the registry with the three defaults.
  static TImpParserFunctions registry = [] {
    TImpParserFunctions seeded;
    struct Default {
      const char* Definition;
      const char* Category;
      const char* Group;
    };
    static constexpr Default kDefaults[] = {{"SQR1(x)=x*x", "Functions", "Math"},
                                            {"SQRT1(x)=x^(1/2)", "Functions", "Math"},
                                            {"PI=3.14", "Constants", "<All>"}};
    for (const Default& d : kDefaults) {
      TImpParserFunction& function = seeded.Add(d.Definition);
      function.SetCategory(d.Category);
      function.SetGroup(d.Group);
    }
    return seeded;
  }();
  return registry;
}

}  // namespace vz

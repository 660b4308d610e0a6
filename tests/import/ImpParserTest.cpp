// Name resolution of the parser (event and user functions), the user-function registry and the
// definitions it accepts.
#include <gtest/gtest.h>

#include <vector>

#include "ExpFixture.h"
#include "import/ImpParserFunctions.h"

namespace vz::test {
namespace {

// Adds a user function for the length of a test.
class ScopedUserFunction {
 public:
  // Add appends to the shared registry, so the new function is its last entry, and that index is
  // kept for the destructor. Locals are destroyed in reverse order, so with several of these in
  // one test each Delete removes the current last entry. If Add throws, the constructor throws and
  // nothing is deleted.
  explicit ScopedUserFunction(const std::string& definition) {
    ImpParserFunctions().Add(definition);
    index_ = ImpParserFunctions().Count() - 1;
  }
  ~ScopedUserFunction() { ImpParserFunctions().Delete(index_); }

 private:
  int index_;
};

// The registry is shared by all tests, so this count holds only while every ScopedUserFunction
// removes its entry. Get returns nullptr outside 0 to Count()-1. Find ignores case but matches
// whole names only, so SQR does not find SQR1.
TEST(ImpParserTest, RegistryStartsWithTheThreeDefaults) {
  const TImpParserFunctions& registry = ImpParserFunctions();
  ASSERT_EQ(registry.Count(), 3);
  EXPECT_EQ(registry.Get(0)->Definition(), "SQR1(x)=x*x");
  EXPECT_EQ(registry.Get(1)->Name(), "SQRT1");
  EXPECT_EQ(registry.Get(2)->Category(), "Constants");
  EXPECT_EQ(registry.Get(2)->Group(), "<All>");
  EXPECT_EQ(registry.Get(3), nullptr);
  EXPECT_EQ(registry.Get(-1), nullptr);
  EXPECT_EQ(registry.Find("sqr1"), registry.Get(0));
  EXPECT_EQ(registry.Find("SQR"), nullptr);
}

TEST(ImpParserTest, DefaultsAndUserFunctionsEvaluate) {
  ScopedUserFunction diff("DIFF(a, b)=a-b");
  ScopedUserFunction both("BOTH(a,b)=a+b");
  // STRAY uses b, which is not among its parameters; Add accepts it, and the error appears only
  // when it is evaluated.
  ScopedUserFunction stray("STRAY(a)=a+b");
  // BOTH(1) leaves b unsupplied and still yields 1; pi matches PI regardless of case.
  const Case kCases[] = {
      {"SQR1(3)", "Double:9"},
      {"SQRT1(16)", "Double:4"},
      {"PI", "Double:3.14"},
      {"pi*2", "Double:6.28"},
      {"SQR1(SQR1(2))", "Double:16"},
      {"DIFF(10,4)", "Double:6"},
      {"BOTH(1)", "Double:1"},
      {"BOTH('C',x)", "Text:Fx"},
      {"STRAY(1)", "error: 'b' is not a valid floating point value"},
  };
  ExpectCases(kCases);
}

TEST(ImpParserTest, DefinitionsAndTheirErrors) {
  // error is nullptr when SetDefinition must not throw; name and parameters are checked either way
  // and stay empty when it throws.
  struct DefinitionCase {
    const char* definition;
    const char* name;
    std::vector<std::string> parameters;
    const char* error;
  };
  // Spaces inside a parameter are dropped (x y gives xy), empty parameters are skipped, text
  // between ) and = is ignored, and only the first parameter list is taken; a definition without =
  // is accepted with an empty name.
  const DefinitionCase kCases[] = {
      {"F(x y)=x", "F", {"xy"}, nullptr},
      {"F(a,,b)=a", "F", {"a", "b"}, nullptr},
      {"F(a) junk=a", "F", {"a"}, nullptr},
      {"K=42", "K", {}, nullptr},
      {"no equals sign", "", {}, nullptr},
      {"F(x+y)=x", "", {}, "Function parse error: delimitor \",\" expected between arguments."},
      {"(x)=1", "", {}, "Function \"(x)=1\" is not valid."},
      {"=1", "", {}, "Function \"=1\" is not valid."},
      {"F)=1", "", {}, "Function header \"F)\" is not valid."},
      {"F(x=1", "", {}, "Function header \"F(x\" is not valid."},
      {"F(x)(y)=1", "F", {"x"}, nullptr},
      {"F(x(y)=1", "", {}, "Function header \"F(x(y)\" is not valid."},
  };
  for (const DefinitionCase& c : kCases) {
    TImpParserFunction function;
    try {
      function.SetDefinition(c.definition);
      EXPECT_EQ(c.error, nullptr) << c.definition;
    } catch (const Exception& e) {
      ASSERT_NE(c.error, nullptr) << c.definition << ": " << e.what();
      EXPECT_STREQ(e.what(), c.error) << c.definition;
    }
    EXPECT_EQ(function.Name(), c.name) << c.definition;
    EXPECT_EQ(function.Parameters(), c.parameters) << c.definition;
  }
}

// A rejected Add leaves the count unchanged, so index before is past the end and Delete throws
// EListError.
TEST(ImpParserTest, AddKeepsNothingOnError) {
  const int before = ImpParserFunctions().Count();
  EXPECT_THROW(ImpParserFunctions().Add("F(x+y)=x"), Exception);
  EXPECT_EQ(ImpParserFunctions().Count(), before);
  EXPECT_THROW(ImpParserFunctions().Delete(before), EListError);
}

// One OnEvaluate call: the name, the described argument slots, argCount and the value as it stood
// on entry.
struct EventCall {
  std::string name;
  std::vector<std::string> args;
  int argCount;
  std::string valueOnEntry;
};

// The handler leaves value alone, so the name it receives as text becomes the result. [Clienti]
// and x are names too and raise their own calls first. 1+1 arrives evaluated, the empty third
// argument arrives as Null, and the slots after the fourth are Empty up to 11.
TEST(ImpParserTest, EventReceivesNameElevenSlotsAndTheNameAsValue) {
  std::vector<EventCall> calls;
  TImpParser parser;
  parser.OnEvaluate = [&](TImpParser& sender, const std::string& name, ExpArgs& args, int argCount,
                          Variant& value, bool&) {
    EXPECT_EQ(&sender, &parser);
    EventCall call{name, {}, argCount, Describe(value)};
    for (const Variant& arg : args) call.args.push_back(Describe(arg));
    calls.push_back(call);
  };
  parser.SetText("LOOKUP([Clienti], 1+1, , x)");
  EXPECT_EQ(Describe(parser.Evaluate()), "Text:LOOKUP");
  ASSERT_EQ(calls.size(), 3u);  // the two names among the arguments, then the call itself
  const EventCall& lookup = calls.back();
  EXPECT_EQ(lookup.name, "LOOKUP");
  EXPECT_EQ(lookup.argCount, 11);
  EXPECT_EQ(lookup.valueOnEntry, "Text:LOOKUP");
  const std::vector<std::string> expected = {"Text:Clienti", "Double:2", "Null",  "Text:x",
                                             "Empty",        "Empty",    "Empty", "Empty",
                                             "Empty",        "Empty",    "Empty"};
  EXPECT_EQ(lookup.args, expected);
  EXPECT_EQ(Describe(parser.Value()), "Text:LOOKUP");
}

// With done false the search goes on and the user function PI overwrites the event's value; with
// done true the event's value stands. ProcessBeforeEvent lets user functions answer first, so PI
// never reaches the event while an unknown name still does.
TEST(ImpParserTest, DoneStopsTheSearchAndProcessBeforeEventPutsFunctionsFirst) {
  std::vector<std::string> seen;
  bool settle = false;
  TImpParser parser;
  parser.OnEvaluate = [&](TImpParser&, const std::string& name, ExpArgs&, int, Variant& value,
                          bool& done) {
    seen.push_back(name);
    value = Variant::FromAnsi("event");
    done = settle;
  };
  parser.SetText("PI");
  EXPECT_EQ(Describe(parser.Evaluate()),
            "Double:3.14");  // not settled: the user function replaces it
  settle = true;
  EXPECT_EQ(Describe(parser.Evaluate()), "Text:event");
  parser.SetProcessBeforeEvent(true);
  seen.clear();
  EXPECT_EQ(Describe(parser.Evaluate()), "Double:3.14");
  EXPECT_TRUE(seen.empty());
  parser.SetText("other");
  EXPECT_EQ(Describe(parser.Evaluate()), "Text:event");
  EXPECT_EQ(seen, std::vector<std::string>{"other"});
}

// Value() keeps the last successful result when Evaluate throws.
TEST(ImpParserTest, AFailedEvaluationKeepsThePreviousValue) {
  TImpParser parser;
  parser.SetText("1+1");
  parser.Evaluate();
  parser.SetText("1/0");
  EXPECT_THROW(parser.Evaluate(), EZeroDivide);
  EXPECT_EQ(Describe(parser.Value()), "Double:2");
}

}  // namespace
}  // namespace vz::test

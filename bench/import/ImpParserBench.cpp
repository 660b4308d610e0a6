// Every mapping of every imported row is tokenized, compiled and evaluated anew, so the cost of
// one evaluation bounds the import's speed: the one-reference mapping the application writes,
// and a mapping that uses functions and arithmetic.
#include <benchmark/benchmark.h>

#include "import/ImpParser.h"

namespace {

void AnswerWithACell(vz::TImpParser&, const std::string& name, vz::ExpArgs&, int,
                     vz::Variant& value, bool&) {
  if (name == "B") value = vz::Variant::FromAnsi("  Mario Rossi  ");
}

void Evaluate(benchmark::State& state, const char* expression) {
  for (auto _ : state) {
    vz::TImpParser parser;
    parser.OnEvaluate = AnswerWithACell;
    parser.SetText(expression);
    benchmark::DoNotOptimize(parser.Evaluate());
  }
}

}  // namespace

BENCHMARK_CAPTURE(Evaluate, ColumnReference, "'B'");
BENCHMARK_CAPTURE(
    Evaluate, FunctionsAndArithmetic,
    "IIF(LENGTH(TRIM('B'))>(10), UPPER(SUBSTR(TRIM('B'),1,5)), 'B') + INTTOSTR(ROUND(2.5*3))");

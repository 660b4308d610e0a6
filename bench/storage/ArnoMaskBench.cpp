// LIKE masks with many runs against a 200-character text: the worst shape for a matcher that
// tries every choice of runs (each run before a letter the text is full of, then a letter it
// lacks), and the same number of runs in a row.
#include <benchmark/benchmark.h>

#include <string>

#include "storage/ArnoMask.h"

namespace vz {
namespace {

const std::string kText(200, 'a');

void BM_RunsBeforeLetters(benchmark::State& state) {
  std::string mask;
  for (int i = 0; i < 29; ++i) mask += "*a";
  const TArnoMask compiled(mask + "b");
  for (auto _ : state) benchmark::DoNotOptimize(compiled.Matches(kText));
}
BENCHMARK(BM_RunsBeforeLetters)->Unit(benchmark::kMicrosecond);

void BM_RunsInARow(benchmark::State& state) {
  const TArnoMask compiled(std::string(29, '*') + "b");
  for (auto _ : state) benchmark::DoNotOptimize(compiled.Matches(kText));
}
BENCHMARK(BM_RunsInARow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vz

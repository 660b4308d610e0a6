// Cost of the locale comparison that sorts tables and string lists: one sort of 8000
// municipality-like names, as the municipality picker does on each title click.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "rtl/Text.h"

namespace {

std::vector<std::string> Names(size_t count) {
  std::mt19937 random(42);
  const std::string letters = "abcdefghilmnopqrstuvz\xE0\xE8\xE9\xEC\xF2\xF9 'ABCDEFGLMNPRSTV";
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) {
    std::string name;
    for (size_t n = 4 + random() % 16; n > 0; --n) name += letters[random() % letters.size()];
    names.push_back(name);
  }
  return names;
}

template <int (*Compare)(std::string_view, std::string_view)>
void BM_SortNames(benchmark::State& state) {
  const std::vector<std::string> names = Names(8000);
  for (auto _ : state) {
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& a, const std::string& b) { return Compare(a, b) < 0; });
    benchmark::DoNotOptimize(sorted.data());
  }
}
BENCHMARK(BM_SortNames<vz::AnsiCompareStr>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortNames<vz::AnsiCompareText>)->Unit(benchmark::kMillisecond);

}  // namespace

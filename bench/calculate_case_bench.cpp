// CalculateCase for each tap arrangement, beside a plain copy of the case as the baseline
// against which the figures are read.
#include <benchmark/benchmark.h>

#include "case/orifice_case.h"
#include "sample_case.h"
#include "sizing/calculate_case.h"

namespace orifice {
namespace {

// Water at 80 deg C in a 4-inch steel pipe, a stainless plate.
OrificeCase Water(TapType ITAP) { return testing::WaterConditions(ITAP); }

void BM_CopyCase(benchmark::State& state) {
  OrificeCase c = Water(kCornerTaps);
  for (auto _ : state) {
    benchmark::DoNotOptimize(c);
    OrificeCase copy = c;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyCase);

void BM_CalculateCase(benchmark::State& state) {
  OrificeCase c = Water(static_cast<TapType>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(c);
    CalculateCase(c);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CalculateCase)->ArgName("ITAP")->DenseRange(kCornerTaps, kVenaContractaTaps);

}  // namespace
}  // namespace orifice

BENCHMARK_MAIN();

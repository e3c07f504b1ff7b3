// Timings of the plate solutions: the Navier convergence studies at m = n = 10,
// 20, ..., 50 (a table of N entries adds N(N + 1)(2N + 1)/6 terms: 42,925 at
// N = 50, of which N x N are distinct) and the 2,500-mode buckling searches.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "plate/solutions.h"
#include "state/analysis_state.h"

namespace keldrim {
namespace {

// A specially orthotropic laminate (graphite/epoxy-like figures) on a
// rectangular plate with a small in-plane load.
LaminateMatrix benchLaminate()
{
    LaminateMatrix ABD;
    ABD(1, 1) = 3.71e5f;
    ABD(1, 2) = ABD(2, 1) = 1.13e4f;
    ABD(2, 2) = 2.29e5f;
    ABD(3, 3) = 1.7e4f;
    ABD(4, 4) = 173.3f;
    ABD(4, 5) = ABD(5, 4) = 7.9f;
    ABD(5, 5) = 41.7f;
    ABD(6, 6) = 11.3f;
    return ABD;
}

LoadSlots benchLoads()
{
    LoadSlots loads;
    loads(LoadSlot::Nxx) = -12.0f;
    loads(LoadSlot::Nyy) = 4.0f;
    loads(LoadSlot::Transverse) = 2.5f;
    return loads;
}

using SeriesRoutine = void (*)(std::int32_t, float, float, const LaminateMatrix&, const LoadSlots&,
                               SeriesTable&);

void runSeries(benchmark::State& state, SeriesRoutine routine)
{
    const LaminateMatrix ABD = benchLaminate();
    const LoadSlots loads = benchLoads();
    SeriesTable table;
    const auto steps = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        routine(steps, 23.0f, 14.0f, ABD, loads, table);
        benchmark::DoNotOptimize(table);
        benchmark::ClobberMemory();
    }
    const double added = double(steps) * double(steps + 1) * double(2 * steps + 1) / 6.0;
    state.counters["terms added/s"] =
        benchmark::Counter(added, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_UNIF(benchmark::State& state) { runSeries(state, UNIF); }
void BM_INTERN(benchmark::State& state) { runSeries(state, INTERN); }
void BM_POINT(benchmark::State& state) { runSeries(state, POINT); }

void runBuckling(benchmark::State& state, Growth growth, float constantOrRatio)
{
    const LaminateMatrix ABD = benchLaminate();
    LoadSlots loads = benchLoads();
    // Options 1 and 3 both read slot 2: the constant Nyy, or k of Nyy = k Nxx.
    loads(LoadSlot::Nyy) = constantOrRatio;
    float load1 = 0.0f, load2 = 0.0f;
    std::int32_t m1 = 0, n1 = 0, m2 = 0, n2 = 0;
    for (auto _ : state) {
        BUCK1(23.0f, 14.0f, ABD, loads, growth, load1, m1, n1, load2, m2, n2);
        benchmark::DoNotOptimize(load1);
        benchmark::DoNotOptimize(load2);
        benchmark::ClobberMemory();
    }
}

void BM_BUCK1_Option1(benchmark::State& state) { runBuckling(state, Growth::Nxx, 4.0f); }
void BM_BUCK1_Option3(benchmark::State& state) { runBuckling(state, Growth::BothInRatio, -0.5f); }

void BM_THERM(benchmark::State& state)
{
    const LaminateMatrix ABD = benchLaminate();
    float temperature = 0.0f;
    std::int32_t m = 0, n = 0;
    for (auto _ : state) {
        THERM(23.0f, 14.0f, ABD, 1.3e-5f, 2.1e-5f, 70.0f, temperature, m, n);
        benchmark::DoNotOptimize(temperature);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_UNIF)->DenseRange(10, 50, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_INTERN)->DenseRange(10, 50, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_POINT)->DenseRange(10, 50, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BUCK1_Option1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BUCK1_Option3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_THERM)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace keldrim

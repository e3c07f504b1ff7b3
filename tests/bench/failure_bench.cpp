// Timings of the ply analysis (keldrim/failure.h) on the 24-ply T300/5208
// laminate of tests/perf/failure_perf.cpp under the same load (N, M and a
// temperature change): the ply response, the first-ply failure from the load,
// the response followed by the first-ply failure of it, the full analysis
// (every criterion's index, ratio and mode at every point), and the first-ply
// failure sweep per laminate (analysis included) on one thread.
// tests/perf/failure-instructions counts the same work in instructions.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "keldrim/batch.h"
#include "keldrim/failure.h"

namespace keldrim {
namespace {

const PlyLoad kLoad{{2.0e5, -5.0e4, 3.0e4}, {20.0, -10.0, 5.0}, -120.0};

const Laminate& benchLaminate()
{
    static const Laminate laminate = [] {
        const std::vector<Ply> half{{1, 0.0f},  {1, 45.0f},  {1, -45.0f}, {1, 90.0f},
                                    {1, 0.0f},  {1, 30.0f},  {1, -30.0f}, {1, 60.0f},
                                    {1, -60.0f}, {1, 90.0f}, {1, 15.0f},  {1, -15.0f}};
        return analyseLaminate(symmetricLayup({materials::T300_5208()}, half));
    }();
    return laminate;
}

void plyResponseOnly(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(plyResponse(benchLaminate(), kLoad));
    }
}
BENCHMARK(plyResponseOnly);

void firstPlyFailureFromLoad(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(firstPlyFailure(benchLaminate(), kLoad));
    }
}
BENCHMARK(firstPlyFailureFromLoad);

// The response and then the first-ply failure of it, as a caller wanting
// both forms them: the first-ply failure takes the response's strains and
// kinds of ply.
void plyResponseThenFirstPlyFailure(benchmark::State& state)
{
    for (auto _ : state) {
        const PlyResponse response = plyResponse(benchLaminate(), kLoad);
        benchmark::DoNotOptimize(firstPlyFailure(benchLaminate(), response));
        benchmark::DoNotOptimize(response);
    }
}
BENCHMARK(plyResponseThenFirstPlyFailure);

void fullFailureAnalysis(benchmark::State& state)
{
    const PlyResponse response = plyResponse(benchLaminate(), kLoad);
    for (auto _ : state) {
        benchmark::DoNotOptimize(failureAnalysis(benchLaminate(), response));
    }
}
BENCHMARK(fullFailureAnalysis);

// Per laminate: 1000 random 24-ply symmetric stacks each run.
void firstPlyFailureSweep(benchmark::State& state)
{
    Stacks stacks;
    stacks.materials = {materials::T300_5208()};
    stacks.count = 1000;
    stacks.plies = 12;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(-90.0f, 90.0f);
    stacks.angles.resize(stacks.count * stacks.plies);
    for (float& a : stacks.angles) {
        a = angle(random);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(sweepFirstPlyFailure(stacks, {&kLoad, 1}, {}, 1));
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(stacks.count));
}
BENCHMARK(firstPlyFailureSweep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keldrim

// Timings of the general solution (keldrim/ritz.h) against its terms per
// direction: a buckling solve (both classes, both signs, the modes and the
// convergence at two terms fewer) and a deflection, on a [+45/-45/0/90]s
// plate. The default is 18 terms.

#include <benchmark/benchmark.h>

#include <vector>

#include "keldrim/ritz.h"

namespace keldrim {
namespace {

const Laminate& benchLaminate()
{
    static const Laminate laminate = [] {
        const Material t300{181e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.000125f};
        const std::vector<Ply> half{{1, 45.0f}, {1, -45.0f}, {1, 0.0f}, {1, 90.0f}};
        return analyseLaminate(symmetricLayup({t300}, half));
    }();
    return laminate;
}

void ritzBucklingSolve(benchmark::State& state)
{
    const int terms = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ritzBuckling(benchLaminate(), {0.5f, 0.3f}, {-1.0, 0.0, 0.2}, {}, terms));
    }
}
BENCHMARK(ritzBucklingSolve)->Arg(8)->Arg(12)->Arg(18)->Arg(24)->Unit(benchmark::kMillisecond);

void ritzDeflectionSolve(benchmark::State& state)
{
    Loading loading;
    loading.kind = Case::UniformPressure;
    loading.transverse = 1000.0f;
    loading.Nxx = -10.0f;
    const int terms = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ritzDeflection(benchLaminate(), {0.5f, 0.3f}, loading, {}, {}, terms));
    }
}
BENCHMARK(ritzDeflectionSolve)->Arg(8)->Arg(18)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keldrim

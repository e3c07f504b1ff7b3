// ritz_perf: the speed of the general solution (keldrim/ritz.h) at the
// default terms, in milliseconds of CPU time per call (the best of several
// rounds, so that other work on the machine counts as little as it can), and
// the scaling of a sweep from one thread to two, in wall-clock time.
//
//   cmake --build build --target keldrim_library
//   g++ -std=c++20 -O2 -Iinclude tests/perf/ritz_perf.cpp build/libkeldrim.a -o /tmp/ritz_perf -lpthread
//   /tmp/ritz_perf              # all figures
//   /tmp/ritz_perf buckling 1   # one call of one kind, for
//   valgrind --tool=callgrind /tmp/ritz_perf buckling 1   # instructions per call
//
// Not part of the project's build, not run by ctest. The peers' Rayleigh-Ritz
// solutions take about 1.3 s to build their matrices at 8 terms.

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "keldrim/ritz.h"

namespace {

using namespace keldrim;

double cpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

volatile double sink = 0.0;

Laminate squareAnglePly()
{
    const Material t300{181e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.000125f};
    const std::vector<Ply> half{{1, 45.0f}, {1, -45.0f}, {1, 0.0f}, {1, 90.0f}};
    return analyseLaminate(symmetricLayup({t300}, half));
}

const Plate kPlate{0.5f, 0.5f};

void bucklingCall(const Laminate& laminate)
{
    sink = sink + *ritzBuckling(laminate, kPlate, {-1.0, 0.0, 0.0}).factorPositive;
}

void thermalCall(const Laminate& laminate)
{
    sink = sink + ritzThermalBuckling(laminate, kPlate).criticalTemperature.value_or(0.0);
}

void deflectionCall(const Laminate& laminate)
{
    Loading loading;
    loading.kind = Case::UniformPressure;
    loading.transverse = 1000.0f;
    loading.Nxx = -10.0f;
    sink = sink + ritzDeflection(laminate, kPlate, loading).deflection;
}

// The best CPU time per call over `rounds` rounds of `calls` calls.
template <typename Call>
double bestMilliseconds(const Call& call, int rounds, int calls)
{
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        const double start = cpuMilliseconds();
        for (int c = 0; c < calls; ++c) {
            call();
        }
        best = std::min(best, (cpuMilliseconds() - start) / calls);
    }
    return best;
}

double sweepSeconds(unsigned threads, std::size_t rows)
{
    Stacks stacks;
    stacks.materials = {{181e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.000125f}};
    stacks.count = rows;
    stacks.plies = 2;
    for (std::size_t i = 0; i < rows; ++i) {
        const float angle = float(i % 90);
        stacks.angles.push_back(angle);
        stacks.angles.push_back(-angle);
    }
    const auto start = std::chrono::steady_clock::now();
    const auto results = sweepRitzBuckling(stacks, kPlate, {-1.0, 0.0, 0.0}, {}, 0, threads);
    sink = sink + *results.front().factorPositive;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const Laminate laminate = squareAnglePly();
    if (argc == 3) {
        // One kind, a given number of calls (after one call that builds the
        // tables), for callgrind.
        const std::string kind = argv[1];
        const int calls = std::atoi(argv[2]);
        void (*one)(const Laminate&) = kind == "buckling" ? bucklingCall
                                        : kind == "thermal"  ? thermalCall
                                                             : deflectionCall;
        one(laminate);
        for (int c = 0; c < calls; ++c) {
            one(laminate);
        }
        return 0;
    }
    bucklingCall(laminate);
    deflectionCall(laminate);
    std::printf("terms %d (blocks of %d unknowns)\n", kRitzDefaultTerms,
                kRitzDefaultTerms * kRitzDefaultTerms / 2);
    std::printf("buckling    %.2f ms per call (CPU)\n",
                bestMilliseconds([&] { bucklingCall(laminate); }, 40, 5));
    std::printf("thermal     %.2f ms per call (CPU)\n",
                bestMilliseconds([&] { thermalCall(laminate); }, 40, 5));
    std::printf("deflection  %.2f ms per call (CPU)\n",
                bestMilliseconds([&] { deflectionCall(laminate); }, 40, 20));
    double one = 1e300;
    double two = 1e300;
    for (int r = 0; r < 3; ++r) {
        one = std::min(one, sweepSeconds(1, 200));
        two = std::min(two, sweepSeconds(2, 200));
    }
    std::printf("sweep of 200 buckling solves: 1 thread %.3f s, 2 threads %.3f s, %.2fx\n", one, two,
                one / two);
    return 0;
}

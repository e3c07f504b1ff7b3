// failure_perf: the work whose instructions tests/perf/failure-instructions
// counts under callgrind (the difference between two repeat counts, so the
// start-up and the set-up drop out), and the two-thread speed-up of the
// first-ply failure sweep by wall time.
//
//   failure_perf response K   K x (plyResponse + firstPlyFailure, all five
//                             criteria) of one analysed 24-ply laminate
//   failure_perf mechanical K the same under N and M alone (dT = 0)
//   failure_perf ply K        K x plyResponse alone
//   failure_perf first K      K x firstPlyFailure(laminate, load) alone
//   failure_perf analysis K   K x analyseLaminate(symmetricLayup(...)) of the
//                             same 12 typed angles
//   failure_perf sweep K      sweepFirstPlyFailure over K random 24-ply
//                             laminates, one thread
//   failure_perf laminates K  sweepLaminates over the same K, one thread
//   failure_perf speedup K    sweepFirstPlyFailure over K laminates on 1 and
//                             on 2 threads: wall seconds and their ratio
//
// Built by tests/perf/failure-instructions, which also runs it; by hand:
//   c++ -std=c++20 -O2 -I include tests/perf/failure_perf.cpp build/libkeldrim.a
//       -lpthread -o failure_perf   (one line)
// Not part of the project's build.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "keldrim/batch.h"
#include "keldrim/failure.h"
#include "keldrim/laminate.h"

namespace {

volatile double sink;

const std::vector<keldrim::Material> kMaterials{keldrim::materials::T300_5208()};

// A load with every part: in-plane resultants, moments and a temperature change.
const keldrim::PlyLoad kLoad{{2.0e5, -5.0e4, 3.0e4}, {20.0, -10.0, 5.0}, -120.0};

keldrim::Stacks randomStacks(std::size_t count)
{
    keldrim::Stacks stacks;
    stacks.materials = kMaterials;
    stacks.count = count;
    stacks.plies = 12;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(-90.0f, 90.0f);
    stacks.angles.resize(count * 12);
    for (float& a : stacks.angles) {
        a = angle(random);
    }
    return stacks;
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: failure_perf response|mechanical|ply|first|analysis|sweep|laminates|"
                     "speedup K\n");
        return 2;
    }
    const std::size_t K = std::strtoul(argv[2], nullptr, 10);
    const keldrim::Ply half[12] = {{1, 0.0f},  {1, 45.0f},  {1, -45.0f}, {1, 90.0f},
                                   {1, 0.0f},  {1, 30.0f},  {1, -30.0f}, {1, 60.0f},
                                   {1, -60.0f}, {1, 90.0f}, {1, 15.0f},  {1, -15.0f}};
    if (std::strcmp(argv[1], "response") == 0 || std::strcmp(argv[1], "mechanical") == 0) {
        const keldrim::Laminate laminate =
            keldrim::analyseLaminate(keldrim::symmetricLayup(kMaterials, half));
        keldrim::PlyLoad load = kLoad;
        if (argv[1][0] == 'm') {
            load.deltaT = 0.0;
        }
        for (std::size_t i = 0; i < K; ++i) {
            const keldrim::PlyResponse r = keldrim::plyResponse(laminate, load);
            const keldrim::FirstPlyFailure f = keldrim::firstPlyFailure(laminate, r);
            sink = r.stressPly[5][1][0] + f[3].factor;
        }
    } else if (std::strcmp(argv[1], "ply") == 0 || std::strcmp(argv[1], "first") == 0) {
        const keldrim::Laminate laminate =
            keldrim::analyseLaminate(keldrim::symmetricLayup(kMaterials, half));
        for (std::size_t i = 0; i < K; ++i) {
            sink = argv[1][0] == 'p' ? keldrim::plyResponse(laminate, kLoad).stressPly[5][1][0]
                                     : keldrim::firstPlyFailure(laminate, kLoad)[3].factor;
        }
    } else if (std::strcmp(argv[1], "analysis") == 0) {
        for (std::size_t i = 0; i < K; ++i) {
            sink = keldrim::analyseLaminate(keldrim::symmetricLayup(kMaterials, half)).abd[3][3];
        }
    } else if (std::strcmp(argv[1], "sweep") == 0) {
        const keldrim::Stacks stacks = randomStacks(K);
        sink = keldrim::sweepFirstPlyFailure(stacks, {&kLoad, 1}, {}, 1).back()[0].factor;
    } else if (std::strcmp(argv[1], "laminates") == 0) {
        const keldrim::Stacks stacks = randomStacks(K);
        sink = keldrim::sweepLaminates(stacks, 1).back().abd[3][3];
    } else if (std::strcmp(argv[1], "speedup") == 0) {
        const keldrim::Stacks stacks = randomStacks(K);
        double best[2] = {1e300, 1e300};
        for (int repeat = 0; repeat < 5; ++repeat) {
            for (unsigned threads = 1; threads <= 2; ++threads) {
                const double start = wallSeconds();
                sink = keldrim::sweepFirstPlyFailure(stacks, {&kLoad, 1}, {}, threads)
                           .back()[0]
                           .factor;
                const double seconds = wallSeconds() - start;
                best[threads - 1] = seconds < best[threads - 1] ? seconds : best[threads - 1];
            }
        }
        std::printf("1 thread %.4f s, 2 threads %.4f s, speed-up %.2f\n", best[0], best[1],
                    best[0] / best[1]);
    } else {
        std::fprintf(stderr, "failure_perf: unknown work %s\n", argv[1]);
        return 2;
    }
    return 0;
}

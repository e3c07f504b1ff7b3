// Many laminates at once: the same laminate and plate functions as
// keldrim/laminate.h and keldrim/plate.h, called once per laminate, with the
// laminates shared out over threads. Each result has the bits that the
// one-at-a-time call gives for the same inputs.
//
// A sweep describes its laminates in one of two ways:
// - as rows of angles (count rows of plies angles each) over one material
//   list, with the plies' material numbers the same for every row or given
//   row by row, and optionally each row's own ply thicknesses (a thickness
//   per material and row); each row is the lower half of a symmetric stack,
//   mirrored by symmetricLayup, or the whole stack;
// - as a list of complete layups.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "keldrim/input_error.h"
#include "keldrim/laminate.h"
#include "keldrim/plate.h"

namespace keldrim {

struct Stacks {
    std::vector<Material> materials;
    std::size_t count = 0;        // laminates (rows)
    std::size_t plies = 0;        // plies per row
    std::vector<float> angles;    // count x plies, row after row, in degrees
    // Material numbers (1 for the first material): empty for material 1
    // throughout, plies entries for one numbering shared by every row, or
    // count x plies.
    std::vector<int> plyMaterials;
    // Empty, or count x materials: the thickness of each material in each row,
    // in place of the material list's own.
    std::vector<float> thicknesses;
    bool symmetric = true;  // each row is the lower half of a symmetric stack
    // When not empty, the laminates themselves; everything above is unused.
    std::vector<Layup> layups;
};

// The number of laminates a sweep describes; throws InputError when its
// angles, material numbers and thicknesses disagree with count and plies
// (sizes compared without a product that could overflow).
std::size_t stackCount(const Stacks& stacks);

// Laminate i of a sweep (0 for the first; i < stackCount) as its complete
// layup; with Checks::Made a row that symmetricLayup refuses throws.
Layup stackLayup(const Stacks& stacks, std::size_t i, Checks checks = Checks::Made);

// Threads: 0 means as many as the machine has cores; a sweep never starts
// more threads than it has problems. keep(i, result) is called once for each
// problem i (from 0), on the thread that computed it, with no lock held: it
// must only store what it keeps, at a place of its own for each i. A problem
// that the checks refuse stops the sweep: no thread begins a problem after
// it (those before it are still done, as one of them may be refused too),
// and InputError ("laminate i: " or "problem i: " and the refusal) is thrown
// for the first refused problem once every thread has stopped; problems
// after it may or may not have been kept.

// What the caller of a sweep may do while it runs. With a watch, the calling
// thread computes nothing itself: it waits for the sweep's threads and calls
// tick(done, count) about every `every` (done: the problems finished so far,
// of count). A tick that throws stops the sweep: every thread ends after the
// problem it is on, and the tick's exception goes on once they have ended.
// A sweep of no problems calls no tick.
struct SweepWatch {
    std::function<void(std::size_t done, std::size_t count)> tick;
    std::chrono::milliseconds every{100};
};

// A watch for the sweeps a thread runs without one of their own: while a
// scope lives, every such sweep that its thread runs (this file's, and every
// other sweep of the library) is watched by it, the innermost scope's where
// scopes nest. A language binding keeps one for the thread that may be
// interrupted, so that no sweep runs past a Ctrl-C.
class SweepWatchScope {
public:
    explicit SweepWatchScope(const SweepWatch& watch);
    ~SweepWatchScope();
    SweepWatchScope(const SweepWatchScope&) = delete;
    SweepWatchScope& operator=(const SweepWatchScope&) = delete;

    // The watch of the innermost scope on the calling thread, or none.
    static const SweepWatch* current();

private:
    const SweepWatch* outer_;
};

// analyseLaminate for each laminate of a sweep.
void forEachLaminate(const Stacks& stacks,
                     const std::function<void(std::size_t, const Laminate&)>& keep,
                     unsigned threads = 0, Checks checks = Checks::Made,
                     const SweepWatch* watch = nullptr);

// solve() for each problem of a sweep over laminates, plates and loadings:
// stacks, plates and loadings each hold one entry for every problem or a
// single entry for all of them (the laminate of a single stack is analysed
// once); where one of them holds none and the others one or none, the sweep
// has no problems. Throws InputError when their sizes disagree.
void forEachSolution(const Stacks& stacks, std::span<const Plate> plates,
                     std::span<const Loading> loadings,
                     const std::function<void(std::size_t, const Solution&)>& keep,
                     unsigned threads = 0, Checks checks = Checks::Made,
                     const SweepWatch* watch = nullptr);

// The number of problems of such a sweep; throws InputError when the sizes
// disagree.
std::size_t problemCount(std::size_t laminates, std::size_t plates, std::size_t loadings);

// What sweepLaminates keeps of each laminate.
struct LaminateSummary {
    Matrix6 ABD{};
    Matrix6 abd{};
    float alphaX = 0.0f;
    float alphaY = 0.0f;
    SpecialOrthotropy orthotropy;
};

// The same, the results collected in order.
std::vector<LaminateSummary> sweepLaminates(const Stacks& stacks, unsigned threads = 0,
                                            Checks checks = Checks::Made,
                                            const SweepWatch* watch = nullptr);
std::vector<Solution> sweepSolve(const Stacks& stacks, std::span<const Plate> plates,
                                 std::span<const Loading> loadings, unsigned threads = 0,
                                 Checks checks = Checks::Made, const SweepWatch* watch = nullptr);

}  // namespace keldrim

// Sweeps at their edges: sizes whose product overflows, sweeps of no
// problems, a refused problem that stops the other threads, and a watch that
// follows a sweep and stops it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "keldrim/batch.h"

namespace keldrim {
namespace {

Material graphite()
{
    return Material{181e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.000125f};
}

Stacks rowsOf(std::size_t count, std::size_t plies)
{
    Stacks s;
    s.materials = {graphite()};
    s.count = count;
    s.plies = plies;
    s.angles.assign(count * plies, 45.0f);
    return s;
}

// Sizes whose product wraps round to the size given must be refused before a
// laminate is read: 2^63 + 1 rows of 2 plies are 2^64 + 2 angles, 2 in 64
// bits; rows of no plies with 2 materials' thicknesses each likewise.
TEST(SweepSizes, AProductThatOverflowsIsRefused)
{
    const std::size_t wraps = (std::size_t{1} << 63) + 1;
    Stacks angles = rowsOf(1, 2);
    angles.count = wraps;
    Stacks thicknesses = rowsOf(0, 0);
    thicknesses.count = wraps;
    thicknesses.materials.assign(2, graphite());
    thicknesses.thicknesses.assign(2, 1e-4f);
    for (const Stacks* s : {&angles, &thicknesses}) {
        EXPECT_THROW(stackCount(*s), InputError);
        EXPECT_THROW(sweepLaminates(*s, 1), InputError);
    }
    // Sizes that agree are still accepted: per row, or one numbering for all.
    Stacks numbered = rowsOf(3, 2);
    numbered.plyMaterials.assign(6, 1);
    EXPECT_EQ(stackCount(numbered), 3u);
    numbered.plyMaterials.assign(2, 1);
    EXPECT_EQ(stackCount(numbered), 3u);
    numbered.plyMaterials.assign(4, 1);
    EXPECT_THROW(stackCount(numbered), InputError);
}

// The runs' shares are counted without a product of the count either: rows of
// no plies (any number of them holds no angle) give a sweep of 2^63 + 2
// problems, whose second run begins at 2^62 + 1 (a product would wrap round
// and leave that run nothing). The sweep is stopped at its first tick.
TEST(SweepSizes, TheThreadsShareOfAHugeSweepIsCountedWithoutOverflow)
{
    const std::size_t huge = (std::size_t{1} << 63) + 2;
    Stacks rows = rowsOf(0, 0);
    rows.count = huge;
    std::atomic<bool> secondHalf{false};
    struct Stop {};
    SweepWatch stopping{[](std::size_t, std::size_t) { throw Stop(); },
                        std::chrono::milliseconds(20)};
    EXPECT_THROW(forEachLaminate(
                     rows,
                     [&](std::size_t i, const Laminate&) {
                         if (i >= huge / 2) {
                             secondHalf = true;
                         }
                     },
                     2, Checks::Skipped, &stopping),
                 Stop);
    EXPECT_TRUE(secondHalf);
}

// No problems in, none out, for every sweep; an empty dimension beside one of
// more than one entry is refused, as any other disagreement.
TEST(SweepSizes, EmptyInEmptyOut)
{
    const Plate plate{0.5f, 0.25f};
    Loading loading;
    loading.kind = Case::Buckling;
    const Stacks none = rowsOf(0, 4);
    EXPECT_TRUE(sweepLaminates(none).empty());
    EXPECT_TRUE(sweepSolve(none, std::span(&plate, 1), std::span(&loading, 1)).empty());
    const Stacks one = rowsOf(1, 4);
    EXPECT_TRUE(sweepSolve(one, {}, std::span(&loading, 1)).empty());
    EXPECT_TRUE(sweepSolve(one, std::span(&plate, 1), {}).empty());
    EXPECT_EQ(problemCount(0, 1, 1), 0u);
    EXPECT_EQ(problemCount(1, 0, 0), 0u);
    EXPECT_EQ(problemCount(3, 1, 3), 3u);
    try {
        problemCount(3, 0, 1);
        ADD_FAILURE() << "3 laminates and no plate accepted";
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), "a sweep's laminates, plates and loadings must each number 1 or "
                               "3, not 0");
    }
}

// A refused problem stops the sweep: no thread begins a problem after it, and
// the first refused problem is named, whatever the timing. Here the second
// thread's run (problems 2000 to 3999) is held at its first problem until the
// first thread has long met the refusal at problem 0 (or 1000); it then
// begins no other problem. Problems before the refusal are all done.
TEST(SweepStops, ARefusedProblemStopsTheThreadsAfterIt)
{
    constexpr std::size_t kCount = 4000;
    for (const std::size_t refused : {std::size_t{0}, std::size_t{1000}}) {
        SCOPED_TRACE(refused);
        Stacks stacks = rowsOf(kCount, 4);
        stacks.thicknesses.assign(kCount, 1e-4f);
        stacks.thicknesses[refused] = -1e-4f;
        stacks.thicknesses[kCount - 1] = -2e-4f;  // a later refusal, never the one named
        std::vector<std::atomic<bool>> kept(kCount);
        try {
            forEachLaminate(
                stacks,
                [&](std::size_t i, const Laminate&) {
                    if (i == kCount / 2) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    }
                    kept[i] = true;
                },
                2);
            ADD_FAILURE() << "no refusal";
        } catch (const InputError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("laminate " + std::to_string(refused) +
                                                          ": material 1: the ply thickness"))
                << e.what();
        }
        for (std::size_t i = 0; i < refused; ++i) {
            ASSERT_TRUE(kept[i]) << i;
        }
        std::size_t second = 0;
        for (std::size_t i = kCount / 2; i < kCount; ++i) {
            second += kept[i] ? 1 : 0;
        }
        EXPECT_LE(second, 1u);
    }
}

// A watch is called on the calling thread while the threads work, with the
// problems done so far; a tick that throws stops the sweep, and its exception
// goes on.
TEST(SweepStops, AWatchFollowsTheSweepAndATickThatThrowsStopsIt)
{
    constexpr std::size_t kCount = 20000;
    const Stacks stacks = rowsOf(kCount, 24);
    std::vector<std::size_t> seen;
    SweepWatch watch{[&](std::size_t done, std::size_t count) {
                         EXPECT_EQ(count, kCount);
                         seen.push_back(done);
                     },
                     std::chrono::milliseconds(1)};
    std::atomic<std::size_t> kept{0};
    forEachLaminate(
        stacks, [&](std::size_t, const Laminate&) { ++kept; }, 2, Checks::Made, &watch);
    EXPECT_EQ(kept, kCount);
    ASSERT_FALSE(seen.empty());
    for (std::size_t k = 1; k < seen.size(); ++k) {
        EXPECT_LE(seen[k - 1], seen[k]);
    }
    EXPECT_LE(seen.back(), kCount);

    struct Stop : std::runtime_error {
        Stop() : std::runtime_error("stopped") {}
    };
    kept = 0;
    SweepWatch stopping{[](std::size_t, std::size_t) { throw Stop(); },
                        std::chrono::milliseconds(1)};
    EXPECT_THROW(forEachLaminate(
                     stacks, [&](std::size_t, const Laminate&) { ++kept; }, 2, Checks::Made,
                     &stopping),
                 Stop);
    EXPECT_LT(kept, kCount);

    // A sweep of no problems calls no tick.
    bool ticked = false;
    SweepWatch never{[&](std::size_t, std::size_t) { ticked = true; }};
    forEachLaminate(rowsOf(0, 3), [](std::size_t, const Laminate&) {}, 2, Checks::Made, &never);
    EXPECT_FALSE(ticked);
}

}  // namespace
}  // namespace keldrim

// Sweeps: the library's one-laminate functions called for many laminates,
// the laminates shared out over threads in contiguous runs.

#include "keldrim/batch.h"

#include "library/share_out.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <string>
#include <system_error>
#include <thread>

namespace keldrim {

namespace {

// Index into a list that holds either one entry shared by every problem or one entry per problem.
std::size_t entry(std::size_t size, std::size_t i)
{
    return size == 1 ? 0 : i;
}

// Whether `size` entries are `rows` rows of `each`, asked without the
// product, which could overflow and wrap round to `size`.
bool holdsRows(std::size_t size, std::size_t rows, std::size_t each)
{
    // Testing each == 0 first keeps the remainder and division defined; with zero-length rows, an
    // empty list matches whatever the row count. Otherwise 12 entries in rows of 4 match only rows
    // == 3.
    return each == 0 ? size == 0 : size % each == 0 && size / each == rows;
}

// The watch of the innermost SweepWatchScope on this thread.
thread_local const SweepWatch* scopeWatch = nullptr;

}  // namespace

// Scopes nest: the previous watch is kept in outer_ and put back by the destructor, so they must
// end in reverse order on the thread that opened them. Only the address is stored, so the watch
// has to outlive its scope.
SweepWatchScope::SweepWatchScope(const SweepWatch& watch) : outer_(scopeWatch)
{
    scopeWatch = &watch;
}

SweepWatchScope::~SweepWatchScope()
{
    scopeWatch = outer_;
}

const SweepWatch* SweepWatchScope::current()
{
    // Null when no scope is open on the calling thread; a scope opened on another thread is not
    // seen here.
    return scopeWatch;
}

std::size_t problemCount(std::size_t laminates, std::size_t plates, std::size_t loadings)
{
    const std::initializer_list<std::size_t> sizes{laminates, plates, loadings};
    std::size_t n = std::max(sizes);
    // Sizes 0, 1, 1 give a maximum of 1 and a minimum of 0, which means nothing to solve. Sizes 1,
    // 5, 1 give 5, while 0, 5, 1 are refused below, because 0 is neither 1 nor 5.
    if (n <= 1 && std::min(sizes) == 0) {
        n = 0;  // one entry or none for all: no problem
    }
    for (std::size_t size : sizes) {
        if (size != 1 && size != n) {
            throw InputError("a sweep's laminates, plates and loadings must each number 1 or " +
                             std::to_string(n) + ", not " + std::to_string(size));
        }
    }
    return n;
}

std::size_t stackCount(const Stacks& stacks)
{
    // Ready-made layups take precedence: when there are some, the tabular fields are neither
    // checked nor used.
    if (!stacks.layups.empty()) {
        return stacks.layups.size();
    }
    const std::size_t rows = stacks.count;
    const std::size_t plies = stacks.plies;
    const std::size_t numbers = stacks.plyMaterials.size();
    const std::size_t thicknesses = stacks.thicknesses.size();
    // Angles need a full table. Material numbers may be absent, a single row shared by all
    // laminates, or a full table; thicknesses may be absent or one row of all materials per
    // laminate.
    if (!holdsRows(stacks.angles.size(), rows, plies) ||
        (numbers != 0 && numbers != plies && !holdsRows(numbers, rows, plies)) ||
        (thicknesses != 0 && !holdsRows(thicknesses, rows, stacks.materials.size()))) {
        throw InputError("a sweep's angles, material numbers and thicknesses must hold " +
                         std::to_string(rows) + " rows of " + std::to_string(plies) +
                         " plies (thicknesses: " + std::to_string(stacks.materials.size()) +
                         " materials per row)");
    }
    return rows;
}

Layup stackLayup(const Stacks& stacks, std::size_t i, Checks checks)
{
    // Only this branch checks i. The table lookups below rely on stackCount having accepted the
    // stacks and on i being below its result.
    if (!stacks.layups.empty()) {
        return stacks.layups.at(i);
    }
    const std::size_t plies = stacks.plies;
    const std::size_t materialCount = stacks.materials.size();
    // A copy for each laminate, so the thicknesses written into it do not reach the shared
    // material list or other threads.
    std::vector<Material> materials = stacks.materials;
    if (!stacks.thicknesses.empty()) {
        for (std::size_t k = 0; k < materialCount; ++k) {
            materials[k].thickness = stacks.thicknesses[i * materialCount + k];
        }
    }
    std::vector<Ply> row(plies);
    // Offset of this laminate's material numbers: with 4 plies and i = 2 it is 8 in a full table,
    // but 0 when one row serves every laminate.
    const std::size_t numbering = stacks.plyMaterials.size() == plies ? 0 : i * plies;
    for (std::size_t k = 0; k < plies; ++k) {
        row[k].angle = stacks.angles[i * plies + k];
        if (!stacks.plyMaterials.empty()) {
            row[k].material = stacks.plyMaterials[numbering + k];
        }
    }
    if (stacks.symmetric) {
        return symmetricLayup(std::move(materials), row, checks);
    }
    return Layup{std::move(materials), std::move(row)};
}

void forEachLaminate(const Stacks& stacks,
                     const std::function<void(std::size_t, const Laminate&)>& keep,
                     unsigned threads, Checks checks, const SweepWatch* watch)
{
    // stackCount runs before any work is shared out, so badly shaped input throws before the first
    // laminate is analysed. keep is called from inside the shared work and must allow simultaneous
    // calls for different i.
    library_detail::shareOut(
        stackCount(stacks), threads, "laminate",
        [&](std::size_t i) { keep(i, analyseLaminate(stackLayup(stacks, i, checks), checks)); },
        watch);
}

void forEachSolution(const Stacks& stacks, std::span<const Plate> plates,
                     std::span<const Loading> loadings,
                     const std::function<void(std::size_t, const Solution&)>& keep,
                     unsigned threads, Checks checks, const SweepWatch* watch)
{
    const std::size_t laminates = stackCount(stacks);
    const std::size_t count = problemCount(laminates, plates.size(), loadings.size());
    auto solveWith = [&](const Laminate& laminate, std::size_t i) {
        keep(i, solve(laminate, plates[entry(plates.size(), i)],
                      loadings[entry(loadings.size(), i)], checks));
    };
    // A single problem takes the general path below, as there is no repeated analysis to save.
    if (laminates == 1 && count > 1) {
        // One laminate for every problem: analysed once.
        const Laminate laminate = analyseLaminate(stackLayup(stacks, 0, checks), checks);
        library_detail::shareOut(
            count, threads, "problem", [&](std::size_t i) { solveWith(laminate, i); }, watch);
        return;
    }
    // Here the laminate count equals the problem count, or there are no problems at all, so i can
    // index the stacks directly without entry().
    library_detail::shareOut(
        count, threads, "problem",
        [&](std::size_t i) { solveWith(analyseLaminate(stackLayup(stacks, i, checks), checks), i); },
        watch);
}

std::vector<LaminateSummary> sweepLaminates(const Stacks& stacks, unsigned threads, Checks checks,
                                            const SweepWatch* watch)
{
    // Sized in full before the work starts: each call assigns only its own element and the vector
    // never reallocates, so the threads need no lock and results stay in input order.
    std::vector<LaminateSummary> out(stackCount(stacks));
    forEachLaminate(
        stacks,
        [&](std::size_t i, const Laminate& laminate) {
            out[i] = {laminate.ABD, laminate.abd, laminate.alphaX, laminate.alphaY,
                      specialOrthotropy(laminate)};
        },
        threads, checks, watch);
    return out;
}

std::vector<Solution> sweepSolve(const Stacks& stacks, std::span<const Plate> plates,
                                 std::span<const Loading> loadings, unsigned threads,
                                 Checks checks, const SweepWatch* watch)
{
    // The count follows the same rule as forEachSolution, so every i passed to the callback has
    // its element.
    std::vector<Solution> out(problemCount(stackCount(stacks), plates.size(), loadings.size()));
    forEachSolution(
        stacks, plates, loadings,
        [&](std::size_t i, const Solution& solution) { out[i] = solution; }, threads, checks,
        watch);
    return out;
}

}  // namespace keldrim

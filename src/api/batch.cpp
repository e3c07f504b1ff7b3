// Sweeps: the library's one-laminate functions called for many laminates,
// the laminates shared out over threads in contiguous runs.

#include "keldrim/batch.h"

#include "api/share_out.h"

#include <algorithm>
#include <exception>
#include <string>
#include <system_error>
#include <thread>

namespace keldrim {

namespace {

// The size of a sweep's dimension that is one entry for all problems or one
// for each.
std::size_t problemCount(std::size_t a, std::size_t b, std::size_t c)
{
    // The largest size sets the count, and a size of 1 is spread over it: 4, 1 and 4 give 4
    // problems, while 4, 2 and 1 throw over the 2. Three empty inputs give 0 problems, but an
    // empty one beside a non-empty one throws.
    std::size_t n = std::max({a, b, c});
    for (std::size_t size : {a, b, c}) {
        if (size != 1 && size != n) {
            throw InputError("a sweep's laminates, plates and loadings must each number 1 or " +
                             std::to_string(n) + ", not " + std::to_string(size));
        }
    }
    return n;
}

// Relies on problemCount having passed the sizes, so that any size other than 1 covers every i.
std::size_t entry(std::size_t size, std::size_t i)
{
    return size == 1 ? 0 : i;
}

}  // namespace

// Filled layups take precedence: the row arrays are then neither read nor checked.
std::size_t stackCount(const Stacks& stacks)
{
    if (!stacks.layups.empty()) {
        return stacks.layups.size();
    }
    const std::size_t rows = stacks.count;
    const std::size_t plies = stacks.plies;
    const std::size_t numbers = stacks.plyMaterials.size();
    const std::size_t thicknesses = stacks.thicknesses.size();
    // stackLayup indexes these arrays unchecked, so their sizes must be settled here. With 3 rows
    // of 4 plies, angles must number 12, and material numbers 0, 4 (one row for all) or 12.
    if (stacks.angles.size() != rows * plies ||
        (numbers != 0 && numbers != plies && numbers != rows * plies) ||
        (thicknesses != 0 && thicknesses != rows * stacks.materials.size())) {
        throw InputError("a sweep's angles, material numbers and thicknesses must hold " +
                         std::to_string(rows) + " rows of " + std::to_string(plies) +
                         " plies (thicknesses: " + std::to_string(stacks.materials.size()) +
                         " materials per row)");
    }
    return rows;
}

// Needs stacks that stackCount has accepted and i below its count.
Layup stackLayup(const Stacks& stacks, std::size_t i, Checks checks)
{
    if (!stacks.layups.empty()) {
        return stacks.layups.at(i);
    }
    const std::size_t plies = stacks.plies;
    const std::size_t materialCount = stacks.materials.size();
    // A copy, because the row's thicknesses are written into it while other threads read the same
    // stacks.
    std::vector<Material> materials = stacks.materials;
    if (!stacks.thicknesses.empty()) {
        for (std::size_t k = 0; k < materialCount; ++k) {
            materials[k].thickness = stacks.thicknesses[i * materialCount + k];
        }
    }
    std::vector<Ply> row(plies);
    // With 4 plies and 12 material numbers, row 2 starts at 8; with only 4 numbers, every row
    // starts at 0.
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
                     unsigned threads, Checks checks)
{
    // keep runs on several threads at once, in order of i only within a run, so it must bear
    // concurrent calls. What it throws is also reported under its laminate's number.
    api_detail::shareOut(stackCount(stacks), threads, "laminate", [&](std::size_t i) {
        keep(i, analyseLaminate(stackLayup(stacks, i, checks), checks));
    });
}

void forEachSolution(const Stacks& stacks, std::span<const Plate> plates,
                     std::span<const Loading> loadings,
                     const std::function<void(std::size_t, const Solution&)>& keep,
                     unsigned threads, Checks checks)
{
    const std::size_t laminates = stackCount(stacks);
    const std::size_t count = problemCount(laminates, plates.size(), loadings.size());
    auto solveWith = [&](const Laminate& laminate, std::size_t i) {
        keep(i, solve(laminate, plates[entry(plates.size(), i)],
                      loadings[entry(loadings.size(), i)], checks));
    };
    // A single problem takes the general path below, so a failing analysis is named "problem 0";
    // here the shared analysis runs before the sharing out, and its error carries no number.
    if (laminates == 1 && count > 1) {
        // One laminate for every problem: analysed once.
        const Laminate laminate = analyseLaminate(stackLayup(stacks, 0, checks), checks);
        api_detail::shareOut(count, threads, "problem", [&](std::size_t i) { solveWith(laminate, i); });
        return;
    }
    // Either there are as many laminates as problems or there is one of each, so i is a valid row
    // of the stacks.
    api_detail::shareOut(count, threads, "problem", [&](std::size_t i) {
        solveWith(analyseLaminate(stackLayup(stacks, i, checks), checks), i);
    });
}

std::vector<LaminateSummary> sweepLaminates(const Stacks& stacks, unsigned threads, Checks checks)
{
    // Sized before the threads start: each i then writes its own element, with no lock and no
    // reallocation.
    std::vector<LaminateSummary> out(stackCount(stacks));
    forEachLaminate(
        stacks,
        [&](std::size_t i, const Laminate& laminate) {
            out[i] = {laminate.ABD, laminate.abd, laminate.alphaX, laminate.alphaY,
                      specialOrthotropy(laminate)};
        },
        threads, checks);
    return out;
}

std::vector<Solution> sweepSolve(const Stacks& stacks, std::span<const Plate> plates,
                                 std::span<const Loading> loadings, unsigned threads,
                                 Checks checks)
{
    // The same count that forEachSolution works out again, so every i it passes lies within out.
    // If a problem fails, the exception leaves here and no partial results are returned.
    std::vector<Solution> out(problemCount(stackCount(stacks), plates.size(), loadings.size()));
    forEachSolution(
        stacks, plates, loadings,
        [&](std::size_t i, const Solution& solution) { out[i] = solution; }, threads, checks);
    return out;
}

}  // namespace keldrim

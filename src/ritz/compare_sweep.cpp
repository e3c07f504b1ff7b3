// sweepCompareWithRitz: compareWithRitz for each problem of a sweep, shared
// out over threads as every sweep is.

#include "library/share_out.h"
#include "keldrim/ritz.h"
#include "ritz/model.h"

namespace keldrim {

std::vector<RitzComparison> sweepCompareWithRitz(const Stacks& stacks,
                                                 std::span<const Plate> plates,
                                                 std::span<const Loading> loadings, int terms,
                                                 unsigned threads, const SweepWatch* watch)
{
    ritz_detail::checkedTerms(terms);
    const std::size_t laminates = stackCount(stacks);
    const std::size_t count = problemCount(laminates, plates.size(), loadings.size());
    std::vector<RitzComparison> out(count);
    if (count == 0) {
        return out;
    }
    // A list of one entry serves every problem.
    const auto entry = [](std::size_t size, std::size_t i) { return size == 1 ? 0 : i; };
    library_detail::shareOut(count, threads, "problem", [&](std::size_t i) {
        out[i] = compareWithRitz(analyseLaminate(stackLayup(stacks, entry(laminates, i))),
                                 plates[entry(plates.size(), i)],
                                 loadings[entry(loadings.size(), i)], terms);
    }, watch);
    return out;
}

}  // namespace keldrim

// The Rayleigh-Ritz sweeps: the one-laminate functions called for each
// laminate of a sweep, shared out over threads as every sweep is.

#include "library/checks.h"
#include "library/share_out.h"
#include "keldrim/ritz.h"
#include "ritz/model.h"

namespace keldrim {

namespace {

// Result has to be named by the caller, since it appears in no parameter; Solve is deduced from
// the lambda.
template <typename Result, typename Solve>
std::vector<Result> sweep(const Stacks& stacks, unsigned threads, const SweepWatch* watch,
                          const Solve& solveOne)
{
    // All results exist before the work is shared out, so each job writes only its own element and
    // the order follows the stacks, whatever the number of threads.
    std::vector<Result> out(stackCount(stacks));
    if (out.empty()) {
        return out;
    }
    library_detail::shareOut(out.size(), threads, "laminate", [&](std::size_t i) {
        // The layup and its laminate are built inside the job and last for that one call, so the
        // sweep holds only results, not every analysed laminate.
        out[i] = solveOne(analyseLaminate(stackLayup(stacks, i)));
    }, watch);
    return out;
}

}  // namespace

std::vector<RitzBuckling> sweepRitzBuckling(const Stacks& stacks, const Plate& plate,
                                            const InPlaneLoads& growing, const InPlaneLoads& held,
                                            int terms, unsigned threads, const SweepWatch* watch)
{
    // Terms and plate are the same for all laminates, so they are checked once up front: a bad
    // value is refused before any laminate is analysed, even when the sweep is empty. The returned
    // number is not needed, as the one-laminate function resolves 0 itself.
    ritz_detail::checkedTerms(terms);
    library_detail::checkPlate(plate);
    return sweep<RitzBuckling>(stacks, threads, watch, [&](const Laminate& laminate) {
        return ritzBuckling(laminate, plate, growing, held, terms);
    });
}

std::vector<RitzThermalBuckling> sweepRitzThermalBuckling(const Stacks& stacks, const Plate& plate,
                                                          double assemblyTemperature, int terms,
                                                          unsigned threads, const SweepWatch* watch)
{
    ritz_detail::checkedTerms(terms);
    library_detail::checkPlate(plate);
    // The lambda captures by reference, which holds because sweep uses it only during this call.
    return sweep<RitzThermalBuckling>(stacks, threads, watch, [&](const Laminate& laminate) {
        return ritzThermalBuckling(laminate, plate, assemblyTemperature, terms);
    });
}

std::vector<RitzDeflection> sweepRitzDeflection(const Stacks& stacks, const Plate& plate,
                                                const Loading& loading, std::optional<double> x,
                                                std::optional<double> y, int terms,
                                                unsigned threads, const SweepWatch* watch)
{
    ritz_detail::checkedTerms(terms);
    library_detail::checkPlate(plate);
    // Every laminate is evaluated at the same point, or at the centre where a coordinate is
    // absent; the point and the loading are checked in ritzDeflection, once per laminate.
    return sweep<RitzDeflection>(stacks, threads, watch, [&](const Laminate& laminate) {
        return ritzDeflection(laminate, plate, loading, x, y, terms);
    });
}

}  // namespace keldrim

// The Rayleigh-Ritz functions of keldrim/ritz.h: checks, the model at the
// requested size and at two terms fewer, and the results as the header
// describes them.

#include <algorithm>
#include <cmath>
#include <string>

#include "keldrim/ritz.h"
#include "library/checks.h"
#include "ritz/model.h"

namespace keldrim {

using ritz_detail::bendingOf;
using ritz_detail::checkedTerms;
using ritz_detail::checkLoads;
using ritz_detail::Critical;
using ritz_detail::criticalFactors;
using ritz_detail::relativeChange;
using ritz_detail::requireSymmetricStack;
using ritz_detail::Transverse;

namespace {

// The comparison is exact, and negative zero equals zero, so the negated thermal resultants of a
// laminate without expansion count as zero too. A NaN does not.
bool isZero(const InPlaneLoads& N)
{
    return N.Nxx == 0.0 && N.Nyy == 0.0 && N.Nxy == 0.0;
}

// Only the growing part is scaled: with Nyy = -50 held, Nxx = -1 growing and a factor of 200, the
// plate carries Nxx = -200 and Nyy = -50.
InPlaneLoads loadAt(const InPlaneLoads& held, const InPlaneLoads& growing, double factor)
{
    return {held.Nxx + factor * growing.Nxx, held.Nyy + factor * growing.Nyy,
            held.Nxy + factor * growing.Nxy};
}

// The mapped coordinate of a point on a span of length L (the middle when
// the caller gives none).
double mapped(std::optional<double> at, float length, const char* name)
{
    if (!at) {
        return 0.0;
    }
    // The finiteness test has to stand beside the range tests, because a NaN answers false to both
    // comparisons and would pass them. Both edges are accepted.
    if (!std::isfinite(*at) || *at < 0.0 || *at > double(length)) {
        throw InputError(std::string("the point's ") + name + " must lie on the plate, from 0 to " +
                         std::to_string(double(length)) + ", not " + std::to_string(*at));
    }
    // The span 0 to L becomes -1 to 1, the interval the basis functions are evaluated on: on a
    // length of 300, the point 75 gives 2 * 75 / 300 - 1 = -0.5.
    return 2.0 * *at / double(length) - 1.0;
}

// The three sinusoidal cases share one transverse load; what tells them apart here is the in-plane
// resultants that ritzInPlaneLoads gives each. The buckling cases end in the refusal, as does a
// number outside the enumeration.
Transverse transverseOf(Case kind)
{
    switch (kind) {
    case Case::SinusoidalS1:
    case Case::SinusoidalS4:
    case Case::SinusoidalS2S1:
        return Transverse::HalfWave;
    case Case::UniformPressure:
        return Transverse::Uniform;
    case Case::PatchLoad:
        return Transverse::Patch;
    case Case::PointLoad:
        return Transverse::Point;
    default:
        throw InputError("the deflection needs a case with a transverse load (1, 2, 3, 4, 7 or 8), "
                         "not " + std::to_string(static_cast<int>(kind)));
    }
}

}  // namespace

RitzBuckling ritzBuckling(const Laminate& laminate, const Plate& plate, const InPlaneLoads& growing,
                          const InPlaneLoads& held, int terms)
{
    // From here on M is used, never the argument, which may be 0 for the default.
    const int M = checkedTerms(terms);
    library_detail::checkPlate(plate);
    checkLoads(growing, "the growing");
    checkLoads(held, "the held");
    // With nothing growing, lambda drops out of the determinant and no factor could be determined.
    if (isZero(growing)) {
        throw InputError("the growing in-plane load must not be zero");
    }
    requireSymmetricStack(laminate.layup);
    const auto D = bendingOf(laminate);

    // One call solves both sizes, M and M - 2, so the coarse values below cost no second call; the
    // last argument asks for the modes.
    const Critical fine = criticalFactors(M, D, plate, growing, held, true);
    RitzBuckling out;
    out.terms = M;
    out.coarseTerms = M - 2;
    out.heldLoadsBuckle = fine.heldLoadsBuckle;
    out.factorPositive = fine.positive;
    out.factorNegative = fine.negative;
    // The loads reported are the whole resultants at buckling, held part included, and are set
    // only for a direction in which a factor exists.
    if (fine.positive) {
        out.loadPositive = loadAt(held, growing, *fine.positive);
    }
    if (fine.negative) {
        out.loadNegative = loadAt(held, growing, *fine.negative);
    }
    out.shapePositive = fine.shapePositive;
    out.shapeNegative = fine.shapeNegative;
    out.coarseFactorPositive = fine.coarsePositive;
    out.coarseFactorNegative = fine.coarseNegative;
    // The worse of the two directions counts. Factors of 100 at M and 99 at M - 2, with no
    // negative factor at either size, give max(0.01, 0) = 0.01; a factor found at one size alone
    // makes the change infinite.
    out.change = std::max(relativeChange(fine.positive, fine.coarsePositive),
                              relativeChange(fine.negative, fine.coarseNegative));
    return out;
}

// The thermal problem is solved as a mechanical one: the growing load is that of one degree and
// nothing is held, so the critical factors are themselves temperature changes from the assembly
// temperature.
RitzThermalBuckling ritzThermalBuckling(const Laminate& laminate, const Plate& plate,
                                        double assemblyTemperature, int terms)
{
    const int M = checkedTerms(terms);
    library_detail::checkPlate(plate);
    if (!std::isfinite(assemblyTemperature)) {
        throw InputError("the assembly temperature must be finite, not " +
                         std::to_string(assemblyTemperature));
    }
    requireSymmetricStack(laminate.layup);
    const auto D = bendingOf(laminate);
    // N = -dT NT: the growing part is -NT per degree.
    const auto& T = laminate.thermalResultants;
    const InPlaneLoads growing{-double(T[0]), -double(T[1]), -double(T[2])};

    RitzThermalBuckling out;
    out.terms = M;
    out.coarseTerms = M - 2;
    if (isZero(growing)) {
        return out;  // no expansion: no temperature buckles the plate
    }
    const Critical fine = criticalFactors(M, D, plate, growing, {}, true);
    out.deltaTPositive = fine.positive;
    out.deltaTNegative = fine.negative;
    out.shapePositive = fine.shapePositive;
    out.shapeNegative = fine.shapeNegative;
    // The change nearer to zero decides, and a tie goes to heating. With +80 and -60, 80 <= 60
    // fails and the second branch takes -60, so an assembly temperature of 20 gives -40.
    if (fine.positive && (!fine.negative || *fine.positive <= -*fine.negative)) {
        out.criticalTemperature = assemblyTemperature + *fine.positive;
    } else if (fine.negative) {
        out.criticalTemperature = assemblyTemperature + *fine.negative;
    }
    out.coarseDeltaTPositive = fine.coarsePositive;
    out.coarseDeltaTNegative = fine.coarseNegative;
    out.change = std::max(relativeChange(fine.positive, fine.coarsePositive),
                              relativeChange(fine.negative, fine.coarseNegative));
    return out;
}

InPlaneLoads ritzInPlaneLoads(const Laminate& laminate, const Loading& loading)
{
    // The difference is positive for heating. Both temperatures are widened first, so the
    // subtraction is done in double.
    const double dT = double(loading.temperatures.service) - double(loading.temperatures.assembly);
    switch (loading.kind) {
    case Case::SinusoidalS4:
    case Case::UniformPressure:
    case Case::PatchLoad:
    case Case::PointLoad:
        return {double(loading.Nxx), double(loading.Nyy), 0.0};
    // The edges take up the whole thermal expansion, so heating compresses: dT = 100 with a
    // thermal resultant of 2 per degree gives -200. The shear term is kept here, while the other
    // cases set Nxy to zero.
    case Case::SinusoidalS1: {
        const auto& T = laminate.thermalResultants;
        return {-dT * double(T[0]), -dT * double(T[1]), -dT * double(T[2])};
    }
    // Nxx is prescribed, and Nyy is the reaction that keeps the plate from straining along y, with
    // no shear coupling in the terms used. For A11 = 100, A12 = 25, Nxx = 40 and dT = 0 it is 25 /
    // 100 * 40 = 10.
    case Case::SinusoidalS2S1: {
        const double A11 = double(laminate.ABD[0][0]);
        const double A12 = double(laminate.ABD[0][1]);
        const double A22 = double(laminate.ABD[1][1]);
        const double Nxx = double(loading.Nxx);
        return {Nxx,
                (A12 / A11) * Nxx - dT * (A11 * A22 - A12 * A12) * double(laminate.alphaY) / A11,
                0.0};
    }
    default:
        throw InputError("a buckling case carries no in-plane loads of its own: case " +
                         std::to_string(static_cast<int>(loading.kind)));
    }
}

RitzDeflection ritzDeflection(const Laminate& laminate, const Plate& plate, const Loading& loading,
                              std::optional<double> x, std::optional<double> y, int terms)
{
    const int M = checkedTerms(terms);
    library_detail::checkPlate(plate);
    // This runs before ritzInPlaneLoads so that a buckling case is refused for its missing
    // transverse load, not for its missing in-plane loads.
    const Transverse kind = transverseOf(loading.kind);
    const InPlaneLoads N = ritzInPlaneLoads(laminate, loading);
    // The resultants are computed values, so a temperature that is not finite is caught here once
    // it has entered them.
    checkLoads(N, "the in-plane load");
    const double q = double(loading.transverse);
    if (!std::isfinite(q)) {
        throw InputError("the transverse load must be finite, not " + std::to_string(q));
    }
    const double xi = mapped(x, plate.a, "x");
    const double eta = mapped(y, plate.b, "y");
    requireSymmetricStack(laminate.layup);
    const auto D = bendingOf(laminate);

    RitzDeflection out;
    out.terms = M;
    out.coarseTerms = M - 2;
    // The result reports the point in plate coordinates, with the centre filled in when none was
    // given; xi and eta serve the solver only.
    out.x = x.value_or(0.5 * double(plate.a));
    out.y = y.value_or(0.5 * double(plate.b));
    const ritz_detail::Deflections w = ritz_detail::deflectionAt(M, D, plate, N, kind, q, xi, eta);
    out.deflection = w.fine;
    out.coarseDeflection = w.coarse;
    out.beyondBuckling = w.beyondBuckling;
    out.change = relativeChange(out.deflection, out.coarseDeflection);
    return out;
}

// The shape is summed as c(i, j) phi_i(x) phi_j(y). The terms must be those the coefficients were
// computed with, since they fix both the functions and the layout.
double ritzValueAt(std::span<const double> coefficients, int terms, const Plate& plate, double x,
                   double y)
{
    const int M = checkedTerms(terms);
    library_detail::checkPlate(plate);
    const auto size = static_cast<std::size_t>(M);
    if (coefficients.size() != size * size) {
        throw InputError("a shape of " + std::to_string(M) + " terms holds " +
                         std::to_string(size * size) + " coefficients, not " +
                         std::to_string(coefficients.size()));
    }
    // The functions of each direction are tabulated once, which leaves only products for the
    // double loop.
    std::vector<double> fx(size), fy(size);
    ritz_detail::functionValues(M, mapped(x, plate.a, "x"), fx.data());
    ritz_detail::functionValues(M, mapped(y, plate.b, "y"), fy.data());
    double w = 0.0;
    for (std::size_t i = 0; i < size; ++i) {
        for (std::size_t j = 0; j < size; ++j) {
            // The rows run along x and the columns along y: with M = 10, c(2, 3) is element 2 * 10
            // + 3 = 23. Swapping the indices would transpose the shape.
            w += coefficients[i * size + j] * fx[i] * fy[j];
        }
    }
    return w;
}

}  // namespace keldrim

// Navier series for the centre deflection of the S4-supported plate under a
// uniform pressure, a central (a/2) x (b/2) patch load and a centre point
// load, run as a convergence study: entry j of the table sums the j x j terms
// with odd m, n = 1, 3, ..., 2j - 1, starting again from zero for every j.
//
// Every named value is a float; each formula is evaluated in double in the
// order its parentheses give and rounded once when it is stored. The sines
// depend on m or n alone and are tabulated once per routine; a sine is the
// same double wherever it is evaluated, so the stored values do not change.
// In the same way each term Q / DEN of the series depends on m and n alone:
// it is computed once, and every entry of the table adds the terms it needs
// one by one in its own order (m, then n), rounding to float after each
// addition, exactly as if it computed them afresh.

#include <algorithm>
#include <array>
#include <cmath>

#include "plate/bending_terms.h"
#include "plate/navier_terms.h"
#include "plate/solutions.h"

namespace keldrim {
namespace {

using plate_detail::OddTable;
using plate_detail::seriesSteps;

// term[i][k]: Q / DEN of the term m = 2i + 1, n = 2k + 1, in double as it
// enters the sums.
using TermTable = std::array<std::array<double, kMaxSeriesSteps>, kMaxSeriesSteps>;

// One addition of a sum: the term added in double, the sum rounded to float.
inline void add(float& S, double term)
{
    S = float(term + double(S));
}

// The sum of entry j: its j x j terms from zero, m by m and within m, n by n.
float termSum(const TermTable& term, int j)
{
    const auto size = static_cast<std::size_t>(j);
    float S = 0.0f;
    for (std::size_t i = 0; i < size; ++i) {
        for (std::size_t k = 0; k < size; ++k) {
            add(S, term[i][k]);
        }
    }
    return S;
}

// The convergence study shared by the three loads; `loadCoefficient(m, n)`
// gives the float Q of the term (m, n) (plate/navier_terms.h).
template <typename LoadCoefficient>
void convergenceStudy(std::int32_t maxTerms, float a, float b, const LaminateMatrix& ABD,
                      const LoadSlots& loadValues, SeriesTable& centerDeflection,
                      const LoadCoefficient& loadCoefficient)
{
    const int steps = seriesSteps(maxTerms);
    const double pi = double(kPi);
    const plate_detail::SeriesPlate plate(a, b, ABD, loadValues);
    const double Nxx = plate.Nxx;
    const double Nyy = plate.Nyy;
    const double A = plate.A;
    const double r = plate.r;

    // The parts of the in-plane load term Nmn that depend on m alone or on n
    // alone, each formed once by the very operations that form it inside the
    // term.
    const double loadScale = (A / pi) * (A / pi);
    OddTable loadM{}, loadN{};
    for (int i = 0; i < steps; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const double fk = double(2 * i + 1);
        loadM[at] = (fk * fk) * Nxx;
        loadN[at] = ((fk * r) * (fk * r)) * Nyy;
    }

    TermTable term;
    for (int i = 0; i < steps; ++i) {
        const int m = 2 * i + 1;
        const double fm = double(m);
        const auto mi = static_cast<std::size_t>(i);
        for (int k = 0; k < steps; ++k) {
            const int n = 2 * k + 1;
            const double fn = double(n);
            const auto nk = static_cast<std::size_t>(k);
            const float Q = loadCoefficient(m, n);
            const float Dmn = plate_detail::modeStiffness(fm, fn, plate.R, plate.D);
            const float Nmn = float(loadScale * (loadM[mi] + loadN[nk]));
            const float DEN = float(double(Dmn) + double(Nmn));
            term[mi][nk] = double(Q) / double(DEN);
        }
    }

    for (int j = 1; j <= steps; ++j) {
        centerDeflection(j) = plate.deflection(termSum(term, j));
    }
}

}  // namespace

void UNIF(std::int32_t maxTerms, float a, float b, const LaminateMatrix& ABD,
          const LoadSlots& loadValues, SeriesTable& centerDeflection)
{
    convergenceStudy(maxTerms, a, b, ABD, loadValues, centerDeflection,
                     plate_detail::UniformCoefficients(seriesSteps(maxTerms), loadValues));
}

void INTERN(std::int32_t maxTerms, float a, float b, const LaminateMatrix& ABD,
            const LoadSlots& loadValues, SeriesTable& centerDeflection)
{
    convergenceStudy(maxTerms, a, b, ABD, loadValues, centerDeflection,
                     plate_detail::PatchCoefficients(seriesSteps(maxTerms), a, b, loadValues));
}

void POINT(std::int32_t maxTerms, float a, float b, const LaminateMatrix& ABD,
           const LoadSlots& loadValues, SeriesTable& centerDeflection)
{
    convergenceStudy(maxTerms, a, b, ABD, loadValues, centerDeflection,
                     plate_detail::PointCoefficients(seriesSteps(maxTerms), a, b, loadValues));
}

}  // namespace keldrim

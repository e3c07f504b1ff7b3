// The Navier convergence studies compute each term of the series once and let
// every entry of the table add the terms it needs. That must leave every entry
// bit for bit as the straightforward study gives it, where entry j computes its
// j x j terms afresh. The straightforward study is kept here as the reference:
// the loop the routines ran before the terms were shared, with the same load
// coefficients (plate/navier_terms.h): the two differ only in how they sum.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "plate/bending_terms.h"
#include "plate/navier_terms.h"
#include "plate/solutions.h"
#include "state/analysis_state.h"

namespace keldrim {
namespace {

using plate_detail::modeStiffness;
using plate_detail::PatchCoefficients;
using plate_detail::PointCoefficients;
using plate_detail::seriesSteps;
using plate_detail::UniformCoefficients;

// --- the reference: every entry sums its own freshly computed terms ----------

template <typename LoadCoefficient>
void referenceStudy(std::int32_t maxTerms, float a, float b, const LaminateMatrix& ABD,
                    const LoadSlots& loadValues, SeriesTable& centerDeflection,
                    const LoadCoefficient& loadCoefficient)
{
    const double pi = double(kPi);
    const plate_detail::SeriesPlate p(a, b, ABD, loadValues);
    for (int j = 1; j <= seriesSteps(maxTerms); ++j) {
        float S = 0.0f;
        for (int m = 1; m <= 2 * j - 1; m += 2) {
            const double fm = double(m);
            for (int n = 1; n <= 2 * j - 1; n += 2) {
                const double fn = double(n);
                const float Q = loadCoefficient(m, n);
                const float Dmn = modeStiffness(fm, fn, p.R, p.D);
                const double scale = (p.A / pi) * (p.A / pi);
                const float Nmn = float(scale * ((fm * fm) * p.Nxx + ((fn * p.r) * (fn * p.r)) * p.Nyy));
                const float DEN = float(double(Dmn) + double(Nmn));
                S = float(double(Q) / double(DEN) + double(S));
            }
        }
        centerDeflection(j) = p.deflection(S);
    }
}

void referenceUNIF(std::int32_t maxTerms, float a, float b, const LaminateMatrix& ABD,
                   const LoadSlots& loadValues, SeriesTable& centerDeflection)
{
    referenceStudy(maxTerms, a, b, ABD, loadValues, centerDeflection,
                   UniformCoefficients(seriesSteps(maxTerms), loadValues));
}

void referenceINTERN(std::int32_t maxTerms, float a, float b, const LaminateMatrix& ABD,
                     const LoadSlots& loadValues, SeriesTable& centerDeflection)
{
    referenceStudy(maxTerms, a, b, ABD, loadValues, centerDeflection,
                   PatchCoefficients(seriesSteps(maxTerms), a, b, loadValues));
}

void referencePOINT(std::int32_t maxTerms, float a, float b, const LaminateMatrix& ABD,
                    const LoadSlots& loadValues, SeriesTable& centerDeflection)
{
    referenceStudy(maxTerms, a, b, ABD, loadValues, centerDeflection,
                   PointCoefficients(seriesSteps(maxTerms), a, b, loadValues));
}

// --- the cases ---------------------------------------------------------------

using SeriesRoutine = void (*)(std::int32_t, float, float, const LaminateMatrix&, const LoadSlots&,
                               SeriesTable&);

// Both routines share one signature, so the test can call them with identical arguments.
struct Load {
    const char* name;
    SeriesRoutine routine;
    SeriesRoutine reference;
};

const Load kLoads[] = {
    {"UNIF", UNIF, referenceUNIF},
    {"INTERN", INTERN, referenceINTERN},
    {"POINT", POINT, referencePOINT},
};

struct Problem {
    const char* name;
    float D11, D12, D22, D66;  // bending entries of [ABD]
    float a, b;
    float Nxx, Nyy, load;      // load slots 1, 2 and 6
};

// Laminates and plates chosen to exercise the rounding: awkward entries,
// slender and wide plates, tension, compression near and beyond the first
// buckling load (denominators of both signs and near zero), and a plate with
// no bending stiffness at all (infinite and not-a-number terms).
const Problem kProblems[] = {
    {"graphite-epoxy", 173.3f, 7.9f, 41.7f, 11.3f, 23.0f, 14.0f, -12.0f, 4.0f, 2.5f},
    {"cross-ply-square", 6.1234567f, 0.3721f, 6.1234567f, 0.41f, 0.5f, 0.5f, 0.0f, 0.0f, 1000.0f},
    {"slender", 1.0e-3f, 3.0e-4f, 7.7e-3f, 1.9e-4f, 3.0f, 0.1f, 0.0f, 25.0f, -177.0f},
    {"wide", 2.2e5f, 6.6e4f, 9.0e4f, 7.1e4f, 0.7f, 9.0f, 1.5e6f, -3.0e5f, 0.03125f},
    {"near-buckling", 10.0f, 3.0f, 10.0f, 3.5f, 1.0f, 1.0f, -485.0f, -485.0f, 1.0f},
    {"beyond-buckling", 10.0f, 3.0f, 10.0f, 3.5f, 1.0f, 2.0f, -3000.0f, 12.0f, 1.0f},
    {"tiny-values", 1.0e-30f, 2.0e-31f, 3.0e-30f, 1.0e-31f, 1.0e-3f, 2.0e-3f, 1.0e-30f, 0.0f, 1.0e-20f},
    {"no-stiffness", 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f},
};

// 49, 50 and 51 straddle the table's 50 entries, and 1000 lies far beyond them.
const std::int32_t kMaxTerms[] = {1, 2, 3, 7, 13, 24, 37, 49, 50, 51, 1000};

LaminateMatrix bending(const Problem& p)
{
    LaminateMatrix ABD;
    ABD(1, 1) = 1.0e5f;  // the membrane entries play no part in the series
    ABD(4, 4) = p.D11;
    ABD(4, 5) = ABD(5, 4) = p.D12;
    ABD(5, 5) = p.D22;
    ABD(6, 6) = p.D66;
    return ABD;
}

// Entry j starts at -j/7, a different value in each slot, so a write to the wrong entry shows.
SeriesTable prefilled()
{
    // Entries the study does not reach must keep what they held.
    SeriesTable table;
    for (int j = 1; j <= kMaxSeriesSteps; ++j) {
        table(j) = -float(j) / 7.0f;
    }
    return table;
}

TEST(NavierTermReuse, EveryEntryBitForBitAsTheStudyThatRecomputesEveryTerm)
{
    int nonFinite = 0;
    for (const Load& load : kLoads) {
        for (const Problem& p : kProblems) {
            const LaminateMatrix ABD = bending(p);
            LoadSlots slots;
            slots(1) = p.Nxx;
            slots(2) = p.Nyy;
            slots(6) = p.load;
            for (const std::int32_t maxTerms : kMaxTerms) {
                SeriesTable got = prefilled();
                SeriesTable want = prefilled();
                load.routine(maxTerms, p.a, p.b, ABD, slots, got);
                load.reference(maxTerms, p.a, p.b, ABD, slots, want);
                // Runs over the whole table, not just up to maxTerms, so that the untouched
                // entries are compared too.
                for (int j = 1; j <= kMaxSeriesSteps; ++j) {
                    if (!std::isfinite(want(j))) {
                        ++nonFinite;
                    }
                    // Comparing bit patterns lets equal NaNs match, which float comparison would
                    // reject, and tells 0.0 from -0.0.
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(got(j)), std::bit_cast<std::uint32_t>(want(j)))
                        << load.name << ", " << p.name << ", maxTerms " << maxTerms << ", entry " << j
                        << ": " << got(j) << " against " << want(j);
                }
            }
        }
    }
    // Guards the data: the prefilled values are finite, so a count of zero would mean that no
    // infinite or NaN sum had been compared.
    EXPECT_GT(nonFinite, 0) << "the no-stiffness plate should give infinite or NaN entries";
}

}  // namespace
}  // namespace keldrim

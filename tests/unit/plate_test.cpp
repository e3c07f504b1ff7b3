// Tests of the plate solutions: the sinusoidal closed forms, the Navier
// convergence studies, mechanical buckling and thermal buckling.
//
// [ABD] is built by hand here. Three kinds of check:
//  - physics: each routine against the exact-arithmetic formula of the plate
//    theory written independently in double, and against classical results;
//  - properties: linearity, limits, which members a routine may write, ties;
//  - single-precision bits: a few results against the stepwise float/double
//    evaluation, on data where a different order or a fused multiply-add is
//    shown to change the bits.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "plate/solutions.h"
#include "state/analysis_state.h"

namespace keldrim {
namespace {

const double kPiD = double(kPi);

// Stiffness entries of a symmetric, specially orthotropic laminate.
struct Laminate {
    double A11, A12, A22, A66;
    double D11, D12, D22, D66;
};

LaminateMatrix makeABD(const Laminate& L)
{
    LaminateMatrix ABD;
    ABD(1, 1) = float(L.A11);
    ABD(1, 2) = ABD(2, 1) = float(L.A12);
    ABD(2, 2) = float(L.A22);
    ABD(3, 3) = float(L.A66);
    ABD(4, 4) = float(L.D11);
    ABD(4, 5) = ABD(5, 4) = float(L.D12);
    ABD(5, 5) = float(L.D22);
    ABD(6, 6) = float(L.D66);
    return ABD;
}

// A single isotropic layer of modulus E, Poisson ratio nu and thickness h.
Laminate isotropic(double E, double nu, double h)
{
    const double A = E * h / (1.0 - nu * nu);
    const double D = E * h * h * h / (12.0 * (1.0 - nu * nu));
    return {A, nu * A, A, (1.0 - nu) / 2.0 * A, D, nu * D, D, (1.0 - nu) / 2.0 * D};
}

double flexuralRigidity(double E, double nu, double h)
{
    return E * h * h * h / (12.0 * (1.0 - nu * nu));
}

// An orthotropic laminate with awkward values and distinct entries, so that
// a swapped index or coefficient shows.
const Laminate kOrtho{3.71e5, 1.13e4, 2.29e5, 1.7e4, 173.3, 7.9, 41.7, 11.3};

double relativeError(double actual, double expected)
{
    return std::fabs(actual - expected) / std::fabs(expected);
}

// D-terms of mode (m, n) in the plate's own coordinates:
// pi^2 [D11 (m/a)^4 + 2 (D12 + 2 D66) (m/a)^2 (n/b)^2 + D22 (n/b)^4].
double modeBending(const Laminate& L, double a, double b, double m, double n)
{
    const double x = m / a;
    const double y = n / b;
    return kPiD * kPiD
           * (L.D11 * x * x * x * x + 2.0 * (L.D12 + 2.0 * L.D66) * x * x * y * y + L.D22 * y * y * y * y);
}

// ---------------------------------------------------------------------------
// Double arithmetic that can be neither fused nor reordered by the compiler,
// for the references that pin the bits.
double mul(double x, double y)
{
    volatile double r = x * y;
    return r;
}
double add(double x, double y)
{
    volatile double r = x + y;
    return r;
}

TEST(PlateArithmetic, BuildDoesNotFuseMultiplyAdd)
{
    // x * y + z rounds twice; a fused multiply-add rounds once. These values
    // differ, so equality here means the build contracts expressions.
    volatile double x = 1.0 + 0x1p-30;
    volatile double y = 1.0 - 0x1p-30;
    volatile double z = -1.0;
    const double plain = x * y + z;
    EXPECT_NE(plain, std::fma(x, y, z));
}

// ===========================================================================
// Sinusoidal load closed forms
// ===========================================================================

struct SinusoidalCase {
    std::string name;
    std::int32_t kind;  // 1 S1, 2 S4, 3 S2/S1
    float a, b;
    float Nxx, Nyy, q0;
    float tStressFree, tAssembly, tService;
    float alphaX, alphaY;
};

AnalysisState sinusoidalState(const SinusoidalCase& c, const Laminate& L)
{
    AnalysisState s;
    s.pi = kPi;
    s.plate.a = c.a;
    s.plate.b = c.b;
    s.stiffness.ABD = makeABD(L);
    s.expansion.alphaX = c.alphaX;
    s.expansion.alphaY = c.alphaY;
    s.loadCase.kind = static_cast<Case>(c.kind);
    s.loadCase.loadValues(LoadSlot::Nxx) = c.Nxx;
    s.loadCase.loadValues(LoadSlot::Nyy) = c.Nyy;
    s.loadCase.loadValues(LoadSlot::Transverse) = c.q0;
    s.loadCase.tStressFree = c.tStressFree;
    s.loadCase.tAssembly = c.tAssembly;
    s.loadCase.tService = c.tService;
    return s;
}

void runSinusoidal(AnalysisState& s)
{
    switch (s.loadCase.kind) {
    case Case::SinusoidalS1: sinusoidalDeflectionS1(s); break;
    case Case::SinusoidalS4: sinusoidalDeflectionS4(s); break;
    default: sinusoidalDeflectionS2S1(s); break;
    }
}

// w = q0 a^4 / (pi^4 [D11 + 2 H R^2 + D22 R^4] + pi^2 a^2 [N'xx + R^2 N'yy]),
// with the in-plane resultants each support type produces.
double sinusoidalReference(const SinusoidalCase& c, const Laminate& L)
{
    const double a = c.a, b = c.b, R = a / b;
    const double dT = double(c.tAssembly) - double(c.tService);
    const double ax = c.alphaX, ay = c.alphaY;
    double Nx = 0.0, Ny = 0.0;
    if (c.kind == caseNumber(Case::SinusoidalS1)) {
        Nx = dT * (L.A11 * ax + L.A12 * ay);
        Ny = dT * (L.A12 * ax + L.A22 * ay);
    } else if (c.kind == caseNumber(Case::SinusoidalS4)) {
        Nx = c.Nxx;
        Ny = c.Nyy;
    } else {
        Nx = c.Nxx;
        Ny = (L.A12 / L.A11) * c.Nxx + dT * (L.A22 - L.A12 * L.A12 / L.A11) * ay;
    }
    const double pi2 = kPiD * kPiD;
    const double Ds = L.D11 + 2.0 * (L.D12 + 2.0 * L.D66) * R * R + L.D22 * R * R * R * R;
    return double(c.q0) * a * a * a * a / (pi2 * pi2 * Ds + pi2 * a * a * (Nx + R * R * Ny));
}

const std::vector<SinusoidalCase>& sinusoidalCases()
{
    static const std::vector<SinusoidalCase> cases = {
        // name, kind, a, b, Nxx, Nyy, q0, tStressFree, tAssembly, tService, alphaX, alphaY
        {"S1Heated", 1, 20.0f, 13.0f, 0.0f, 0.0f, 2.5f, 270.0f, 70.0f, 95.0f, 1.3e-5f, 2.1e-5f},
        {"S1Cooled", 1, 13.0f, 20.0f, 0.0f, 0.0f, 2.5f, 270.0f, 70.0f, -40.0f, 1.3e-5f, 2.1e-5f},
        {"S1OtherStressFree", 1, 13.0f, 20.0f, 0.0f, 0.0f, 2.5f, -30.0f, 70.0f, -40.0f, 1.3e-5f, 2.1e-5f},
        {"S4Tension", 2, 20.0f, 13.0f, 35.0f, 12.0f, -1.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"S4MixedSigns", 2, 13.0f, 20.0f, -3.0f, 12.0f, 1.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"S2S1Tension", 3, 20.0f, 13.0f, 35.0f, 0.0f, 2.5f, 270.0f, 70.0f, 95.0f, 1.3e-5f, 2.1e-5f},
        {"S2S1Compression", 3, 13.0f, 20.0f, -4.0f, 0.0f, 2.5f, 270.0f, 70.0f, 40.0f, 1.3e-5f, -2.1e-5f},
    };
    return cases;
}

class PlateSinusoidal : public ::testing::TestWithParam<SinusoidalCase> {};

TEST_P(PlateSinusoidal, MatchesPlateTheory)
{
    const SinusoidalCase& c = GetParam();
    AnalysisState s = sinusoidalState(c, kOrtho);
    runSinusoidal(s);
    EXPECT_LT(relativeError(s.results.centerDeflection(1), sinusoidalReference(c, kOrtho)), 2e-6);
}

TEST_P(PlateSinusoidal, ZeroLoadGivesZeroAndOnlyEntryOneIsWritten)
{
    SinusoidalCase c = GetParam();
    c.q0 = 0.0f;
    AnalysisState s = sinusoidalState(c, kOrtho);
    for (int j = 1; j <= kMaxSeriesSteps; ++j) {
        s.results.centerDeflection(j) = -7.0f;
    }
    s.results.criticalLoad1 = 11.0f;
    s.results.modeM1 = 3;
    s.results.criticalTemperature = 13.0f;
    runSinusoidal(s);
    EXPECT_EQ(s.results.centerDeflection(1), 0.0f);
    for (int j = 2; j <= kMaxSeriesSteps; ++j) {
        EXPECT_EQ(s.results.centerDeflection(j), -7.0f) << "entry " << j;
    }
    EXPECT_EQ(s.results.criticalLoad1, 11.0f);
    EXPECT_EQ(s.results.modeM1, 3);
    EXPECT_EQ(s.results.criticalTemperature, 13.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlateSinusoidal, ::testing::ValuesIn(sinusoidalCases()),
                         [](const auto& info) { return info.param.name; });

TEST(PlateSinusoidalCases, S1AtAssemblyTemperatureEqualsS4WithoutLoads)
{
    // Each case ignores what the other reads: S1 the applied resultants, S4
    // the temperatures.
    const SinusoidalCase s1{"", 1, 20.0f, 13.0f, 5.0f, -3.0f, 2.5f, 270.0f, 70.0f, 70.0f, 1.3e-5f, 2.1e-5f};
    SinusoidalCase s4 = s1;
    s4.kind = caseNumber(Case::SinusoidalS4);
    s4.Nxx = s4.Nyy = 0.0f;
    s4.tService = 95.0f;
    AnalysisState first = sinusoidalState(s1, kOrtho);
    AnalysisState second = sinusoidalState(s4, kOrtho);
    sinusoidalDeflectionS1(first);
    sinusoidalDeflectionS4(second);
    EXPECT_EQ(first.results.centerDeflection(1), second.results.centerDeflection(1));
}

TEST(PlateSinusoidalCases, S4DeflectionChangesSignBeyondHalfWaveBucklingLoad)
{
    // The half-wave of a square isotropic plate buckles at Nxx = -4 pi^2 D / a^2:
    // below it compression only softens the plate, beyond it the deflection
    // turns against the load.
    const Laminate iso = isotropic(1.0e7, 0.3, 0.1);
    const double D = flexuralRigidity(1.0e7, 0.3, 0.1);
    const double critical = -4.0 * kPiD * kPiD * D / 100.0;  // square plate, a = b = 10
    SinusoidalCase c{"", 2, 10.0f, 10.0f, float(critical * 0.99), 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    AnalysisState below = sinusoidalState(c, iso);
    c.Nxx = float(critical * 1.01);
    AnalysisState beyond = sinusoidalState(c, iso);
    sinusoidalDeflectionS4(below);
    sinusoidalDeflectionS4(beyond);
    EXPECT_GT(below.results.centerDeflection(1), 0.0f);
    EXPECT_LT(beyond.results.centerDeflection(1), 0.0f);
}

// The S1 deflection by the program's stepwise single-precision evaluation.
// `fused` replaces the two multiply-adds of Ds and T by fused ones, to show
// that the data below tells them apart.
float stepwiseS1(const AnalysisState& s, bool fused)
{
    const LaminateMatrix& M = s.stiffness.ABD;
    const double A11 = M(1, 1), A12 = M(1, 2), A22 = M(2, 2);
    const double D11 = M(4, 4), D12 = M(4, 5), D22 = M(5, 5), D66 = M(6, 6);
    const double pi = s.pi, a = s.plate.a, b = s.plate.b;
    const double ax = s.expansion.alphaX, ay = s.expansion.alphaY;

    const float R = float(a / b);
    const double r = R;
    const double r2 = mul(r, r);
    const double H = mul(add(mul(D66, 2.0), D12), 2.0);
    const float Ds = fused ? float(add(std::fma(r2, H, D11), mul(mul(r2, r2), D22)))
                           : float(add(add(mul(r2, H), D11), mul(mul(r2, r2), D22)));
    const float T = fused ? float(add(mul(std::fma(r2, A12, A11), ax), mul(add(mul(r2, A22), A12), ay)))
                          : float(add(mul(add(mul(r2, A12), A11), ax), mul(add(mul(r2, A22), A12), ay)));
    const float dTa = float(double(s.loadCase.tAssembly) - double(s.loadCase.tStressFree));
    const float dTs = float(double(s.loadCase.tService) - double(s.loadCase.tStressFree));
    const double aOverPi = a / pi;
    const float Nt = float(mul(mul(double(dTa) - double(dTs), double(T)), mul(aOverPi, aOverPi)));
    const float DEN = float(mul(add(double(Ds), double(Nt)), mul(mul(pi, pi), mul(pi, pi))));
    const double bR = mul(b, double(R));
    return float(mul(mul(mul(bR, bR), mul(bR, bR)), double(s.loadCase.loadValues(LoadSlot::Transverse))) / double(DEN));
}

TEST(PlateSinusoidalCases, S1KeepsItsSinglePrecisionOrderOfEvaluation)
{
    // Made-up stiffnesses with full mantissas. In the last plate the two
    // halves of T nearly cancel and the service temperature lies close to the
    // half-wave's buckling temperature, so a fused multiply-add in Ds or T
    // changes the deflection.
    const Laminate odd{3.3333e5, 1.23457e4, 2.71828e5, 1.0e4, 171.717, 9.87654, 43.2109, 12.3457};
    const Laminate nearlyFree{326568.0, 19288.0684, 462550.875, 1.0e4, 256.900696, 9.89473057, 33.2099457, 17.9991665};
    struct Case {
        Laminate laminate;
        SinusoidalCase load;
    };
    std::vector<Case> cases;
    for (float a : {7.7f, 13.3f, 17.3f, 31.4f}) {
        for (float b : {5.9f, 11.1f, 13.9f}) {
            cases.push_back({odd, {"", 1, a, b, 0.0f, 0.0f, 2.7182817f, 273.15f, 71.3f, 96.7f, 1.37e-5f, 2.29e-5f}});
            cases.push_back({odd, {"", 1, a, b, 0.0f, 0.0f, 0.3333333f, 250.1f, 63.9f, -43.1f, 2.91e-5f, -3.7e-6f}});
        }
    }
    cases.push_back({nearlyFree,
                     {"", 1, 16.1378708f, 8.24669933f, 0.0f, 0.0f, 1.5f, 250.0f, 70.0f, -413.027832f,
                      3.07606024e-05f, -6.92571939e-06f}});
    bool fusedDiffers = false;
    for (const Case& c : cases) {
        AnalysisState s = sinusoidalState(c.load, c.laminate);
        sinusoidalDeflectionS1(s);
        const float expected = stepwiseS1(s, false);
        EXPECT_EQ(s.results.centerDeflection(1), expected) << "a = " << c.load.a << ", b = " << c.load.b;
        fusedDiffers = fusedDiffers || stepwiseS1(s, true) != expected;
    }
    EXPECT_TRUE(fusedDiffers) << "the data no longer tells a fused multiply-add apart";
}

// ===========================================================================
// Navier series
// ===========================================================================

enum class Series { Uniform, Patch, Point };

using SeriesRoutine = void (*)(std::int32_t, float, float, const LaminateMatrix&, const LoadSlots&,
                               SeriesTable&);

SeriesRoutine routineOf(Series s)
{
    switch (s) {
    case Series::Uniform: return UNIF;
    case Series::Patch: return INTERN;
    default: return POINT;
    }
}

const char* nameOf(Series s)
{
    switch (s) {
    case Series::Uniform: return "Uniform";
    case Series::Patch: return "Patch";
    default: return "Point";
    }
}

LoadSlots inPlaneAndTransverse(float Nxx, float Nyy, float load)
{
    LoadSlots slots;
    slots(LoadSlot::Nxx) = Nxx;
    slots(LoadSlot::Nyy) = Nyy;
    slots(LoadSlot::Transverse) = load;
    return slots;
}

SeriesTable runSeries(Series s, std::int32_t maxTerms, float a, float b, const Laminate& L,
                      const LoadSlots& loads, float fill = 0.0f)
{
    SeriesTable table;
    for (int j = 1; j <= kMaxSeriesSteps; ++j) {
        table(j) = fill;
    }
    routineOf(s)(maxTerms, a, b, makeABD(L), loads, table);
    return table;
}

// Navier centre deflection with j x j odd terms, written in the plate's own
// coordinates: sum of qmn sin(m pi/2) sin(n pi/2) / (D-terms + Nxx (m pi/a)^2 + Nyy (n pi/b)^2).
double navierReference(Series s, int j, double a, double b, const Laminate& L, double Nxx, double Nyy,
                       double load)
{
    double w = 0.0;
    for (int m = 1; m <= 2 * j - 1; m += 2) {
        for (int n = 1; n <= 2 * j - 1; n += 2) {
            const double sm = std::sin(m * kPiD / 2.0), sn = std::sin(n * kPiD / 2.0);
            double qmn = 0.0;
            if (s == Series::Uniform) {
                qmn = 16.0 * load / (kPiD * kPiD * m * n);
            } else if (s == Series::Patch) {
                const double q0 = 4.0 * load / (a * b);
                qmn = 16.0 * q0 / (kPiD * kPiD * m * n) * sm * sn * std::sin(m * kPiD / 4.0)
                      * std::sin(n * kPiD / 4.0);
            } else {
                qmn = 4.0 * load / (a * b) * sm * sn;
            }
            const double x = m * kPiD / a, y = n * kPiD / b;
            const double stiffness = modeBending(L, a, b, m, n) * kPiD * kPiD + Nxx * x * x + Nyy * y * y;
            w += qmn * sm * sn / stiffness;
        }
    }
    return w;
}

class PlateNavier : public ::testing::TestWithParam<Series> {};

TEST_P(PlateNavier, MatchesNavierSolution)
{
    // A rectangular orthotropic plate with tension in x and compression in y.
    const float a = 23.0f, b = 14.0f, Nxx = 41.0f, Nyy = -3.5f, load = 2.75f;
    const int maxTerms = 8;
    const SeriesTable w = runSeries(GetParam(), maxTerms, a, b, kOrtho, inPlaneAndTransverse(Nxx, Nyy, load));
    for (int j = 1; j <= maxTerms; ++j) {
        const double expected = navierReference(GetParam(), j, a, b, kOrtho, Nxx, Nyy, load);
        EXPECT_LT(relativeError(w(j), expected), 1e-5) << "entry " << j;
    }
}

TEST_P(PlateNavier, OneTermEqualsSinusoidalClosedForm)
{
    // With m = n = 1 only, each load is the sinusoidal load of amplitude
    // 16 q / pi^2, 32 P / (pi^2 a b) or 4 P / (a b).
    const float a = 23.0f, b = 14.0f, Nxx = -2.0f, Nyy = 7.5f, load = 3.0f;
    const double pi2 = kPiD * kPiD;
    double q0 = 0.0;
    switch (GetParam()) {
    case Series::Uniform: q0 = 16.0 * load / pi2; break;
    case Series::Patch: q0 = 32.0 * load / (pi2 * a * b); break;
    case Series::Point: q0 = 4.0 * load / (double(a) * b); break;
    }
    const SinusoidalCase closed{"", 2, a, b, Nxx, Nyy, float(q0), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    AnalysisState s = sinusoidalState(closed, kOrtho);
    sinusoidalDeflectionS4(s);

    const SeriesTable w = runSeries(GetParam(), 1, a, b, kOrtho, inPlaneAndTransverse(Nxx, Nyy, load));
    EXPECT_LT(relativeError(w(1), s.results.centerDeflection(1)), 2e-6);
}

TEST_P(PlateNavier, IsLinearInTheLoad)
{
    const float a = 23.0f, b = 14.0f;
    const SeriesTable zero = runSeries(GetParam(), 50, a, b, kOrtho, inPlaneAndTransverse(5.0f, -1.0f, 0.0f));
    const SeriesTable once = runSeries(GetParam(), 50, a, b, kOrtho, inPlaneAndTransverse(5.0f, -1.0f, 1.7f));
    const SeriesTable twice = runSeries(GetParam(), 50, a, b, kOrtho, inPlaneAndTransverse(5.0f, -1.0f, 3.4f));
    for (int j = 1; j <= 50; ++j) {
        EXPECT_EQ(zero(j), 0.0f) << "entry " << j;
        // Doubling is exact in binary arithmetic, so the entries double exactly.
        EXPECT_EQ(twice(j), 2.0f * once(j)) << "entry " << j;
        EXPECT_NE(once(j), 0.0f) << "entry " << j;
    }
}

TEST_P(PlateNavier, WritesOnlyEntriesUpToMaxTerms)
{
    const LoadSlots loads = inPlaneAndTransverse(0.0f, 0.0f, 1.0f);
    const float sentinel = -123.0f;
    for (std::int32_t maxTerms : {-3, 0, 1, 7, 49}) {
        const SeriesTable w = runSeries(GetParam(), maxTerms, 10.0f, 8.0f, kOrtho, loads, sentinel);
        for (int j = 1; j <= kMaxSeriesSteps; ++j) {
            if (j <= maxTerms) {
                EXPECT_NE(w(j), sentinel) << "maxTerms " << maxTerms << ", entry " << j;
            } else {
                EXPECT_EQ(w(j), sentinel) << "maxTerms " << maxTerms << ", entry " << j;
            }
        }
    }
    // Beyond the 50 entries of the table: the first 50 steps, as for 50.
    const SeriesTable fifty = runSeries(GetParam(), 50, 10.0f, 8.0f, kOrtho, loads, sentinel);
    const SeriesTable more = runSeries(GetParam(), 75, 10.0f, 8.0f, kOrtho, loads, sentinel);
    for (int j = 1; j <= kMaxSeriesSteps; ++j) {
        EXPECT_EQ(more(j), fifty(j)) << "entry " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Loads, PlateNavier,
                         ::testing::Values(Series::Uniform, Series::Patch, Series::Point),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

TEST(PlateNavierClassical, IsotropicSquarePlateCentreDeflections)
{
    // Simply supported square plate, nu = 0.3, no in-plane load:
    // w = 0.00406 q a^4 / D under uniform pressure, 0.0116 P a^2 / D under a
    // centre point load. Both coefficients are Navier's double series for
    // the square plate summed in double precision to three significant
    // digits by plate_classical_figures.py beside this file.
    const double E = 1.0e7, nu = 0.3, h = 0.1, D = flexuralRigidity(E, nu, h);
    const float a = 10.0f;
    const LoadSlots loads = inPlaneAndTransverse(0.0f, 0.0f, 1.0f);
    const SeriesTable uniform = runSeries(Series::Uniform, 50, a, a, isotropic(E, nu, h), loads);
    const SeriesTable point = runSeries(Series::Point, 50, a, a, isotropic(E, nu, h), loads);
    EXPECT_NEAR(uniform(50) * D / std::pow(a, 4.0), 0.00406, 0.000005);
    EXPECT_NEAR(point(50) * D / (a * a), 0.0116, 0.00002);
}

TEST(PlateNavierClassical, PatchLoadLiesBetweenSpreadAndConcentratedLoad)
{
    // The same total load P: spread over the whole plate, over the central
    // quarter, at the centre. The deflection grows as the load concentrates.
    const double E = 1.0e7, nu = 0.3, h = 0.1;
    const float a = 12.0f, b = 9.0f, P = 100.0f;
    const Laminate iso = isotropic(E, nu, h);
    const SeriesTable spread = runSeries(Series::Uniform, 50, a, b, iso, inPlaneAndTransverse(0.0f, 0.0f, P / (a * b)));
    const SeriesTable patch = runSeries(Series::Patch, 50, a, b, iso, inPlaneAndTransverse(0.0f, 0.0f, P));
    const SeriesTable point = runSeries(Series::Point, 50, a, b, iso, inPlaneAndTransverse(0.0f, 0.0f, P));
    EXPECT_LT(spread(50), patch(50));
    EXPECT_LT(patch(50), point(50));
}

TEST(PlateNavierClassical, PointLoadTermsAllHaveTheSignOfTheLoad)
{
    for (float P : {1.0f, -1.0f}) {
        const SeriesTable w = runSeries(Series::Point, 50, 11.0f, 7.0f, kOrtho, inPlaneAndTransverse(0.0f, 0.0f, P));
        for (int j = 2; j <= 50; ++j) {
            // The sum grows with every step until its new terms fall below
            // the last place of the float.
            if (j <= 20) {
                EXPECT_GT(std::fabs(w(j)), std::fabs(w(j - 1))) << "P " << P << ", entry " << j;
            } else {
                EXPECT_GE(std::fabs(w(j)), std::fabs(w(j - 1))) << "P " << P << ", entry " << j;
            }
            EXPECT_EQ(std::signbit(w(j)), std::signbit(P)) << "P " << P << ", entry " << j;
        }
    }
}

// Entries 1..steps of the uniform-load study by the program's stepwise
// single-precision evaluation; the flags give the plausible variants that
// must produce different bits: the loops swapped, a running sum carried from
// one entry to the next, and a fused multiply-add inside Dmn.
struct UniformVariant {
    bool nOuter = false;
    bool carriedSum = false;
    bool fusedDmn = false;
};

std::vector<float> stepwiseUniform(int steps, float a, float b, const LaminateMatrix& M, const LoadSlots& loads,
                                   UniformVariant variant)
{
    const double pi = kPiD;
    const double D11 = M(4, 4), D12 = M(4, 5), D22 = M(5, 5), D66 = M(6, 6);
    const double Nxx = loads(LoadSlot::Nxx), Nyy = loads(LoadSlot::Nyy), L = loads(LoadSlot::Transverse);
    const float R = float(double(a) / double(b));
    const double r = R;
    std::vector<float> entries;
    float S = 0.0f;
    for (int j = 1; j <= steps; ++j) {
        if (!variant.carriedSum) {
            S = 0.0f;
        }
        for (int outer = 1; outer <= 2 * j - 1; outer += 2) {
            for (int inner = 1; inner <= 2 * j - 1; inner += 2) {
                const int m = variant.nOuter ? inner : outer;
                const int n = variant.nOuter ? outer : inner;
                if (variant.carriedSum && m < 2 * j - 1 && n < 2 * j - 1) {
                    continue;  // already in the running sum
                }
                const double fm = m, fn = n;
                const float d = float(mul(mul(fm, fn), mul(pi, pi)));
                float t = float(mul(L, 16.0));
                t = float(mul(std::sin((fm * pi) / 2.0), double(t)));
                const float Q = float(mul(std::sin((fn * pi) / 2.0), double(t)) / double(d));
                const double mnR = mul(mul(fm, fn), r);
                const double nR = mul(fn, r);
                const double H = mul(add(mul(D66, 2.0), D12), 2.0);
                const double m4D11 = mul(mul(mul(fm, fm), mul(fm, fm)), D11);
                const double nR4 = mul(mul(nR, nR), mul(nR, nR));
                const float Dmn = variant.fusedDmn
                                      ? float(std::fma(nR4, D22, std::fma(H, mul(mnR, mnR), m4D11)))
                                      : float(add(add(m4D11, mul(H, mul(mnR, mnR))), mul(nR4, D22)));
                const double aOverPi = double(a) / pi;
                const float Nmn = float(mul(mul(aOverPi, aOverPi), add(mul(mul(fm, fm), Nxx), mul(mul(nR, nR), Nyy))));
                const float DEN = float(add(double(Dmn), double(Nmn)));
                S = float(add(double(Q) / double(DEN), double(S)));
            }
        }
        const double scale = mul(r, double(b)) / pi;
        entries.push_back(float(mul(mul(mul(scale, scale), mul(scale, scale)), double(S))));
    }
    return entries;
}

TEST(PlateNavierBits, UniformLoadKeepsItsSinglePrecisionOrderOfEvaluation)
{
    // Two plates where the single-precision roundings show. Near the
    // buckling load of mode (3, 1) a large term arrives late, so the order in
    // which the float sum takes its terms matters. A bending stiffness that
    // all but vanishes for mode (1, 1) of a nearly square plate
    // (D12 = -D11 = -D22, D66 = 0) makes Dmn a sum that cancels, so the
    // rounding of each product shows.
    const Laminate odd{3.3333e5, 1.23457e4, 2.71828e5, 1.0e4, 171.717, 9.87654, 43.2109, 12.3457};
    const Laminate vanishing{1.0, 0.0, 1.0, 0.0, 3.7, -3.7, 3.7, 0.0};
    struct Case {
        const char* name;
        Laminate laminate;
        float a, b, Nxx, Nyy;
        int steps;
        std::vector<UniformVariant> telling;  // variants this plate must tell apart
    };
    const std::vector<Case> cases = {
        {"near buckling of mode (3, 1)", odd, 27.6f, 5.8f, -70.674f, -0.6f, 6,
         {{.nOuter = true}, {.carriedSum = true}}},
        {"vanishing bending stiffness", vanishing, 10.000001f, 10.0f, 0.0f, 0.0f, 4, {{.fusedDmn = true}}},
    };
    for (const Case& c : cases) {
        const LaminateMatrix ABD = makeABD(c.laminate);
        const LoadSlots loads = inPlaneAndTransverse(c.Nxx, c.Nyy, 1.75f);
        SeriesTable w;
        UNIF(c.steps, c.a, c.b, ABD, loads, w);
        const std::vector<float> expected = stepwiseUniform(c.steps, c.a, c.b, ABD, loads, {});
        for (int j = 1; j <= c.steps; ++j) {
            EXPECT_EQ(w(j), expected[std::size_t(j - 1)]) << c.name << ", entry " << j;
        }
        for (const UniformVariant& variant : c.telling) {
            EXPECT_NE(stepwiseUniform(c.steps, c.a, c.b, ABD, loads, variant), expected)
                << c.name << ": the data no longer tells a variant apart";
        }
    }
}

// ===========================================================================
// Mechanical buckling
// ===========================================================================

struct BucklingResult {
    float criticalLoad1 = 0.0f;
    std::int32_t modeM1 = 0;
    std::int32_t modeN1 = 0;
    float criticalLoad2 = 0.0f;
    std::int32_t modeM2 = 0;
    std::int32_t modeN2 = 0;
};

BucklingResult runBuckling(float a, float b, const Laminate& L, std::int32_t option, float Nxx, float Nyy,
                           BucklingResult previous = {})
{
    BucklingResult r = previous;
    BUCK1(a, b, makeABD(L), inPlaneAndTransverse(Nxx, Nyy, 0.0f), growthOf(option), r.criticalLoad1, r.modeM1,
          r.modeN1, r.criticalLoad2, r.modeM2, r.modeN2);
    return r;
}

// The buckling condition D-terms + Nxx (m pi/a)^2 + Nyy (n pi/b)^2 = 0 solved
// in double for the growing load of every mode; smallest magnitude kept.
BucklingResult bucklingReference(float a, float b, const Laminate& L, int option, double Nxx, double Nyy)
{
    BucklingResult best{1.0e30f, 0, 0, -1.0e30f, 0, 0};
    double best1 = 1.0e30, best2 = -1.0e30;
    for (int m = 1; m <= 50; ++m) {
        for (int n = 1; n <= 50; ++n) {
            const double x = m * kPiD / a, y = n * kPiD / b;
            const double bending = modeBending(L, a, b, m, n) * kPiD * kPiD;
            double Nc = 0.0;
            if (option == 1) {
                Nc = -(bending + Nyy * y * y) / (x * x);
            } else if (option == 2) {
                Nc = -(bending + Nxx * x * x) / (y * y);
            } else {
                Nc = -bending / (x * x + Nyy * y * y);
            }
            if (option == 3 && Nc < 0.0) {
                if (std::fabs(Nc) < std::fabs(best2)) {
                    best2 = Nc;
                    best.modeM2 = m;
                    best.modeN2 = n;
                }
            } else if (std::fabs(Nc) < std::fabs(best1)) {
                best1 = Nc;
                best.modeM1 = m;
                best.modeN1 = n;
            }
        }
    }
    best.criticalLoad1 = float(best1);
    best.criticalLoad2 = float(best2);
    return best;
}

struct BucklingCase {
    std::string name;
    float a, b;
    std::int32_t option;
    float Nxx, Nyy;  // Nyy holds k for option 3
};

class PlateBuckling : public ::testing::TestWithParam<BucklingCase> {};

TEST_P(PlateBuckling, MatchesBucklingConditionOfEveryMode)
{
    const BucklingCase& c = GetParam();
    const BucklingResult previous{5.0f, 41, 42, 6.0f, 43, 44};
    const BucklingResult r = runBuckling(c.a, c.b, kOrtho, c.option, c.Nxx, c.Nyy, previous);
    const BucklingResult e = bucklingReference(c.a, c.b, kOrtho, c.option, c.Nxx, c.Nyy);

    EXPECT_EQ(r.modeM1, e.modeM1 == 0 ? previous.modeM1 : e.modeM1);
    EXPECT_EQ(r.modeN1, e.modeN1 == 0 ? previous.modeN1 : e.modeN1);
    EXPECT_EQ(r.modeM2, e.modeM2 == 0 ? previous.modeM2 : e.modeM2);
    EXPECT_EQ(r.modeN2, e.modeN2 == 0 ? previous.modeN2 : e.modeN2);
    for (auto [actual, expected] : {std::pair{r.criticalLoad1, e.criticalLoad1}, std::pair{r.criticalLoad2, e.criticalLoad2}}) {
        if (std::fabs(expected) == 1.0e30f) {
            EXPECT_EQ(actual, expected);
        } else {
            EXPECT_LT(relativeError(actual, expected), 1e-5) << actual << " vs " << expected;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlateBuckling,
    ::testing::Values(BucklingCase{"NxxAlone", 23.0f, 14.0f, 1, 0.0f, 0.0f},
                      BucklingCase{"NxxWithNyyTension", 23.0f, 14.0f, 1, 0.0f, 9.0f},
                      BucklingCase{"NxxWithNyyCompression", 23.0f, 14.0f, 1, 0.0f, -0.9f},
                      BucklingCase{"NxxLongPlate", 90.0f, 14.0f, 1, 0.0f, 0.0f},
                      BucklingCase{"NyyAlone", 23.0f, 14.0f, 2, 0.0f, 0.0f},
                      BucklingCase{"NyyWithNxxCompression", 14.0f, 23.0f, 2, -2.2f, 0.0f},
                      BucklingCase{"RatioPositive", 23.0f, 14.0f, 3, 0.0f, 0.5f},
                      BucklingCase{"RatioNegative", 23.0f, 14.0f, 3, 0.0f, -0.5f},
                      BucklingCase{"RatioStronglyNegative", 14.0f, 23.0f, 3, 0.0f, -4.0f}),
    [](const auto& info) { return info.param.name; });

TEST(PlateBucklingClassical, IsotropicSquarePlateUnderNxx)
{
    // -4 pi^2 D / a^2 in mode [1, 1]; the second search is only reset.
    const double D = flexuralRigidity(1.0e7, 0.3, 0.1);
    const float a = 10.0f;
    const BucklingResult r = runBuckling(a, a, isotropic(1.0e7, 0.3, 0.1), 1, 0.0f, 0.0f, {0.0f, 0, 0, 7.0f, 8, 9});
    EXPECT_EQ(r.modeM1, 1);
    EXPECT_EQ(r.modeN1, 1);
    EXPECT_LT(relativeError(r.criticalLoad1, -4.0 * kPiD * kPiD * D / (a * a)), 1e-6);
    EXPECT_EQ(r.criticalLoad2, -1.0e30f);
    EXPECT_EQ(r.modeM2, 8);
    EXPECT_EQ(r.modeN2, 9);
}

TEST(PlateBucklingClassical, UniaxialModeChangesAtAspectRatioRootTwo)
{
    const Laminate iso = isotropic(1.0e7, 0.3, 0.1);
    const float b = 10.0f;
    const BucklingResult below = runBuckling(1.40f * b, b, iso, 1, 0.0f, 0.0f);
    const BucklingResult above = runBuckling(1.43f * b, b, iso, 1, 0.0f, 0.0f);
    EXPECT_EQ(below.modeM1, 1);
    EXPECT_EQ(below.modeN1, 1);
    EXPECT_EQ(above.modeM1, 2);
    EXPECT_EQ(above.modeN1, 1);
}

TEST(PlateBucklingClassical, UnloadedDirectionHasOneHalfWave)
{
    // With D12 + 2 D66 >= 0 a second half-wave across the load only adds
    // stiffness: n = 1 under Nxx, m = 1 under Nyy, whatever the aspect ratio.
    const std::vector<Laminate> laminates = {
        kOrtho, isotropic(1.0e7, 0.3, 0.1), {1, 0, 1, 0, 10.0, 0.0, 1.0, 0.0}, {1, 0, 1, 0, 1.0, -2.0, 20.0, 1.0}};
    for (std::size_t i = 0; i < laminates.size(); ++i) {
        for (float ratio : {0.2f, 0.7f, 1.0f, 2.9f, 6.5f}) {
            const float b = 10.0f, a = ratio * b;
            const BucklingResult x = runBuckling(a, b, laminates[i], 1, 0.0f, 0.0f);
            const BucklingResult y = runBuckling(a, b, laminates[i], 2, 0.0f, 0.0f);
            EXPECT_EQ(x.modeN1, 1) << "laminate " << i << ", a/b " << ratio;
            EXPECT_EQ(y.modeM1, 1) << "laminate " << i << ", a/b " << ratio;
        }
    }
}

TEST(PlateBucklingOptions, ZeroRatioGivesTheNxxResultInTheSecondSearch)
{
    const float a = 23.0f, b = 14.0f;
    const BucklingResult previous{5.0f, 41, 42, 6.0f, 43, 44};
    const BucklingResult nxx = runBuckling(a, b, kOrtho, 1, 0.0f, 0.0f);
    const BucklingResult ratio = runBuckling(a, b, kOrtho, 3, 0.0f, 0.0f, previous);
    EXPECT_EQ(ratio.criticalLoad1, 1.0e30f);
    EXPECT_EQ(ratio.modeM1, 41);
    EXPECT_EQ(ratio.modeN1, 42);
    EXPECT_LT(relativeError(ratio.criticalLoad2, nxx.criticalLoad1), 2e-6);
    EXPECT_EQ(ratio.modeM2, nxx.modeM1);
    EXPECT_EQ(ratio.modeN2, nxx.modeN1);
}

TEST(PlateBucklingOptions, SmallNegativeRatioLeavesTheFirstSearchEmpty)
{
    // (m b)^2 + k (n a)^2 > 0 for every m, n <= 50 when |k| < (b / (50 a))^2.
    const float a = 10.0f, b = 10.0f;
    const BucklingResult r = runBuckling(a, b, kOrtho, 3, 0.0f, -0.0003f, {5.0f, 41, 42, 6.0f, 43, 44});
    EXPECT_EQ(r.criticalLoad1, 1.0e30f);
    EXPECT_EQ(r.modeM1, 41);
    EXPECT_EQ(r.modeN1, 42);
    EXPECT_LT(r.criticalLoad2, 0.0f);
    EXPECT_NE(r.modeM2, 43);
}

TEST(PlateBucklingOptions, EveryOtherOptionRunsTheRatioSearch)
{
    const BucklingResult previous{5.0f, 41, 42, 6.0f, 43, 44};
    const BucklingResult three = runBuckling(23.0f, 14.0f, kOrtho, 3, 0.0f, -0.5f, previous);
    for (std::int32_t option : {0, 4, -1, 99}) {
        const BucklingResult r = runBuckling(23.0f, 14.0f, kOrtho, option, 0.0f, -0.5f, previous);
        EXPECT_EQ(r.criticalLoad1, three.criticalLoad1) << "option " << option;
        EXPECT_EQ(r.modeM1, three.modeM1) << "option " << option;
        EXPECT_EQ(r.modeN1, three.modeN1) << "option " << option;
        EXPECT_EQ(r.criticalLoad2, three.criticalLoad2) << "option " << option;
        EXPECT_EQ(r.modeM2, three.modeM2) << "option " << option;
        EXPECT_EQ(r.modeN2, three.modeN2) << "option " << option;
    }
}

TEST(PlateBucklingOptions, TiesZerosAndUnboundedCandidates)
{
    // Only D22: under Nyy every m of a given n gives the same candidate, so
    // the whole row ties and m = 1 must win.
    const Laminate onlyD22{1, 0, 1, 0, 0.0, 0.0, 5.0, 0.0};
    const BucklingResult tie = runBuckling(8.0f, 5.0f, onlyD22, 2, 0.0f, 0.0f);
    EXPECT_EQ(tie.modeM1, 1);
    EXPECT_EQ(tie.modeN1, 1);

    // No bending stiffness: every candidate of the ratio search is zero, and
    // a zero candidate belongs to the first search, where mode [1, 1] takes it.
    const Laminate none{1, 0, 1, 0, 0.0, 0.0, 0.0, 0.0};
    const BucklingResult previous{5.0f, 41, 42, 6.0f, 43, 44};
    const BucklingResult zero = runBuckling(8.0f, 5.0f, none, 3, 0.0f, 0.5f, previous);
    EXPECT_EQ(zero.criticalLoad1, 0.0f);
    EXPECT_EQ(zero.modeM1, 1);
    EXPECT_EQ(zero.modeN1, 1);
    EXPECT_EQ(zero.criticalLoad2, -1.0e30f);
    EXPECT_EQ(zero.modeM2, 43);

    // The same with a zero plate width: every candidate is infinite or not
    // a number, nothing is taken.
    for (std::int32_t option : {1, 2, 3}) {
        const BucklingResult r = runBuckling(8.0f, 0.0f, none, option, 1.0f, 1.0f, previous);
        EXPECT_EQ(r.criticalLoad1, 1.0e30f) << "option " << option;
        EXPECT_EQ(r.modeM1, 41) << "option " << option;
        EXPECT_EQ(r.criticalLoad2, -1.0e30f) << "option " << option;
        EXPECT_EQ(r.modeM2, 43) << "option " << option;
    }
}

// ===========================================================================
// Thermal buckling
// ===========================================================================

struct ThermalResult {
    float criticalTemperature = 0.0f;
    std::int32_t modeM1 = 0;
    std::int32_t modeN1 = 0;
};

ThermalResult runThermal(float a, float b, const Laminate& L, float alphaX, float alphaY, float tAssembly,
                         ThermalResult previous = {})
{
    ThermalResult r = previous;
    THERM(a, b, makeABD(L), alphaX, alphaY, tAssembly, r.criticalTemperature, r.modeM1, r.modeN1);
    return r;
}

TEST(PlateThermalBuckling, IsotropicSquarePlate)
{
    // dT = 2 pi^2 D / (a^2 A (1 + nu) alpha) in mode [1, 1].
    struct Case {
        double E, nu, h;
        float a, alpha, tAssembly;
    };
    for (const Case& c : {Case{1.0e7, 0.3, 0.1, 10.0f, 1.2e-5f, 70.0f}, Case{7.0e10, 0.33, 0.002, 0.5f, 2.3e-5f, 20.0f},
                          Case{3.0e7, 0.25, 0.25, 40.0f, -8.0e-6f, -15.0f}}) {
        const Laminate iso = isotropic(c.E, c.nu, c.h);
        const double dT = 2.0 * kPiD * kPiD * iso.D11 / (double(c.a) * c.a * iso.A11 * (1.0 + c.nu) * c.alpha);
        const ThermalResult r = runThermal(c.a, c.a, iso, c.alpha, c.alpha, c.tAssembly);
        EXPECT_EQ(r.modeM1, 1);
        EXPECT_EQ(r.modeN1, 1);
        EXPECT_LT(relativeError(r.criticalTemperature, c.tAssembly + dT), 1e-5) << "alpha " << c.alpha;
        // Negative expansion buckles on cooling, below the assembly temperature.
        EXPECT_EQ(r.criticalTemperature < c.tAssembly, c.alpha < 0.0f);
    }
}

TEST(PlateThermalBuckling, OrthotropicPlateMatchesBucklingConditionOfEveryMode)
{
    // Nxx = -dT (A11 ax + A12 ay), Nyy = -dT (A12 ax + A22 ay), solved in
    // double for dT of every mode; expansion of opposite signs, so the
    // denominators change sign across the modes.
    const float a = 23.0f, b = 14.0f, ax = 2.5e-5f, ay = -1.1e-5f, tAssembly = 21.0f;
    const Laminate& L = kOrtho;
    double best = 1.0e30;
    int bestM = 0, bestN = 0;
    for (int m = 1; m <= 50; ++m) {
        for (int n = 1; n <= 50; ++n) {
            const double x = m * kPiD / a, y = n * kPiD / b;
            const double dT = modeBending(L, a, b, m, n) * kPiD * kPiD
                              / ((L.A11 * ax + L.A12 * ay) * x * x + (L.A12 * ax + L.A22 * ay) * y * y);
            if (std::fabs(dT) < std::fabs(best)) {
                best = dT;
                bestM = m;
                bestN = n;
            }
        }
    }
    const ThermalResult r = runThermal(a, b, L, ax, ay, tAssembly);
    EXPECT_EQ(r.modeM1, bestM);
    EXPECT_EQ(r.modeN1, bestN);
    EXPECT_LT(relativeError(r.criticalTemperature, tAssembly + best), 1e-5);
}

TEST(PlateThermalBuckling, NoExpansionNeverBuckles)
{
    const ThermalResult fresh = runThermal(10.0f, 8.0f, kOrtho, 0.0f, 0.0f, 70.0f);
    EXPECT_EQ(fresh.criticalTemperature, 1.0e30f);
    EXPECT_EQ(fresh.modeM1, 0);
    EXPECT_EQ(fresh.modeN1, 0);
    const ThermalResult kept = runThermal(10.0f, 8.0f, kOrtho, 0.0f, 0.0f, 70.0f, {5.0f, 17, 19});
    EXPECT_EQ(kept.criticalTemperature, 1.0e30f);
    EXPECT_EQ(kept.modeM1, 17);
    EXPECT_EQ(kept.modeN1, 19);
}

TEST(PlateThermalBuckling, AssemblyTemperatureShiftsTheResultOnly)
{
    const ThermalResult cold = runThermal(23.0f, 14.0f, kOrtho, 1.3e-5f, 2.1e-5f, -20.0f);
    const ThermalResult warm = runThermal(23.0f, 14.0f, kOrtho, 1.3e-5f, 2.1e-5f, 80.0f);
    EXPECT_EQ(warm.modeM1, cold.modeM1);
    EXPECT_EQ(warm.modeN1, cold.modeN1);
    EXPECT_NEAR(double(warm.criticalTemperature) - double(cold.criticalTemperature), 100.0,
                1e-6 * std::fabs(warm.criticalTemperature));
}

TEST(PlateThermalBuckling, TiedModesKeepTheFirstInLoopOrder)
{
    // A11 = A22 = 1, A12 = 0 and ax = -ay make Cx and Cy cancel on the
    // diagonal (never taken) and give (1, 2) and (2, 1) the same dT of
    // opposite signs, the smallest magnitude of all. Scanning m outer, n
    // inner meets (1, 2) first.
    const Laminate L{1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.5};
    const ThermalResult r = runThermal(1.0f, 1.0f, L, -1.0f, 1.0f, 0.0f);
    EXPECT_EQ(r.modeM1, 1);
    EXPECT_EQ(r.modeN1, 2);
    EXPECT_GT(r.criticalTemperature, 0.0f);
}

}  // namespace
}  // namespace keldrim

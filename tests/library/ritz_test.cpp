// The general solution (keldrim/ritz.h): published figures, its agreement
// with the closed forms where they hold (D16 = D26 = 0), an independent
// reference where they do not, its convergence, the lowest mode of its
// eigen-solve, its sweeps and its refusals.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "keldrim/ritz.h"

namespace keldrim {
namespace {

// T300/5208 carbon/epoxy as the README's worked example types it.
const Material kT300{181.0e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.000125f};
// An isotropic 1 mm sheet (G = E / (2 (1 + nu))).
const Material kIsotropic{70.0e9f, 70.0e9f, 0.3f, float(70.0e9 / 2.6), 23e-6f, 23e-6f, 0.001f};

Laminate laminateOf(const std::vector<float>& halfAngles, const Material& material = kT300)
{
    std::vector<Ply> half;
    for (const float angle : halfAngles) {
        half.push_back({1, angle});
    }
    return analyseLaminate(symmetricLayup({material}, half));
}

double relative(double value, double reference)
{
    return std::fabs(value - reference) / std::fabs(reference);
}

// --- Published figures ------------------------------------------------------

// Isotropic square plate in shear: N_cr = k_s pi^2 D / b^2 with k_s = 9.3245
// (the buckling coefficient of a simply supported square plate in pure
// shear; Timoshenko & Gere, Theory of Elastic Stability, gives 9.34 from a
// shorter series; the converged value 9.3245 is the one the literature
// quotes since). Both signs alike: the isotropic plate has no preferred
// shear direction.
TEST(RitzFigures, IsotropicSquarePlateInShear)
{
    const Laminate plate = laminateOf({0.0f}, kIsotropic);
    const double D = double(plate.ABD[3][3]);
    const double b = 0.4;
    const RitzBuckling r = ritzBuckling(plate, {0.4f, 0.4f}, {0.0, 0.0, 1.0});
    ASSERT_TRUE(r.factorPositive && r.factorNegative);
    const double unit = std::numbers::pi * std::numbers::pi * D / (b * b);
    EXPECT_NEAR(*r.factorPositive / unit, 9.3245, 1e-4);
    EXPECT_NEAR(-*r.factorNegative / unit, 9.3245, 1e-4);
    EXPECT_LT(r.change, 1e-5);
}

// [+45/-45]s T300/5208, a square plate of 0.5 m: the figures the general
// solution was asked to reproduce (-120.5 N/m under Nxx; +152.8 and
// -519.0 N/m in shear, the two signs differing through D16 and D26), which
// are converged values: here extrapolated from 30 and 36 terms with the
// error's 1/M^2. The plate size is the one that gives -120.5: with 0.125 mm
// plies, 0.5 m.
TEST(RitzFigures, AnglePlySquarePlateBothShearSigns)
{
    const Laminate angle = laminateOf({45.0f, -45.0f});
    const Plate plate{0.5f, 0.5f};
    const auto converged = [&](const InPlaneLoads& growing, bool positive) {
        double v[2];
        int i = 0;
        for (const int M : {30, 36}) {
            const RitzBuckling r = ritzBuckling(angle, plate, growing, {}, M);
            v[i++] = positive ? *r.factorPositive : *r.factorNegative;
        }
        return (36.0 * 36.0 * v[1] - 30.0 * 30.0 * v[0]) / (36.0 * 36.0 - 30.0 * 30.0);
    };
    EXPECT_NEAR(converged({1, 0, 0}, false), -120.5, 0.05);
    EXPECT_NEAR(converged({0, 0, 1}, true), 152.8, 0.05);
    EXPECT_NEAR(converged({0, 0, 1}, false), -519.0, 0.05);
    // Tension alone never buckles it.
    const RitzBuckling nxx = ritzBuckling(angle, plate, {-1.0, 0.0, 0.0});
    ASSERT_TRUE(nxx.factorPositive);
    EXPECT_FALSE(nxx.factorNegative);
    EXPECT_EQ(nxx.loadPositive->Nxx, -*nxx.factorPositive);
}

// --- The closed forms where they hold ----------------------------------------

// A cross-ply stack has D16 = D26 = 0: there the closed forms are exact and
// the general solution must converge to them. Each case: the closed form's
// value (keldrim::solve) against compareWithRitz at 24 terms.
struct ClosedFormCase {
    const char* name;
    Plate plate;
    Loading loading;
    double tolerance;  // relative, for the closed form's single precision
                       // and, for the Navier loads, its series and ours
};

Loading bucklingLoading(Growth growth, float Nxx, float Nyy, float k)
{
    Loading l;
    l.kind = Case::Buckling;
    l.growth = growth;
    l.Nxx = Nxx;
    l.Nyy = Nyy;
    l.ratioK = k;
    return l;
}

Loading deflectionLoading(Case kind, float q, float Nxx = 0.0f, float Nyy = 0.0f)
{
    Loading l;
    l.kind = kind;
    l.transverse = q;
    l.Nxx = Nxx;
    l.Nyy = Nyy;
    l.seriesSize = 50;
    l.temperatures = {20.0f, 120.0f, 20.0f};  // cooled by 100 after assembly
    return l;
}

class RitzAgainstClosedForm : public testing::TestWithParam<ClosedFormCase> {};

TEST_P(RitzAgainstClosedForm, ConvergesToTheClosedForm)
{
    const ClosedFormCase& c = GetParam();
    const Laminate crossPly = laminateOf({0.0f, 90.0f, 0.0f});
    const RitzComparison r = compareWithRitz(crossPly, c.plate, c.loading, 24);
    ASSERT_TRUE(r.first.value && r.first.closedForm);
    EXPECT_LT(std::fabs(r.first.difference), c.tolerance)
        << *r.first.value << " against " << *r.first.closedForm;
    if (r.second) {
        ASSERT_TRUE(r.second->value && r.second->closedForm);
        EXPECT_LT(std::fabs(r.second->difference), c.tolerance)
            << *r.second->value << " against " << *r.second->closedForm;
    }
}

INSTANTIATE_TEST_SUITE_P(
    CrossPly, RitzAgainstClosedForm,
    testing::Values(
        // Buckling: every option, square and long plates (a long plate
        // buckles in several half-waves along x, in either class).
        ClosedFormCase{"NxxGrowsSquare", {0.3f, 0.3f}, bucklingLoading(Growth::Nxx, 0, 0, 0), 1e-6},
        ClosedFormCase{"NxxGrowsNyyHeld", {0.6f, 0.2f}, bucklingLoading(Growth::Nxx, 0, -20, 0), 1e-6},
        ClosedFormCase{"NyyGrowsNxxHeld", {0.3f, 0.45f}, bucklingLoading(Growth::Nyy, 30, 0, 0), 1e-6},
        ClosedFormCase{"BothInRatio", {0.5f, 0.3f}, bucklingLoading(Growth::BothInRatio, 0, 0, -0.5f), 1e-6},
        ClosedFormCase{"ThermalBuckling", {0.3f, 0.2f}, [] {
                           Loading l;
                           l.kind = Case::ThermalBuckling;
                           l.temperatures.assembly = 25.0f;
                           return l;
                       }(), 1e-5},
        // Deflections: the sinusoidal closed forms, the Navier series (50
        // steps: the uniform pressure's is converged to single precision, the
        // point load's to about 1e-4, like ours at 24 terms).
        ClosedFormCase{"SinusoidalS4", {0.4f, 0.3f}, deflectionLoading(Case::SinusoidalS4, 500, -40, 10), 1e-6},
        ClosedFormCase{"SinusoidalS1", {0.4f, 0.3f}, deflectionLoading(Case::SinusoidalS1, 500), 1e-5},
        ClosedFormCase{"SinusoidalS2S1", {0.4f, 0.3f}, deflectionLoading(Case::SinusoidalS2S1, 500, -30), 1e-5},
        ClosedFormCase{"UniformPressure", {0.4f, 0.3f}, deflectionLoading(Case::UniformPressure, 1000, -20, 5), 1e-5},
        ClosedFormCase{"PatchLoad", {0.4f, 0.3f}, deflectionLoading(Case::PatchLoad, 100), 1e-4},
        ClosedFormCase{"PointLoad", {0.4f, 0.3f}, deflectionLoading(Case::PointLoad, 100), 2e-3}),
    [](const testing::TestParamInfo<ClosedFormCase>& info) { return std::string(info.param.name); });

// --- An independent reference -------------------------------------------------

// The figures below come from an independent Rayleigh-Ritz script (numpy,
// kept outside the project): the same space and terms, built from the
// functions (1 - xi^2) P_k(xi), the energy integrated as kappa' [D] kappa on
// a 2-D Gauss grid, the whole matrices without the split into classes and
// numpy's eigvalsh; it took [ABD] and the thermal resultants from keldrim.
// Over random laminates, plates and loads it agreed with keldrim to 2e-14.
TEST(RitzReference, IndependentScriptFigures)
{
    // [30/-60/15]s, 0.4 x 0.3 m, thermal buckling at 10 terms: no negative dT.
    const RitzThermalBuckling t = ritzThermalBuckling(laminateOf({30, -60, 15}), {0.4f, 0.3f}, 0.0, 10);
    ASSERT_TRUE(t.deltaTPositive);
    EXPECT_FALSE(t.deltaTNegative);
    EXPECT_NEAR(*t.deltaTPositive, 3.725959774615998, 1e-9 * 3.73);

    // [45/0/-30]s, 0.5 x 0.25 m, growing (-1, 0.2, 0.6) at 12 terms.
    const RitzBuckling b = ritzBuckling(laminateOf({45, 0, -30}), {0.5f, 0.25f}, {-1.0, 0.2, 0.6}, {}, 12);
    ASSERT_TRUE(b.factorPositive && b.factorNegative);
    EXPECT_NEAR(*b.factorPositive, 953.54072739451431, 1e-9 * 953.5);
    EXPECT_NEAR(*b.factorNegative, -7084.7719849355408, 1e-9 * 7084.8);

    // [20/-70]s, 0.4 x 0.3 m: uniform 1000 with Nxx = -5 at (0.1, 0.2), 10
    // terms; a point load of 100 at the centre, 14 terms.
    Loading uniform = deflectionLoading(Case::UniformPressure, 1000.0f, -5.0f);
    const Laminate l = laminateOf({20, -70});
    EXPECT_NEAR(ritzDeflection(l, {0.4f, 0.3f}, uniform, 0.1, 0.2, 10).deflection,
                0.057634150328352125, 1e-9 * 0.0576);
    EXPECT_NEAR(ritzDeflection(l, {0.4f, 0.3f}, deflectionLoading(Case::PointLoad, 100.0f),
                               std::nullopt, std::nullopt, 14)
                    .deflection,
                0.2303041768212723, 1e-9 * 0.23);
}

// --- Convergence ---------------------------------------------------------------

// The error against a well-converged value (40 terms) falls as 1/M^2 on
// [+-45]s: error(M) = C (1/M^2 - 1/40^2), C measured 0.30 to 0.33 for
// buckling (the 0.36/M^2 the model was expected to show) and 2.16 to 2.29 for
// a point load at the centre. Each result's own change (M against M - 2) is
// smaller than its error. The uniform pressure's smoother solution converges
// about ten times faster than the point load's.
TEST(RitzConvergence, ErrorsFallAsTheModelSays)
{
    const Laminate angle = laminateOf({45.0f, -45.0f});
    const Plate plate{0.5f, 0.5f};
    const auto C = [](double error, int M) { return error / (1.0 / (M * M) - 1.0 / 1600.0); };
    const double converged = *ritzBuckling(angle, plate, {-1, 0, 0}, {}, 40).factorPositive;
    for (const int M : {10, 14, 20, 28}) {
        const RitzBuckling r = ritzBuckling(angle, plate, {-1, 0, 0}, {}, M);
        const double error = relative(*r.factorPositive, converged);
        EXPECT_GT(*r.factorPositive, converged) << "M = " << M;  // Ritz bounds from above
        EXPECT_GT(C(error, M), 0.25) << "M = " << M;
        EXPECT_LT(C(error, M), 0.40) << "M = " << M;
        EXPECT_LT(r.change, error) << "M = " << M;
    }
    // The default terms reach 0.1 %.
    EXPECT_LT(relative(*ritzBuckling(angle, plate, {-1, 0, 0}).factorPositive, converged) +
                  0.31 / 1600.0,
              1e-3);

    const Loading point = deflectionLoading(Case::PointLoad, 100.0f);
    const Loading uniform = deflectionLoading(Case::UniformPressure, 1000.0f);
    const double pointConverged = ritzDeflection(angle, plate, point, {}, {}, 40).deflection;
    for (const int M : {12, 24}) {
        const RitzDeflection w = ritzDeflection(angle, plate, point, {}, {}, M);
        const double error = relative(w.deflection, pointConverged);
        EXPECT_GT(C(error, M), 1.9) << "M = " << M;
        EXPECT_LT(C(error, M), 2.6) << "M = " << M;
        EXPECT_LT(w.change, error) << "M = " << M;
        EXPECT_LT(ritzDeflection(angle, plate, uniform, {}, {}, M).change, 0.2 * w.change);
    }
}

// --- The lowest mode -------------------------------------------------------------

// An isotropic plate under Nxx: k = min over m of (m b / a + a / (m b))^2.
// At a / b = sqrt(2) the modes m = 1 (even class) and m = 2 (odd class)
// buckle at the same load, k = 4.5; at a / b = 2.45 the lowest is m = 2 with
// m = 3 within 1 %; at 3 it is m = 3 (even class). An eigen-solve that
// iterates about a fixed shift near the closed form's value, or that takes
// the first class it solves, lands on another mode in some of these.
TEST(RitzLowestMode, IsotropicPlateUnderNxxAtEveryAspectRatio)
{
    const Laminate sheet = laminateOf({0.0f}, kIsotropic);
    const double D = double(sheet.ABD[3][3]);
    for (const double ratio : {0.7, 1.0, std::sqrt(2.0), 2.0, 2.45, 3.0}) {
        const double b = 0.2;
        const Plate plate{float(ratio * b), float(b)};
        const double a = double(plate.a);
        double k = 1e300;
        for (int m = 1; m <= 10; ++m) {
            const double t = m * b / a + a / (m * b);
            k = std::min(k, t * t);
        }
        const RitzBuckling r = ritzBuckling(sheet, plate, {-1, 0, 0}, {}, 24);
        ASSERT_TRUE(r.factorPositive);
        EXPECT_NEAR(*r.factorPositive / (std::numbers::pi * std::numbers::pi * D / (b * b)), k, 1e-6 * k)
            << "a / b = " << ratio;
    }
}

// [+45/-45]s, 0.33 m x 0.25 m under Nxx, 12 terms: the two lowest critical
// factors are 506.304 and 507.641 N/m, 0.26 % apart (the whole spectrum of
// the independent numpy reference, which solves the full matrices without
// the split into classes: see RitzReference). A solver that iterates about a
// fixed shift nearer the second (the closed form's value, 30 % higher, is
// nearer both than zero is) may return it; the factor must be the lowest.
TEST(RitzLowestMode, TwoModesWithinAQuarterPerCent)
{
    const RitzBuckling r =
        ritzBuckling(laminateOf({45.0f, -45.0f}), {0.33f, 0.25f}, {-1, 0, 0}, {}, 12);
    ASSERT_TRUE(r.factorPositive);
    EXPECT_NEAR(*r.factorPositive, 506.30445758529379, 1e-9 * 506.3);
}

// The mode returned is the lowest one's: at the factor, the plate's energy
// balance U + V = 0 holds for the shape (it is an eigenvector), and for the
// square isotropic plate under Nxx it is the single half-wave, largest at the
// centre and of one sign.
TEST(RitzLowestMode, ShapeIsTheSingleHalfWave)
{
    const Laminate sheet = laminateOf({0.0f}, kIsotropic);
    const Plate plate{0.3f, 0.3f};
    const RitzBuckling r = ritzBuckling(sheet, plate, {-1, 0, 0}, {}, 12);
    ASSERT_EQ(r.shapePositive.size(), 144u);
    EXPECT_TRUE(r.shapeNegative.empty());
    const double centre = ritzValueAt(r.shapePositive, 12, plate, 0.15, 0.15);
    for (const double x : {0.03, 0.1, 0.2, 0.27}) {
        for (const double y : {0.03, 0.15, 0.27}) {
            const double w = ritzValueAt(r.shapePositive, 12, plate, x, y);
            const double sine = std::sin(std::numbers::pi * x / 0.3) * std::sin(std::numbers::pi * y / 0.3);
            EXPECT_NEAR(w / centre, sine, 1e-4) << x << ", " << y;
        }
    }
}

// --- Held loads, thermal buckling, deflection past buckling ----------------------

TEST(RitzStates, HeldLoadsThatBuckleThePlateAloneAreSaid)
{
    const Laminate crossPly = laminateOf({0.0f, 90.0f});
    const Plate plate{0.3f, 0.3f};
    const double nyyCritical = -*ritzBuckling(crossPly, plate, {0, -1, 0}).factorPositive;
    const RitzBuckling held = ritzBuckling(crossPly, plate, {-1, 0, 0}, {0, 1.01 * nyyCritical, 0});
    EXPECT_TRUE(held.heldLoadsBuckle);
    EXPECT_FALSE(held.factorPositive || held.factorNegative);
    // Below it, the growing Nxx buckles the plate sooner than alone.
    const RitzBuckling some = ritzBuckling(crossPly, plate, {-1, 0, 0}, {0, 0.5 * nyyCritical, 0});
    const RitzBuckling none = ritzBuckling(crossPly, plate, {-1, 0, 0});
    EXPECT_LT(*some.factorPositive, *none.factorPositive);

    Loading pushed = deflectionLoading(Case::SinusoidalS4, 100.0f, 0.0f, float(1.01 * nyyCritical));
    EXPECT_TRUE(ritzDeflection(crossPly, plate, pushed).beyondBuckling);
    pushed.Nyy = float(0.99 * nyyCritical);
    EXPECT_FALSE(ritzDeflection(crossPly, plate, pushed).beyondBuckling);
}

// An unbalanced laminate has NxyT != 0: dropping it moves the critical
// temperature (the closed form drops it, with D16 and D26). The general
// solution's dT is the buckling factor of the growing load -NT itself.
TEST(RitzStates, ThermalBucklingIsTheFactorOfTheThermalResultants)
{
    const Laminate l = laminateOf({30.0f, -60.0f, 15.0f});
    ASSERT_NE(l.thermalResultants[2], 0.0f);
    const Plate plate{0.4f, 0.3f};
    const RitzThermalBuckling t = ritzThermalBuckling(l, plate, 20.0);
    const InPlaneLoads NT{-double(l.thermalResultants[0]), -double(l.thermalResultants[1]),
                          -double(l.thermalResultants[2])};
    const RitzBuckling b = ritzBuckling(l, plate, NT);
    ASSERT_TRUE(t.deltaTPositive && b.factorPositive);
    EXPECT_EQ(*t.deltaTPositive, *b.factorPositive);
    EXPECT_EQ(*t.criticalTemperature, 20.0 + *t.deltaTPositive);
    const RitzBuckling withoutShear = ritzBuckling(l, plate, {NT.Nxx, NT.Nyy, 0.0});
    EXPECT_GT(relative(*withoutShear.factorPositive, *b.factorPositive), 1e-3);
}

// A ply that shrinks along its fibres as it warms (alpha 11 < 0, as aramid
// does) makes NxT and NyT of opposite signs: warming and cooling each buckle
// the plate, and the critical temperature is the nearer of the two.
TEST(RitzStates, ThermalBucklingOfBothSigns)
{
    const Material shrinking{76e9f, 5.5e9f, 0.34f, 2.3e9f, -4e-6f, 79e-6f, 0.0005f};
    const Laminate l = laminateOf({0.0f, 0.0f}, shrinking);
    ASSERT_LT(l.thermalResultants[0] * l.thermalResultants[1], 0.0f);
    const RitzThermalBuckling t = ritzThermalBuckling(l, {0.3f, 0.2f}, 10.0);
    ASSERT_TRUE(t.deltaTPositive && t.deltaTNegative);
    EXPECT_GT(*t.deltaTPositive, 0.0);
    EXPECT_LT(*t.deltaTNegative, 0.0);
    const double nearer =
        *t.deltaTPositive < -*t.deltaTNegative ? *t.deltaTPositive : *t.deltaTNegative;
    EXPECT_EQ(*t.criticalTemperature, 10.0 + nearer);
    EXPECT_FALSE(t.shapePositive.empty() || t.shapeNegative.empty());
}

// --- Sweeps -------------------------------------------------------------------------

TEST(RitzSweeps, EachResultHasTheBitsOfTheOneAtATimeCall)
{
    Stacks stacks;
    stacks.materials = {kT300};
    stacks.count = 5;
    stacks.plies = 2;
    stacks.angles = {0, 90, 15, -15, 30, -60, 45, -45, 80, 10};
    const Plate plate{0.4f, 0.25f};
    Loading patch = deflectionLoading(Case::PatchLoad, 50.0f, -10.0f);
    const auto buckling = sweepRitzBuckling(stacks, plate, {-1, 0, 0.3}, {}, 10, 2);
    const auto thermal = sweepRitzThermalBuckling(stacks, plate, 5.0, 10, 2);
    const auto deflection = sweepRitzDeflection(stacks, plate, patch, 0.1, 0.1, 10, 2);
    ASSERT_EQ(buckling.size(), 5u);
    const auto same = [](double p, double q) { return std::memcmp(&p, &q, sizeof p) == 0; };
    for (std::size_t i = 0; i < 5; ++i) {
        const Laminate l = analyseLaminate(stackLayup(stacks, i));
        const RitzBuckling b = ritzBuckling(l, plate, {-1, 0, 0.3}, {}, 10);
        EXPECT_TRUE(same(*buckling[i].factorPositive, *b.factorPositive)) << i;
        EXPECT_TRUE(same(*buckling[i].factorNegative, *b.factorNegative)) << i;
        EXPECT_EQ(buckling[i].shapePositive, b.shapePositive) << i;
        EXPECT_TRUE(same(*thermal[i].criticalTemperature,
                         *ritzThermalBuckling(l, plate, 5.0, 10).criticalTemperature)) << i;
        EXPECT_TRUE(same(deflection[i].deflection,
                         ritzDeflection(l, plate, patch, 0.1, 0.1, 10).deflection)) << i;
    }
}

// A sweep's watch sees its progress and can stop it, as every sweep's can.
TEST(RitzSweeps, AWatchThatThrowsStopsTheSweep)
{
    Stacks stacks;
    stacks.materials = {kT300};
    stacks.count = 400;
    stacks.plies = 2;
    for (std::size_t i = 0; i < stacks.count; ++i) {
        stacks.angles.push_back(float(i % 90));
        stacks.angles.push_back(-float(i % 90));
    }
    std::size_t seen = 0;
    SweepWatch watch;
    watch.every = std::chrono::milliseconds(1);
    watch.tick = [&](std::size_t, std::size_t count) {
        seen = count;
        throw std::runtime_error("stopped");
    };
    EXPECT_THROW(sweepRitzBuckling(stacks, {0.3f, 0.3f}, {-1, 0, 0}, {}, 14, 2, &watch),
                 std::runtime_error);
    EXPECT_EQ(seen, 400u);
}

// --- Refusals -----------------------------------------------------------------------

TEST(RitzRefusals, InputsOutsideTheModel)
{
    const Laminate l = laminateOf({45.0f, -45.0f});
    const Plate plate{0.3f, 0.3f};
    const auto message = [](const auto& call) {
        try {
            call();
        } catch (const InputError& e) {
            return std::string(e.what());
        }
        return std::string("no refusal");
    };
    // Not symmetric: the first ply that differs from its mirror is named.
    const Laminate skew = analyseLaminate(Layup{{kT300}, {{1, 0}, {1, 45}, {1, 30}, {1, 0}}});
    EXPECT_NE(message([&] { ritzBuckling(skew, plate, {-1, 0, 0}); }).find("ply 2"), std::string::npos);
    EXPECT_NE(message([&] { ritzDeflection(skew, plate, deflectionLoading(Case::PointLoad, 1)); })
                  .find("symmetric"),
              std::string::npos);
    EXPECT_NE(message([&] { ritzBuckling(l, plate, {0, 0, 0}); }).find("must not be zero"),
              std::string::npos);
    EXPECT_NE(message([&] { ritzBuckling(l, plate, {-1, 0, 0}, {}, 3); }).find("terms"), std::string::npos);
    EXPECT_NE(message([&] { ritzBuckling(l, plate, {-1, 0, 0}, {}, 41); }).find("terms"), std::string::npos);
    EXPECT_NE(message([&] { ritzBuckling(l, {0.0f, 0.3f}, {-1, 0, 0}); }).find("length a"),
              std::string::npos);
    EXPECT_NE(message([&] { ritzBuckling(l, plate, {NAN, 0, 0}); }).find("Nxx"), std::string::npos);
    EXPECT_NE(message([&] { ritzDeflection(l, plate, bucklingLoading(Growth::Nxx, 0, 0, 0)); })
                  .find("transverse"),
              std::string::npos);
    EXPECT_NE(message([&] { ritzDeflection(l, plate, deflectionLoading(Case::PointLoad, 1), 0.5); })
                  .find("x"),
              std::string::npos);
    // A sweep names the laminate it refused.
    Stacks stacks;
    stacks.materials = {kT300};
    stacks.symmetric = false;
    stacks.count = 2;
    stacks.plies = 2;
    stacks.angles = {45, 45, 30, 0};
    EXPECT_NE(message([&] { sweepRitzBuckling(stacks, plate, {-1, 0, 0}); }).find("laminate 1"),
              std::string::npos);
}

}  // namespace
}  // namespace keldrim

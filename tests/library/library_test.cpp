// The library's own entry points: the conventions its headers state, the
// checks of its inputs, the engineering constants, the measure of special
// orthotropy and the description of a solution.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "keldrim/describe.h"
#include "keldrim/laminate.h"
#include "keldrim/plate.h"

namespace keldrim {
namespace {

// T300/5208 carbon/epoxy as the README's worked example types it.
const Material kT300{181.0e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.000125f};

Layup halfStack(std::vector<float> angles)
{
    std::vector<Ply> half;
    for (const float angle : angles) {
        half.push_back({1, angle});
    }
    return symmetricLayup({kT300}, half);
}

// --- Conventions -----------------------------------------------------------

TEST(Conventions, TypedHalfIsMirroredAboveIt)
{
    const std::vector<Ply> half = {{1, 0.0f}, {2, 45.0f}, {1, 90.0f}};
    const Layup layup = symmetricLayup({kT300, kT300}, half);
    const std::vector<std::pair<int, float>> want = {{1, 0.0f},  {2, 45.0f}, {1, 90.0f},
                                                     {1, 90.0f}, {2, 45.0f}, {1, 0.0f}};
    ASSERT_EQ(layup.plies.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(layup.plies[i].material, want[i].first) << "ply " << i + 1;
        EXPECT_EQ(layup.plies[i].angle, want[i].second) << "ply " << i + 1;
    }
}

// Ply 1 is the bottom ply, z up: with a 0.125 mm ply (0.000125, not exact in
// binary) the faces are still -h/2 and +h/2 to a rounding, ply 1 lowest.
TEST(Conventions, PlyOneLiesAtTheBottomFace)
{
    Layup layup = symmetricLayup({kT300, {181.0e9f, 10.3e9f, 0.28f, 7.17e9f, 0.0f, 0.0f, 0.0005f}},
                                 std::vector<Ply>{{2, 0.0f}, {1, 90.0f}});
    const Laminate l = analyseLaminate(layup);
    ASSERT_EQ(l.z.size(), 5u);
    EXPECT_FLOAT_EQ(l.z.front(), -l.totalThickness / 2);
    EXPECT_FLOAT_EQ(l.z.back(), l.totalThickness / 2);
    // Material 2 (the thick one) was typed first: it is ply 1, at the bottom.
    EXPECT_FLOAT_EQ(l.z[1] - l.z[0], 0.0005f);
    EXPECT_FLOAT_EQ(l.z[2] - l.z[1], 0.000125f);
}

// The sign of an angle as the headers state it: for a +45 ply with
// Q11 > Q22, QBAR16 = (Q11 - Q12 - 2 Q66) m^3 n + (Q12 - Q22 + 2 Q66) m n^3
// = (Q11 - Q22) / 4 > 0; -45 gives the opposite sign, and so do D16, D26.
TEST(Conventions, PositiveAngleGivesPositiveShearCoupling)
{
    const Laminate plus = analyseLaminate(halfStack({45.0f}));
    const Laminate minus = analyseLaminate(halfStack({-45.0f}));
    EXPECT_GT(plus.QBAR[0][0][2], 0.0f);
    EXPECT_LT(minus.QBAR[0][0][2], 0.0f);
    EXPECT_GT(plus.ABD[3][5], 0.0f);
    EXPECT_LT(minus.ABD[3][5], 0.0f);
}

// --- Checks ----------------------------------------------------------------

struct LayupCheck {
    const char* label;
    std::function<void(Layup&)> spoil;
    const char* named;  // what the message must name
};

class LayupChecks : public ::testing::TestWithParam<LayupCheck> {};

TEST_P(LayupChecks, RefusedWithTheInputNamed)
{
    Layup layup = halfStack({0.0f, 90.0f});
    GetParam().spoil(layup);
    try {
        analyseLaminate(layup);
        ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().named), std::string::npos) << e.what();
        // An unchecked caller (the console program) is told the same of a
        // material, and nothing of the stack's own faults.
        const std::vector<std::string> faults = materialFaults(layup);
        if (std::string(GetParam().named).rfind("material 1:", 0) == 0) {
            EXPECT_EQ(faults, std::vector<std::string>{e.what()});
        } else if (!layup.materials.empty() && layup.materials.size() <= 5) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        }
    }
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Layup, LayupChecks,
    ::testing::Values(
        LayupCheck{"NoMaterial", [](Layup& l) { l.materials.clear(); }, "the number of materials"},
        LayupCheck{"SixMaterials", [](Layup& l) { l.materials.assign(6, kT300); },
                   "the number of materials must be at most 5"},
        LayupCheck{"NoPly", [](Layup& l) { l.plies.clear(); }, "the number of plies"},
        LayupCheck{"SixtyOnePlies", [](Layup& l) { l.plies.assign(61, Ply{1, 0.0f}); },
                   "the number of plies must be at most 60"},
        LayupCheck{"MaterialNumberZero", [](Layup& l) { l.plies[2].material = 0; },
                   "the material number of ply 3"},
        LayupCheck{"MaterialNumberAbove", [](Layup& l) { l.plies[0].material = 2; },
                   "the material number of ply 1"},
        LayupCheck{"ZeroE11", [](Layup& l) { l.materials[0].E11 = 0.0f; }, "material 1: E11"},
        LayupCheck{"NegativeE22", [](Layup& l) { l.materials[0].E22 = -1.0f; }, "material 1: E22"},
        LayupCheck{"NaNG12", [](Layup& l) { l.materials[0].G12 = kNaN; }, "material 1: G12"},
        LayupCheck{"ZeroThickness", [](Layup& l) { l.materials[0].thickness = 0.0f; },
                   "material 1: the ply thickness"},
        LayupCheck{"InfiniteThickness", [](Layup& l) { l.materials[0].thickness = kInf; },
                   "material 1: the ply thickness"},
        // sqrt(181 / 10.3) = 4.19: NU12 = 4.2 makes NU12 NU21 > 1.
        LayupCheck{"PoissonBeyondLimit", [](Layup& l) { l.materials[0].NU12 = 4.2f; },
                   "material 1: NU12 must be less than sqrt(E11 / E22)"},
        LayupCheck{"NegativePoissonBeyondLimit", [](Layup& l) { l.materials[0].NU12 = -4.2f; },
                   "material 1: NU12"},
        LayupCheck{"InfiniteExpansion", [](Layup& l) { l.materials[0].ALP22 = kInf; },
                   "material 1: ALP22"},
        LayupCheck{"NaNAngle", [](Layup& l) { l.plies[3].angle = kNaN; }, "the angle of ply 4"}),
    [](const ::testing::TestParamInfo<LayupCheck>& info) { return std::string(info.param.label); });

TEST(LayupChecks, SymmetricHalfWithinThirtyPlies)
{
    const std::vector<Ply> thirtyOne(31, Ply{1, 0.0f});
    EXPECT_THROW(symmetricLayup({kT300}, thirtyOne), InputError);
    EXPECT_THROW(symmetricLayup({kT300}, std::vector<Ply>{}), InputError);
    EXPECT_EQ(symmetricLayup({kT300}, std::vector<Ply>(30, Ply{1, 0.0f})).plies.size(), 60u);
}

// Unchecked, the library computes what the dialogue accepts: a zero E22
// passes through the arithmetic (as an infinite or not-a-number stiffness)
// instead of being refused. What the engine cannot hold is refused anyway.
TEST(LayupChecks, SkippedChecksComputeWhatTheDialogueAccepts)
{
    Layup layup = halfStack({0.0f, 90.0f});
    layup.materials[0].E22 = 0.0f;
    EXPECT_THROW(analyseLaminate(layup), InputError);
    const Laminate l = analyseLaminate(layup, Checks::Skipped);
    EXPECT_EQ(l.Q[0][1][1], 0.0f);  // E22 / delta with delta = 1
    layup.plies[0].material = 3;
    EXPECT_THROW(analyseLaminate(layup, Checks::Skipped), InputError);
}

TEST(LayupChecks, OneExceptionTypeForEveryCaller)
{
    Layup layup = halfStack({0.0f});
    layup.materials[0].E11 = -5.0f;
    EXPECT_THROW(analyseLaminate(layup), std::invalid_argument);
}

struct PlateCheck {
    const char* label;
    Plate plate;
    std::function<void(Loading&)> spoil;
    const char* named;
};

class PlateChecks : public ::testing::TestWithParam<PlateCheck> {};

TEST_P(PlateChecks, RefusedWithTheInputNamed)
{
    const Laminate laminate = analyseLaminate(halfStack({0.0f, 90.0f}));
    Loading loading;
    loading.kind = Case::UniformPressure;
    loading.seriesSize = 10;
    loading.transverse = 200.0f;
    GetParam().spoil(loading);
    try {
        solve(laminate, GetParam().plate, loading);
        ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().named), std::string::npos) << e.what();
    }
}

const auto kUnchanged = [](Loading&) {};

INSTANTIATE_TEST_SUITE_P(
    Plate, PlateChecks,
    ::testing::Values(
        PlateCheck{"ZeroLength", {0.0f, 0.2f}, kUnchanged, "the plate length a"},
        PlateCheck{"NegativeWidth", {0.3f, -0.2f}, kUnchanged, "the plate width b"},
        PlateCheck{"NaNWidth", {0.3f, kNaN}, kUnchanged, "the plate width b"},
        PlateCheck{"SeriesSizeZero", {0.3f, 0.2f}, [](Loading& l) { l.seriesSize = 0; },
                   "the series size"},
        PlateCheck{"SeriesSizeFiftyOne", {0.3f, 0.2f}, [](Loading& l) { l.seriesSize = 51; },
                   "the series size"},
        PlateCheck{"CaseNine", {0.3f, 0.2f}, [](Loading& l) { l.kind = static_cast<Case>(9); },
                   "the loading case"},
        PlateCheck{"BucklingOptionFour", {0.3f, 0.2f},
                   [](Loading& l) {
                       l.kind = Case::Buckling;
                       l.growth = static_cast<Growth>(4);
                   },
                   "the buckling option"},
        PlateCheck{"InfiniteNxx", {0.3f, 0.2f}, [](Loading& l) { l.Nxx = kInf; }, "Nxx"},
        PlateCheck{"NaNLoad", {0.3f, 0.2f}, [](Loading& l) { l.transverse = kNaN; },
                   "the transverse load q"},
        PlateCheck{"NaNServiceTemperature", {0.3f, 0.2f},
                   [](Loading& l) {
                       l.kind = Case::SinusoidalS1;
                       l.temperatures.service = kNaN;
                   },
                   "the service temperature"}),
    [](const ::testing::TestParamInfo<PlateCheck>& info) { return std::string(info.param.label); });

// A value the case does not read is not checked: buckling under growing Nxx
// reads the held Nyy only.
TEST(PlateChecksScope, MembersTheCaseDoesNotReadAreNotChecked)
{
    const Laminate laminate = analyseLaminate(halfStack({0.0f, 90.0f}));
    Loading loading;
    loading.kind = Case::Buckling;
    loading.growth = Growth::Nxx;
    loading.Nxx = kNaN;
    loading.transverse = kNaN;
    EXPECT_NO_THROW(solve(laminate, {0.3f, 0.2f}, loading));
}

// The typed buckling call takes each growth's own load by name; with its
// checks made, a load the growth does not read is refused rather than
// ignored, and unchecked it is ignored.
TEST(PlateChecksScope, BucklingRefusesALoadItsGrowthDoesNotRead)
{
    const Laminate laminate = analyseLaminate(halfStack({0.0f, 90.0f}));
    const Plate plate{0.3f, 0.2f};
    struct Unread {
        BucklingLoads loads;
        const char* named;
    };
    const Unread cases[] = {
        {{.growth = Growth::Nxx, .heldNxx = -5.0f}, "the held Nxx"},
        {{.growth = Growth::Nxx, .ratioK = 0.5f}, "the ratio k"},
        {{.growth = Growth::Nyy, .heldNyy = -5.0f}, "the held Nyy"},
        {{.growth = Growth::Nyy, .ratioK = 0.5f}, "the ratio k"},
        {{.growth = Growth::BothInRatio, .heldNyy = -5.0f}, "the held Nyy"},
        {{.growth = Growth::BothInRatio, .heldNxx = -5.0f}, "the held Nxx"},
    };
    for (const Unread& c : cases) {
        try {
            buckling(laminate, plate, c.loads);
            ADD_FAILURE() << c.named << " accepted";
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
        BucklingLoads read = c.loads;
        read.heldNxx = read.growth == Growth::Nyy ? read.heldNxx : 0.0f;
        read.heldNyy = read.growth == Growth::Nxx ? read.heldNyy : 0.0f;
        read.ratioK = read.growth == Growth::BothInRatio ? read.ratioK : 0.0f;
        EXPECT_EQ(buckling(laminate, plate, c.loads, Checks::Skipped).critical1.Nxx,
                  buckling(laminate, plate, read).critical1.Nxx)
            << c.named << " is ignored unchecked";
    }
}

// --- Engineering constants -------------------------------------------------

// Expected figures computed here in double from the ply properties alone, by
// classical lamination theory, without [abd]: for a laminate with
// A16 = A26 = 0 (B = 0, D16 = D26 = 0), Ex = (A11 A22 - A12^2) / (h A22),
// Ey = (A11 A22 - A12^2) / (h A11), Gxy = A66 / h, nuxy = A12 / A22,
// nuyx = A12 / A11, and the same with D and 12 / h^3 for the flexural ones.
struct CrossPlyFigures {
    double Ex, Ey, Gxy, nuxy, nuyx, fEx, fEy, fGxy, fnuxy, fnuyx;
};

CrossPlyFigures crossPlyFigures(double E11, double E22, double nu12, double G12, double t)
{
    const double nu21 = nu12 * E22 / E11;
    const double Q11 = E11 / (1 - nu12 * nu21);
    const double Q22 = E22 / (1 - nu12 * nu21);
    const double Q12 = nu12 * E22 / (1 - nu12 * nu21);
    // [0/90]s: plies at 0 in -2t..-t and t..2t, at 90 in -t..t.
    const double h = 4 * t;
    const double A11 = 2 * t * (Q11 + Q22);
    const double A22 = A11;
    const double A12 = 4 * t * Q12;
    const double A66 = 4 * t * G12;
    const double outer = 2.0 / 3.0 * (8 - 1) * t * t * t;  // (2t)^3 - t^3, both faces
    const double inner = 2.0 / 3.0 * t * t * t;
    const double D11 = outer * Q11 + inner * Q22;
    const double D22 = outer * Q22 + inner * Q11;
    const double D12 = (outer + inner) * Q12;
    const double D66 = (outer + inner) * G12;
    const double h3 = h * h * h;
    return {(A11 * A22 - A12 * A12) / (h * A22), (A11 * A22 - A12 * A12) / (h * A11), A66 / h,
            A12 / A22, A12 / A11, 12 * (D11 * D22 - D12 * D12) / (h3 * D22),
            12 * (D11 * D22 - D12 * D12) / (h3 * D11), 12 * D66 / h3, D12 / D22, D12 / D11};
}

// Single-precision [ABD], inverted in single precision: within 1e-5 relative
// of the double figures (single precision carries about 6e-8 per rounding;
// the inversion's eliminations add a few hundred of them at most).
void expectNear(double want, float got, const char* what)
{
    EXPECT_NEAR(got, want, std::fabs(want) * 1e-5) << what;
}

TEST(EngineeringConstants, CrossPlyAgainstTheLaminateSums)
{
    const CrossPlyFigures want = crossPlyFigures(181.0e9, 10.3e9, 0.28, 7.17e9, 0.000125);
    const EngineeringConstants c = engineeringConstants(analyseLaminate(halfStack({0.0f, 90.0f})));
    expectNear(want.Ex, c.Ex, "Ex");
    expectNear(want.Ey, c.Ey, "Ey");
    expectNear(want.Gxy, c.Gxy, "Gxy");
    expectNear(want.nuxy, c.nuxy, "nuxy");
    expectNear(want.nuyx, c.nuyx, "nuyx");
    expectNear(want.fEx, c.flexuralEx, "flexural Ex");
    expectNear(want.fEy, c.flexuralEy, "flexural Ey");
    expectNear(want.fGxy, c.flexuralGxy, "flexural Gxy");
    expectNear(want.fnuxy, c.flexuralNuxy, "flexural nuxy");
    expectNear(want.fnuyx, c.flexuralNuyx, "flexural nuyx");
}

// A laminate of one orientation is the ply itself: its constants are the
// ply's (at 90 degrees with the axes exchanged, nuxy = NU21 = NU12 E22 / E11).
TEST(EngineeringConstants, UnidirectionalLaminateIsThePly)
{
    struct Row {
        float angle;
        double Ex, Ey, nuxy;
    };
    const double nu21 = 0.28 * 10.3 / 181.0;
    for (const Row& row : {Row{0.0f, 181.0e9, 10.3e9, 0.28}, Row{90.0f, 10.3e9, 181.0e9, nu21}}) {
        SCOPED_TRACE(row.angle);
        const EngineeringConstants c =
            engineeringConstants(analyseLaminate(halfStack({row.angle, row.angle})));
        expectNear(row.Ex, c.Ex, "Ex");
        expectNear(row.Ey, c.Ey, "Ey");
        expectNear(7.17e9, c.Gxy, "Gxy");
        expectNear(row.nuxy, c.nuxy, "nuxy");
        expectNear(row.Ex, c.flexuralEx, "flexural Ex");
        expectNear(row.Ey, c.flexuralEy, "flexural Ey");
    }
}

// --- Special orthotropy ----------------------------------------------------

TEST(SpecialOrthotropy, MeasureAndAngleRule)
{
    struct Row {
        const char* label;
        std::vector<float> half;
        bool coupled;  // D16 and D26 not zero
        bool warning;  // the dialogue's angle rule
    };
    const Row rows[] = {
        {"cross-ply", {0.0f, 90.0f, 0.0f}, false, false},
        // Within one degree of 0 or 90 passes the dialogue's rule; the
        // coupling is there all the same, small.
        {"near the axes", {0.9f, 89.1f}, true, false},
        {"one degree off", {1.0f}, true, true},
        {"angle ply", {45.0f, -45.0f}, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const SpecialOrthotropy o = specialOrthotropy(analyseLaminate(halfStack(row.half)));
        EXPECT_EQ(o.d16OverD11 != 0.0f, row.coupled);
        EXPECT_EQ(o.d26OverD22 != 0.0f, row.coupled);
        EXPECT_EQ(o.angleWarning, row.warning);
    }
}

// Every plate result carries the measure.
TEST(SpecialOrthotropy, TravelsWithEveryPlateResult)
{
    const Laminate l = analyseLaminate(halfStack({45.0f, -45.0f, 0.0f}));
    const SpecialOrthotropy want = specialOrthotropy(l);
    ASSERT_TRUE(want.angleWarning);
    const Plate plate{0.3f, 0.2f};
    const std::vector<SpecialOrthotropy> got = {
        sinusoidalS1(l, plate, 200.0f, {120.0f, 20.0f, 40.0f}).orthotropy,
        sinusoidalS4(l, plate, 200.0f, -100.0f, 0.0f).orthotropy,
        sinusoidalS2S1(l, plate, 200.0f, -100.0f, {120.0f, 20.0f, 40.0f}).orthotropy,
        navierSeries(l, plate, Case::PointLoad, 10.0f, 0.0f, 0.0f, 3).orthotropy,
        buckling(l, plate, {Growth::Nxx}).orthotropy,
        thermalBuckling(l, plate, 20.0f).orthotropy,
    };
    for (const SpecialOrthotropy& o : got) {
        EXPECT_EQ(o.d16OverD11, want.d16OverD11);
        EXPECT_EQ(o.d26OverD22, want.d26OverD22);
        EXPECT_TRUE(o.angleWarning);
    }
}

// --- Description -----------------------------------------------------------

// The README's worked example: [0/0/90/90/0/0]s, 0.3 x 0.2 m, q0 = 200 Pa,
// Nxx = -2000 N/m; the program's report prints the centre deflection as
// 0.138320E-03.
Description workedExample(float Nxx)
{
    const Laminate l = analyseLaminate(halfStack({0.0f, 0.0f, 90.0f, 90.0f, 0.0f, 0.0f}));
    Loading loading;
    loading.kind = Case::SinusoidalS4;
    loading.transverse = 200.0f;
    loading.Nxx = Nxx;
    const Plate plate{0.3f, 0.2f};
    return describe(l, plate, loading, solve(l, plate, loading));
}

const Warning* findWarning(const Description& d, const std::string& key)
{
    for (const Warning& w : d.warnings) {
        if (w.key == key) {
            return &w;
        }
    }
    return nullptr;
}

TEST(Description, WorkedExampleAsTheReportPrintsIt)
{
    const Description d = workedExample(-2000.0f);
    ASSERT_EQ(d.results.size(), 1u);
    EXPECT_EQ(d.results[0].key, "maxDeflection");
    EXPECT_EQ(d.results[0].value.text, "0.138320E-03");
    EXPECT_EQ(d.loadingCase.supports, "S4");
    EXPECT_EQ(d.loadingCase.drawing, "deflected-shape");
    EXPECT_EQ(d.plate.aspect.text, "0.150000E+01");  // a / b = 1.5
    EXPECT_EQ(d.laminate.totalThickness.text, "0.001500");  // F9.6, as the report
    EXPECT_EQ(d.laminate.plyCount, 12);
    EXPECT_EQ(findWarning(d, "past-buckling"), nullptr);
    EXPECT_EQ(findWarning(d, "special-orthotropy"), nullptr);
}

// The README's hand check puts this plate's (1, 1) buckling load at about
// -15186 N/m: -20000 is past it, and the deflection turns negative.
TEST(Description, CompressionPastTheModeIsSaid)
{
    const Description d = workedExample(-20000.0f);
    ASSERT_NE(findWarning(d, "past-buckling"), nullptr);
    EXPECT_LT(d.results[0].value.value, 0.0f);
    EXPECT_EQ(findWarning(workedExample(-15000.0f), "past-buckling"), nullptr);
}

// Expansion coefficients of zero give no thermal load at all: no mode
// buckles, the search keeps its starting value 1.0E30.
TEST(Description, ThermalCaseWithoutBucklingIsSaid)
{
    Material inert = kT300;
    inert.ALP11 = 0.0f;
    inert.ALP22 = 0.0f;
    const Laminate l = analyseLaminate(symmetricLayup({inert}, std::vector<Ply>{{1, 0.0f}}));
    Loading loading;
    loading.kind = Case::ThermalBuckling;
    loading.temperatures.assembly = 20.0f;
    const Plate plate{0.3f, 0.2f};
    const Solution s = solve(l, plate, loading);
    const Description d = describe(l, plate, loading, s);
    ASSERT_NE(findWarning(d, "no-buckling"), nullptr);
    EXPECT_EQ(d.results.at(0).value.text, "0.100000E+31");
    EXPECT_EQ(s.thermal.m, 0);
}

TEST(Description, NavierTableRows)
{
    const Laminate l = analyseLaminate(halfStack({0.0f, 90.0f}));
    Loading loading;
    loading.kind = Case::PatchLoad;
    loading.transverse = 100.0f;
    loading.seriesSize = 4;
    const Plate plate{0.3f, 0.2f};
    const Description d = describe(l, plate, loading, solve(l, plate, loading));
    ASSERT_EQ(d.series.size(), 4u);
    EXPECT_EQ(d.series[3].size, 4);
    EXPECT_EQ(d.series[3].terms, 16);
    EXPECT_EQ(d.series[3].largestHalfWave, 7);
    EXPECT_EQ(d.loadingCase.drawing, "convergence");
    EXPECT_EQ(d.results.at(0).value.text, d.series[3].deflection.text);
}

TEST(Description, JsonCarriesTheKeysAndSpecialValues)
{
    Description d = workedExample(-2000.0f);
    d.results[0].value.value = std::numeric_limits<float>::infinity();
    d.results[0].label = "a \"quoted\" label";
    const std::string json = toJson(d);
    for (const char* key : {"\"laminate\":{", "\"plyCount\":12", "\"specialOrthotropy\":{",
                            "\"plate\":{", "\"aspect\":{", "\"case\":{", "\"drawing\":\"deflected-shape\"",
                            "\"results\":[", "\"series\":[]", "\"modes\":[]", "\"warnings\":[]",
                            "\"value\":\"Infinity\"", "a \\\"quoted\\\" label",
                            "\"text\":\"0.138320E-03\""}) {
        EXPECT_NE(json.find(key), std::string::npos) << key << " not in " << json;
    }
}

}  // namespace
}  // namespace keldrim

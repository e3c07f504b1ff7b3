// What keeps a plate result from holding: the caveats each solution carries,
// the warnings describe() words them as, and the refusal of an unsymmetric
// stack. Every expected value comes from an independent relation stated
// beside it (the same quantity found another way), not from the code's own
// arithmetic.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "keldrim/describe.h"
#include "keldrim/laminate.h"
#include "keldrim/plate.h"
#include "keldrim/ritz.h"

namespace keldrim {
namespace {

// T300/5208 carbon/epoxy as the README's worked example types it.
const Material kT300{181.0e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.000125f};

// The README's plate: [0/90/0/90]s, 0.5 x 0.25 m; Nxx alone buckles it in
// mode [2, 1] at -2982.35 N/m (whole-run case kind5-option1).
Laminate readmeLaminate()
{
    return analyseLaminate(
        symmetricLayup({kT300}, std::vector<Ply>{{1, 0.0f}, {1, 90.0f}, {1, 0.0f}, {1, 90.0f}}));
}
const Plate kReadmePlate{0.5f, 0.25f};

bool hasWarning(const std::vector<Warning>& w, const std::string& key)
{
    return std::any_of(w.begin(), w.end(), [&](const Warning& x) { return x.key == key; });
}

// --- A held load beyond its own buckling load --------------------------------

// The held load's own critical value is the buckling load of that load grown
// alone (the other growth option with nothing held); at it the plate has
// buckled, just short of it it has not.
// The loads of a growth that holds the other load at `held`.
BucklingLoads holding(Growth growth, float held)
{
    return growth == Growth::Nxx ? BucklingLoads{.growth = growth, .heldNyy = held}
                                 : BucklingLoads{.growth = growth, .heldNxx = held};
}

TEST(HeldLoad, BeyondItsOwnBucklingLoadIsSaid)
{
    const Laminate l = readmeLaminate();
    for (const Growth growth : {Growth::Nxx, Growth::Nyy}) {
        const Growth other = growth == Growth::Nxx ? Growth::Nyy : Growth::Nxx;
        const CriticalLoad alone = buckling(l, kReadmePlate, {other}).critical1;
        const float own = other == Growth::Nyy ? alone.Nyy : alone.Nxx;
        ASSERT_LT(own, 0.0f);

        const Buckling beyond = buckling(l, kReadmePlate, holding(growth, own * 1.01f));
        EXPECT_TRUE(beyond.caveats.heldLoadBuckles);
        EXPECT_EQ(beyond.caveats.heldAlone.m, alone.m);
        EXPECT_EQ(beyond.caveats.heldAlone.n, alone.n);
        EXPECT_EQ(other == Growth::Nyy ? beyond.caveats.heldAlone.Nyy : beyond.caveats.heldAlone.Nxx,
                  own);
        EXPECT_TRUE(buckling(l, kReadmePlate, holding(growth, own)).caveats.heldLoadBuckles)
            << "at the held load's own critical value the plate buckles";

        EXPECT_FALSE(buckling(l, kReadmePlate, holding(growth, own * 0.99f)).caveats.heldLoadBuckles);
        EXPECT_FALSE(buckling(l, kReadmePlate, holding(growth, -own)).caveats.heldLoadBuckles)
            << "a tensile held load never buckles the plate";
    }
    // Loads growing in ratio hold nothing.
    EXPECT_FALSE(buckling(l, kReadmePlate, {.growth = Growth::BothInRatio, .ratioK = 1.0f}).caveats.heldLoadBuckles);
}

// --- A mode at the edge of the search ------------------------------------------

// A long strip, a = 100 b: its buckling under Nxx has about
// (a / b) (D22 / D11)^(1/4) half-waves along x, far beyond 50. The long-plate
// limit of the closed form (Whitney, Structural Analysis of Laminated
// Anisotropic Plates, for a specially orthotropic plate with a/b -> infinity)
// is Nxx = -(2 pi^2 / b^2) (sqrt(D11 D22) + D12 + 2 D66).
TEST(ModeRange, EdgeOfTheSearchIsSaidAndTheExtendedSearchFindsTheMinimum)
{
    const Laminate l = readmeLaminate();
    const Plate strip{20.0f, 0.2f};
    const Buckling shortSearch = buckling(l, strip, {Growth::Nxx});
    EXPECT_EQ(shortSearch.critical1.m, 50);
    EXPECT_TRUE(shortSearch.caveats.modeAtSearchEdge);
    EXPECT_EQ(shortSearch.caveats.modesM, kModeRange);

    const Buckling extended = buckling(l, strip, {Growth::Nxx}, Checks::Made, {50, true});
    EXPECT_FALSE(extended.caveats.modeAtSearchEdge);
    EXPECT_GT(extended.critical1.m, 50);
    EXPECT_LT(extended.critical1.m, extended.caveats.modesM);
    EXPECT_EQ(extended.critical1.n, 1);

    const double D11 = l.ABD[3][3];
    const double D12 = l.ABD[3][4];
    const double D22 = l.ABD[4][4];
    const double D66 = l.ABD[5][5];
    const double b = 0.2;
    const double pi = 3.14159265358979;
    const double longPlate = -(2.0 * pi * pi / (b * b)) * (std::sqrt(D11 * D22) + D12 + 2.0 * D66);
    EXPECT_NEAR(extended.critical1.Nxx / longPlate, 1.0, 1e-3);
    EXPECT_GT(shortSearch.critical1.Nxx / longPlate, 1.05) << "the 50-mode answer is unsafe";
    const double halfWaves = (20.0 / 0.2) * std::pow(D22 / D11, 0.25);
    EXPECT_NEAR(extended.critical1.m, halfWaves, 1.0);

    // Thermal buckling extends the same way.
    const ThermalBuckling thermal =
        thermalBuckling(l, strip, 0.0f, Checks::Made, {50, true});
    EXPECT_FALSE(thermal.caveats.modeAtSearchEdge);
    EXPECT_THROW(buckling(l, strip, {Growth::Nxx}, Checks::Made, {0, false}), InputError);
}

// The default range is the program's: the same bits as the engine gives
// (here: the README's figure, whole-run case kind5-option1).
TEST(ModeRange, DefaultIsTheProgramsFiftyByFifty)
{
    const Buckling b = buckling(readmeLaminate(), kReadmePlate, {Growth::Nxx});
    EXPECT_EQ(b.critical1.Nxx, -2982.34716796875f);
    EXPECT_FALSE(b.caveats.modeAtSearchEdge);
}

// --- In-plane loads past buckling ---------------------------------------------

// The README's plate buckles first in mode [2, 1], not (1, 1): Nxx beyond its
// buckling load leaves mode (1, 1) stiff (the closed form's deflection keeps
// the load's sign) yet the plate has buckled. The mode and load found are the
// buckling search's.
TEST(PastBuckling, AnyModeCounts)
{
    const Laminate l = readmeLaminate();
    const Buckling b = buckling(l, kReadmePlate, {Growth::Nxx});
    ASSERT_EQ(b.critical1.m, 2);
    const float beyond = b.critical1.Nxx * 1.05f;

    const Deflection d = sinusoidalS4(l, kReadmePlate, 100.0f, beyond, 0.0f);
    EXPECT_GT(d.centreDeflection, 0.0f) << "mode (1, 1) alone shows nothing";
    EXPECT_TRUE(d.caveats.pastBuckling);
    EXPECT_EQ(d.caveats.pastBucklingMode.m, 2);
    EXPECT_EQ(d.caveats.pastBucklingMode.n, 1);
    EXPECT_NEAR(d.caveats.pastBucklingMode.Nxx / b.critical1.Nxx, 1.0, 1e-5);

    for (const Case kind : {Case::UniformPressure, Case::PatchLoad, Case::PointLoad}) {
        const Convergence c = navierSeries(l, kReadmePlate, kind, 100.0f, beyond, 0.0f, 10);
        EXPECT_TRUE(c.caveats.pastBuckling) << int(kind);
        EXPECT_FALSE(navierSeries(l, kReadmePlate, kind, 100.0f, b.critical1.Nxx * 0.95f, 0.0f, 10)
                         .caveats.pastBuckling)
            << int(kind);
    }
    EXPECT_FALSE(sinusoidalS4(l, kReadmePlate, 100.0f, -beyond, 0.0f).caveats.pastBuckling)
        << "tension never buckles";
}

// S1 supports: heating the held plate compresses it. The temperature change
// at which it buckles is the thermal buckling search's; the sinusoidal S1
// case beyond it is past buckling.
TEST(PastBuckling, ThermalLoadsOfHeldEdges)
{
    const Laminate l = readmeLaminate();
    const ThermalBuckling t = thermalBuckling(l, kReadmePlate, 20.0f);
    const float rise = t.criticalTemperature - 20.0f;
    ASSERT_GT(rise, 0.0f);
    const auto at = [&](float service) {
        return sinusoidalS1(l, kReadmePlate, 100.0f, {20.0f, 20.0f, service}).caveats;
    };
    EXPECT_TRUE(at(20.0f + rise * 1.05f).pastBuckling);
    EXPECT_EQ(at(20.0f + rise * 1.05f).pastBucklingMode.m, t.m);
    EXPECT_FALSE(at(20.0f + rise * 0.95f).pastBuckling);
}

// --- Unsymmetric stacks ------------------------------------------------------

TEST(Unsymmetric, PlateSolutionsRefuseNamingTheFirstPly)
{
    Layup layup = symmetricLayup({kT300}, std::vector<Ply>{{1, 0.0f}, {1, 90.0f}, {1, 45.0f}});
    EXPECT_EQ(firstUnsymmetricPly(layup), 0);
    layup.plies[4].angle = 0.0f;  // ply 5 mirrors ply 2
    EXPECT_EQ(firstUnsymmetricPly(layup), 2);
    const Laminate l = analyseLaminate(layup);  // any stack can be analysed
    EXPECT_NE(l.ABD[0][3], 0.0f) << "[B] is not zero";
    try {
        buckling(l, kReadmePlate, {Growth::Nxx});
        ADD_FAILURE() << "accepted";
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("ply 2 "), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("ply 5 "), std::string::npos) << e.what();
    }
    EXPECT_NO_THROW(buckling(l, kReadmePlate, {Growth::Nxx}, Checks::Skipped));

    // [0/90]: -21.2 N/m computed as if B were zero is what the check prevents.
    const Laminate crossPly = analyseLaminate({{kT300}, {{1, 0.0f}, {1, 90.0f}}});
    EXPECT_THROW(buckling(crossPly, kReadmePlate, {Growth::Nxx}), InputError);
    const Solution s = solve(crossPly, kReadmePlate, Loading{}, Checks::Skipped);
    EXPECT_TRUE(hasWarning(warnings(crossPly, kReadmePlate, Loading{}, s), "unsymmetric"));
}

// Equal materials under two numbers are the same material.
TEST(Unsymmetric, EqualMaterialsMirrorEachOther)
{
    const Layup layup{{kT300, kT300}, {{1, 0.0f}, {2, 90.0f}, {1, 90.0f}, {2, 0.0f}}};
    EXPECT_EQ(firstUnsymmetricPly(layup), 0);
    Material other = kT300;
    other.thickness = 0.00025f;
    EXPECT_EQ(firstUnsymmetricPly({{kT300, other}, {{1, 0.0f}, {2, 90.0f}, {1, 90.0f}, {2, 0.0f}}}),
              1);
}

// --- describe() --------------------------------------------------------------

// Each caveat is one warning, with its numbers as the report writes them; a
// sound result has none.
TEST(Warnings, EachCaveatIsWordedWithItsNumbers)
{
    const Laminate l = readmeLaminate();
    Loading held;
    held.kind = Case::Buckling;
    held.growth = Growth::Nxx;
    held.Nyy = -100000.0f;
    const Solution s = solve(l, kReadmePlate, held);
    const std::vector<Warning> w = warnings(l, kReadmePlate, held, s);
    ASSERT_TRUE(hasWarning(w, "held-load-buckles"));
    const std::string text = w.front().text;
    EXPECT_NE(text.find("-.100000E+06"), std::string::npos) << text;
    EXPECT_NE(text.find(resultText(s.caveats.heldAlone.Nyy)), std::string::npos) << text;
    EXPECT_EQ(describe(l, kReadmePlate, held, s).warnings.size(), w.size());

    Loading sound;
    sound.kind = Case::SinusoidalS4;
    sound.transverse = 100.0f;
    EXPECT_TRUE(warnings(l, kReadmePlate, sound, solve(l, kReadmePlate, sound)).empty());
}

// The general solution's line: only where the angle rule warns, with the
// value compareWithRitz gives and its difference from the printed value.
TEST(Warnings, GeneralSolutionBesideAnglePlies)
{
    Loading buckles;
    buckles.kind = Case::Buckling;
    const Laminate anglePly = analyseLaminate(
        symmetricLayup({kT300}, std::vector<Ply>{{1, 45.0f}, {1, -45.0f}}));
    const auto w = generalSolutionWarning(anglePly, kReadmePlate, buckles);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->key, "general-solution");
    const RitzComparison r = compareWithRitz(anglePly, kReadmePlate, buckles);
    ASSERT_TRUE(r.first.value.has_value());
    EXPECT_NE(w->text.find(resultText(float(*r.first.value))), std::string::npos) << w->text;
    EXPECT_NE(w->text.find(resultText(specialOrthotropy(anglePly).d16OverD11)), std::string::npos);

    EXPECT_FALSE(generalSolutionWarning(readmeLaminate(), kReadmePlate, buckles).has_value());
    const Laminate unsymmetric = analyseLaminate({{kT300}, {{1, 45.0f}, {1, 0.0f}}});
    EXPECT_FALSE(generalSolutionWarning(unsymmetric, kReadmePlate, buckles).has_value());
}

}  // namespace
}  // namespace keldrim

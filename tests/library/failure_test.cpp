// Ply strains and stresses, the failure criteria, first-ply failure, the
// moments of the plate solutions and the material library.
//
// Expected values are worked from the definitions of keldrim/failure.h with
// the formulas written out below (hand-worked lamination theory), or taken
// from the published figure named beside them. The library forms [abd], [Q]
// and the thermal resultants in single precision, so a value built from the
// material constants agrees to about 1e-6 relative, no closer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "keldrim/batch.h"
#include "keldrim/failure.h"
#include "keldrim/laminate.h"
#include "keldrim/plate.h"
#include "failure/ply_fields.h"

namespace keldrim {
namespace {

constexpr double kFloatLaminate = 2e-6;  // relative agreement with single-precision [abd]

// The fibre direction's own series against the library's sine and cosine of
// the same reduced angle (its oracle): within 2 units in the last place of
// the larger of the two, and exact at the quarter turns. Angles every
// 0.01 degree over two turns, both signs, and far ones.
TEST(FibreDirection, AgreesWithTheLibrarysSineAndCosine)
{
    const auto oracle = [](float degrees) {
        const double d = double(degrees);
        const double q = std::nearbyint(d / 90.0);
        const double x = (d - 90.0 * q) * (3.14159265358979323846 / 180.0);
        const double s = std::sin(x);
        const double c = std::cos(x);
        switch (static_cast<long long>(q) & 3) {
        case 0: return failure_detail::Direction{c, s};
        case 1: return failure_detail::Direction{-s, c};
        case 2: return failure_detail::Direction{-c, -s};
        default: return failure_detail::Direction{s, -c};
        }
    };
    const auto close = [](double x, double y) {
        return std::fabs(x - y) <= 2.0 * std::numeric_limits<double>::epsilon() *
                                       std::max({std::fabs(x), std::fabs(y), 1e-300});
    };
    std::vector<float> angles;
    for (int i = -72000; i <= 72000; ++i) {
        angles.push_back(float(i) / 100.0f);
    }
    for (float far : {1.0e5f, -3.3e6f, 8.0e8f}) {
        angles.push_back(far);
    }
    for (float angle : angles) {
        const failure_detail::Direction got = failure_detail::direction(angle);
        const failure_detail::Direction want = oracle(angle);
        ASSERT_TRUE(close(got.m, want.m) && close(got.n, want.n))
            << angle << " degrees: " << got.m << ", " << got.n << " against " << want.m << ", "
            << want.n;
    }
    for (float quarter : {0.0f, 90.0f, 180.0f, 270.0f, -90.0f, 360.0f}) {
        const failure_detail::Direction d = failure_detail::direction(quarter);
        EXPECT_EQ(std::fabs(d.m) + std::fabs(d.n), 1.0) << quarter;
    }
}

const Material kT300 = materials::T300_5208();

// [Q] of a material from its constants, in double.
struct Q {
    double Q11, Q12, Q22, Q66;
};
Q stiffnessOf(const Material& m)
{
    const double E11 = m.E11, E22 = m.E22, nu12 = m.NU12;
    const double nu21 = nu12 * E22 / E11;
    const double d = 1.0 - nu12 * nu21;
    return {E11 / d, nu12 * E22 / d, E22 / d, double(m.G12)};
}

Laminate stack(std::vector<float> angles, const Material& material = kT300, bool symmetric = true)
{
    std::vector<Ply> plies;
    for (float a : angles) {
        plies.push_back({1, a});
    }
    if (symmetric) {
        return analyseLaminate(symmetricLayup({material}, plies));
    }
    return analyseLaminate(Layup{{material}, plies});
}

void expectNear(double actual, double expected, double relative, const std::string& what)
{
    EXPECT_NEAR(actual, expected, relative * std::fabs(expected)) << what;
}

// ---- Conventions: textbook checks -------------------------------------------

// One 0-degree ply (a single ply is its own mirror): the stress is N / h in
// ply and plate axes alike, and Hooke's law of the orthotropic ply gives the
// strains: eps1 = (s1 - nu12 s2) / E11, eps2 = s2 / E22 - nu12 s1 / E11,
// gam12 = t12 / G12.
TEST(PlyResponse, UnidirectionalPlyAlongAndAcrossItsFibres)
{
    const Laminate ply = stack({0.0f}, kT300, false);
    const double h = kT300.thickness;
    const double E11 = kT300.E11, E22 = kT300.E22, nu12 = kT300.NU12, G12 = kT300.G12;
    struct Case {
        const char* name;
        Vector3d N;
    };
    for (const Case& c : {Case{"along", {1.0e5, 0.0, 0.0}}, Case{"across", {0.0, 2.0e3, 0.0}},
                          Case{"shear", {0.0, 0.0, 3.0e3}}}) {
        const PlyResponse r = plyResponse(ply, {c.N, {}, 0.0});
        const Vector3d s{c.N[0] / h, c.N[1] / h, c.N[2] / h};
        const Vector3d e{(s[0] - nu12 * s[1]) / E11, s[1] / E22 - nu12 * s[0] / E11, s[2] / G12};
        for (std::size_t p = 0; p < 3; ++p) {
            for (std::size_t i = 0; i < 3; ++i) {
                const double scale = std::fabs(s[0]) + std::fabs(s[1]) + std::fabs(s[2]);
                EXPECT_NEAR(r.stressPly[0][p][i], s[i], kFloatLaminate * scale) << c.name;
                EXPECT_NEAR(r.stressPlate[0][p][i], s[i], kFloatLaminate * scale) << c.name;
                const double strainScale = std::fabs(e[0]) + std::fabs(e[1]) + std::fabs(e[2]);
                EXPECT_NEAR(r.strainPly[0][p][i], e[i], kFloatLaminate * strainScale) << c.name;
                EXPECT_NEAR(r.strainPlate[0][p][i], e[i], kFloatLaminate * strainScale) << c.name;
            }
        }
    }
}

// [0/90]s under Nxx: eps_x, eps_y from [A] of the cross-ply
// (A11 = A22 = (Q11 + Q22) 2t, A12 = 4 t Q12 for plies of thickness t),
// the 0 plies carry Q11 eps_x + Q12 eps_y along x and the 90 plies
// Q22 eps_x + Q12 eps_y: each the load its stiffness gives, summing to Nxx.
TEST(PlyResponse, CrossPlyNinetiesCarryTheirStiffnessShare)
{
    const Laminate lam = stack({0.0f, 90.0f});
    const Q q = stiffnessOf(kT300);
    const double t = kT300.thickness;
    const double Nxx = 1.0e5;
    const double A11 = (q.Q11 + q.Q22) * 2.0 * t, A12 = 4.0 * t * q.Q12;
    const double ex = Nxx * A11 / (A11 * A11 - A12 * A12);
    const double ey = -Nxx * A12 / (A11 * A11 - A12 * A12);
    const double sx0 = q.Q11 * ex + q.Q12 * ey;
    const double sx90 = q.Q22 * ex + q.Q12 * ey;
    const PlyResponse r = plyResponse(lam, {{Nxx, 0.0, 0.0}, {}, 0.0});
    expectNear(r.midplaneStrain[0], ex, kFloatLaminate, "eps0x");
    expectNear(r.midplaneStrain[1], ey, kFloatLaminate, "eps0y");
    for (std::size_t p = 0; p < 3; ++p) {
        expectNear(r.stressPlate[0][p][0], sx0, kFloatLaminate, "0 ply sigma x");
        expectNear(r.stressPlate[1][p][0], sx90, kFloatLaminate, "90 ply sigma x");
        // The 90 ply in its own axes: x is across its fibres.
        expectNear(r.stressPly[1][p][1], sx90, kFloatLaminate, "90 ply sigma 2");
        expectNear(r.stressPly[1][p][0], q.Q11 * ey + q.Q12 * ex, kFloatLaminate, "90 ply sigma 1");
    }
    expectNear(2.0 * t * (sx0 + sx90), Nxx, 1e-12, "the plies' shares sum to Nxx");
}

// One +45 ply under Nxx: sigma1 = sigma2 = s/2, tau12 = -s/2 (stress
// transformation), and the shear coupling gam_xy = S16bar s with
// S16bar = (S11 - S22) / 2 = (1/E11 - 1/E22) / 2 < 0 at 45 degrees
// (R. M. Jones, Mechanics of Composite Materials, the transformed compliances).
TEST(PlyResponse, AnglePlyShearCoupling)
{
    const Laminate ply = stack({45.0f}, kT300, false);
    const double s = 1.0e5 / double(kT300.thickness);
    const PlyResponse r = plyResponse(ply, {{1.0e5, 0.0, 0.0}, {}, 0.0});
    const double S16 = (1.0 / double(kT300.E11) - 1.0 / double(kT300.E22)) / 2.0;
    expectNear(r.strainPlate[0][1][2], S16 * s, kFloatLaminate, "gamma xy");
    EXPECT_LT(r.strainPlate[0][1][2], 0.0);
    expectNear(r.stressPly[0][1][0], s / 2, kFloatLaminate, "sigma1");
    expectNear(r.stressPly[0][1][1], s / 2, kFloatLaminate, "sigma2");
    expectNear(r.stressPly[0][1][2], -s / 2, kFloatLaminate, "tau12");
    // A -45 ply: the coupling and tau12 change sign.
    const PlyResponse minus = plyResponse(stack({-45.0f}, kT300, false), {{1.0e5, 0, 0}, {}, 0.0});
    expectNear(minus.strainPlate[0][1][2], -S16 * s, kFloatLaminate, "-45 gamma xy");
    expectNear(minus.stressPly[0][1][2], s / 2, kFloatLaminate, "-45 tau12");
}

// A free [0/90]s cooled by 100: eps_x = eps_y = NT / (A11 + A12) with
// NT = 2t (Q11 a1 + Q12 a2 + Q12 a1 + Q22 a2) dT; the residual stress
// sigma_x = Q11 (eps - a1 dT) + Q12 (eps - a2 dT) in the 0 plies and the
// opposite in the 90 plies (equal thicknesses), so the resultants vanish.
TEST(PlyResponse, FreeCrossPlyCooledHasOppositeResidualStresses)
{
    const Laminate lam = stack({0.0f, 90.0f});
    const Q q = stiffnessOf(kT300);
    const double t = kT300.thickness, a1 = kT300.ALP11, a2 = kT300.ALP22, dT = -100.0;
    const double A11 = (q.Q11 + q.Q22) * 2.0 * t, A12 = 4.0 * t * q.Q12;
    const double NT = 2.0 * t * (q.Q11 * a1 + q.Q12 * a2 + q.Q12 * a1 + q.Q22 * a2) * dT;
    const double eps = NT / (A11 + A12);
    const double sx0 = q.Q11 * (eps - a1 * dT) + q.Q12 * (eps - a2 * dT);
    const PlyResponse r = plyResponse(lam, {{}, {}, dT});
    expectNear(r.midplaneStrain[0], eps, kFloatLaminate, "eps0x");
    expectNear(r.midplaneStrain[1], eps, kFloatLaminate, "eps0y");
    EXPECT_NEAR(r.curvature[0], 0.0, 1e-6 * std::fabs(eps) / t);  // symmetric: no bending
    EXPECT_LT(r.stressPlate[0][1][0], 0.0);  // 0 plies compressed along their fibres
    EXPECT_GT(r.stressPlate[1][1][0], 0.0);  // 90 plies stretched across theirs
    expectNear(r.stressPlate[0][1][0], sx0, 1e-5, "0 ply residual sigma x");
    // The resultants: the stress integrated through the thickness (linear in
    // each ply, so thickness x the middle value), N and M both near zero.
    double N[3] = {}, M[3] = {};
    for (int k = 0; k < r.plies; ++k) {
        const double zb = lam.z[std::size_t(k)], zt = lam.z[std::size_t(k) + 1];
        for (std::size_t i = 0; i < 3; ++i) {
            const double sb = r.stressPlate[std::size_t(k)][0][i];
            const double st = r.stressPlate[std::size_t(k)][2][i];
            N[i] += (zt - zb) * (sb + st) / 2;
            M[i] += (st - sb) / (zt - zb) * (zt * zt * zt - zb * zb * zb) / 3 +
                    (sb * zt - st * zb) / (zt - zb) * (zt * zt - zb * zb) / 2;
        }
    }
    const double scale = std::fabs(sx0) * 4 * t;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(N[i], 0.0, 1e-6 * scale) << i;
        EXPECT_NEAR(M[i], 0.0, 1e-6 * scale * t) << i;
    }
}

// Moments: a positive Mxx stretches the top face (eps = eps0 + z kappa,
// z up); ply 1 is the bottom ply.
TEST(PlyResponse, MomentStretchesTheTopAndOrdersPliesFromTheBottom)
{
    const Laminate lam = stack({0.0f, 90.0f});
    const PlyResponse r = plyResponse(lam, {{}, {10.0, 0.0, 0.0}, 0.0});
    EXPECT_GT(r.curvature[0], 0.0);
    EXPECT_LT(r.strainPlate[0][0][0], 0.0);                      // bottom face
    EXPECT_GT(r.strainPlate[3][2][0], 0.0);                      // top face
    EXPECT_DOUBLE_EQ(r.strainPlate[0][2][0], r.strainPlate[1][0][0]);  // shared interface
    EXPECT_DOUBLE_EQ(r.strainPlate[1][1][0] * 2.0,
                     r.strainPlate[1][0][0] + r.strainPlate[1][2][0]);
}

// Any stack, symmetric or not, with more kinds of ply than the analysis
// keeps formed: the plate-axis stresses, linear through each ply, integrate
// back to the applied N and M (dT = 0), by the exact integral of each ply's
// straight line.
TEST(PlyResponse, StressesIntegrateToTheAppliedResultants)
{
    std::vector<float> angles;
    for (int k = 0; k < 40; ++k) {
        angles.push_back(float(-87 + 4.5 * k));
    }
    const Laminate lam = stack(angles, materials::AS4_3501_6(), false);
    const PlyLoad load{{3e4, -1e4, 5e3}, {2.0, -3.0, 1.5}, 0.0};
    const PlyResponse r = plyResponse(lam, load);
    ASSERT_EQ(r.plies, 40);
    double N[3] = {}, M[3] = {};
    for (std::size_t k = 0; k < 40; ++k) {
        const double zb = lam.z[k], zt = lam.z[k + 1];
        for (std::size_t i = 0; i < 3; ++i) {
            const double sb = r.stressPlate[k][0][i], st = r.stressPlate[k][2][i];
            const double slope = (st - sb) / (zt - zb);
            N[i] += (zt - zb) * (sb + st) / 2;
            M[i] += slope * (zt * zt * zt - zb * zb * zb) / 3 +
                    (sb - slope * zb) * (zt * zt - zb * zb) / 2;
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(N[i], load.N[i], 1e-5 * 3e4) << i;
        EXPECT_NEAR(M[i], load.M[i], 1e-5 * 3.0) << i;
    }
}

TEST(PlyResponse, RefusesANonFiniteLoad)
{
    const Laminate lam = stack({0.0f});
    EXPECT_THROW(plyResponse(lam, {{std::nan(""), 0, 0}, {}, 0.0}), InputError);
    EXPECT_THROW(plyResponse(lam, {{}, {}, std::numeric_limits<double>::infinity()}), InputError);
}

// ---- Criteria at hand-worked stress states ----------------------------------

// One 0 ply takes the stress N / h in ply axes: each state below is typed as
// resultants, and each index is the definition evaluated by hand with
// T300/5208's strengths (MPa: Xt = Xc = 1500, Yt = 40, Yc = 246, S = 68).
struct StressState {
    const char* name;
    double s1, s2, t12;  // MPa
    double maxStress, tsaiHill, tsaiWu, hashin;
};

class CriteriaAtAStressState : public testing::TestWithParam<StressState> {};

TEST_P(CriteriaAtAStressState, IndexIsTheDefinition)
{
    const StressState c = GetParam();
    const double h = kT300.thickness;
    const Laminate ply = stack({0.0f}, kT300, false);
    const PlyResponse r = plyResponse(ply, {{c.s1 * 1e6 * h, c.s2 * 1e6 * h, c.t12 * 1e6 * h}, {}, 0.0});
    const FailureAnalysis f = failureAnalysis(ply, r);
    auto index = [&](Criterion k) { return f.index[std::size_t(k)][0][1]; };
    // Each index sums terms of order 1: agreement to 1e-6 of that.
    EXPECT_NEAR(index(Criterion::MaxStress), c.maxStress, 1e-6);
    EXPECT_NEAR(index(Criterion::TsaiHill), c.tsaiHill, 1e-6);
    EXPECT_NEAR(index(Criterion::TsaiWu), c.tsaiWu, 1e-6);
    EXPECT_NEAR(index(Criterion::Hashin), c.hashin, 1e-6);
    // Max strain: the strains by Hooke's law over the allowables X / E.
    const double E11 = kT300.E11, E22 = kT300.E22, nu = kT300.NU12, G12 = kT300.G12;
    const double e1 = (c.s1 - nu * c.s2) * 1e6 / E11, e2 = (c.s2 * 1e6) / E22 - nu * c.s1 * 1e6 / E11;
    const double g = c.t12 * 1e6 / G12;
    const double strain = std::max({e1 >= 0 ? e1 / (1500e6 / E11) : -e1 / (1500e6 / E11),
                                     e2 >= 0 ? e2 / (40e6 / E22) : -e2 / (246e6 / E22),
                                     std::fabs(g) / (68e6 / G12)});
    EXPECT_NEAR(index(Criterion::MaxStrain), strain, 1e-6);
}

// Tsai-Wu in MPa: F1 = 0, F2 = 1/40 - 1/246 = 0.0209349593, F11 = 1/1500^2,
// F22 = 1/(40 x 246) = 1.01626016e-4, F66 = 1/68^2 = 2.16262976e-4,
// F12 = -0.5 sqrt(F11 F22) = -3.36032e-6 (to the digits the values use).
// Hashin's matrix compression with ST = S = 68: (s2/136)^2
// + ((246/136)^2 - 1) s2/246 + (t12/68)^2.
INSTANTIATE_TEST_SUITE_P(
    Hand, CriteriaAtAStressState,
    testing::Values(
        // 0.25 + 0.25 + 0.25 - 750 x 20 / 1500^2 for Tsai-Hill; Tsai-Wu:
        // F2 20 + F11 750^2 + F22 20^2 + F66 34^2 + 2 F12 750 x 20.
        StressState{"tension", 750, 20, 34, 0.5, 0.75 - 750.0 * 20 / (1500.0 * 1500),
                    (1.0 / 40 - 1.0 / 246) * 20 + 0.25 + 400.0 / (40 * 246) + 0.25 -
                        std::sqrt(1.0 / (1500.0 * 1500) / (40 * 246)) * 750 * 20,
                    0.5},
        // Both compressive: X = Xc, Y = Yc; Hashin's larger part is the
        // matrix (fibre: 0.2^2).
        StressState{"compression", -300, -200, -50, 200.0 / 246,
                    0.04 - 300.0 * 200 / (1500.0 * 1500) + std::pow(200.0 / 246, 2) +
                        std::pow(50.0 / 68, 2),
                    (1.0 / 40 - 1.0 / 246) * -200 + 0.04 + 200.0 * 200 / (40 * 246) +
                        std::pow(50.0 / 68, 2) -
                        std::sqrt(1.0 / (1500.0 * 1500) / (40 * 246)) * 300 * 200,
                    std::pow(200.0 / 136, 2) + (std::pow(246.0 / 136, 2) - 1) * -200 / 246 +
                        std::pow(50.0 / 68, 2)},
        // Fibre tension with shear: Hashin's fibre part (0.8^2 + 0.5^2).
        StressState{"fibre", 1200, -10, 34, 0.8,
                    0.64 + 1200.0 * 10 / (1500.0 * 1500) + 100.0 / (246 * 246) + 0.25,
                    (1.0 / 40 - 1.0 / 246) * -10 + 0.64 + 100.0 / (40 * 246) + 0.25 +
                        std::sqrt(1.0 / (1500.0 * 1500) / (40 * 246)) * 1200 * 10,
                    0.64 + 0.25}),
    [](const testing::TestParamInfo<StressState>& info) { return std::string(info.param.name); });

// ---- Strength ratios ---------------------------------------------------------

// The index at R x the load (thermal part held) is 1, at every point where R
// is finite, for each criterion: the laminate, load and temperature change
// of each case below.
struct RatioCase {
    const char* name;
    std::vector<float> half;
    PlyLoad load;
};

class StrengthRatio : public testing::TestWithParam<RatioCase> {};

TEST_P(StrengthRatio, IndexIsOneAtTheRatio)
{
    const RatioCase c = GetParam();
    const Laminate lam = stack(c.half);
    const FailureAnalysis f = failureAnalysis(lam, plyResponse(lam, c.load));
    int checked = 0;
    for (int k = 0; k < f.plies; ++k) {
        for (std::size_t p = 0; p < 3; ++p) {
            for (std::size_t criterion = 0; criterion < std::size_t{kCriteria}; ++criterion) {
                const double R = f.ratio[criterion][std::size_t(k)][p];
                if (!(R > 0.0 && R < 1e30)) {
                    continue;
                }
                PlyLoad scaled = c.load;
                for (std::size_t i = 0; i < 3; ++i) {
                    scaled.N[i] *= R;
                    scaled.M[i] *= R;
                }
                const FailureAnalysis at = failureAnalysis(lam, plyResponse(lam, scaled));
                EXPECT_NEAR(at.index[criterion][std::size_t(k)][p], 1.0, 1e-9)
                    << c.name << " criterion " << criterionName(Criterion(criterion)) << " ply "
                    << k + 1 << " position " << p;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, StrengthRatio,
    testing::Values(RatioCase{"in_plane", {0.0f, 45.0f, -45.0f, 90.0f}, {{1e5, -3e4, 2e4}, {}, 0.0}},
                    RatioCase{"bending_and_cooling", {0.0f, 30.0f, 90.0f}, {{}, {5.0, -2.0, 1.0}, -150.0}},
                    RatioCase{"everything", {15.0f, -60.0f, 90.0f, 0.0f}, {{-2e5, 4e4, -1e4}, {3.0, 1.0, -2.0}, 80.0}}),
    [](const testing::TestParamInfo<RatioCase>& info) { return std::string(info.param.name); });

// Cooling leaves the 0 plies of a [0/90]s in transverse tension; a growing
// Nyy compression turns sigma2 compressive before the ply fails, so Tsai-Hill
// and Hashin fail it with Yc. A solution that took Y from the sign at zero
// load (Yt) or at the applied load alone would give another factor.
TEST(StrengthRatio, SignOfSigma2ChangesOnTheWayToFailure)
{
    const Laminate lam = stack({0.0f, 90.0f});
    const PlyLoad load{{0.0, -1.0e4, 0.0}, {}, -150.0};
    const PlyResponse r = plyResponse(lam, load);
    const PlyResponse thermal = plyResponse(lam, {{}, {}, -150.0});
    const PlyResponse mechanical = plyResponse(lam, {load.N, {}, 0.0});
    const double sT = thermal.stressPly[0][1][1];
    const double sL = mechanical.stressPly[0][1][1];
    ASSERT_GT(sT, 0.0);
    ASSERT_LT(sL, 0.0);
    const FailureAnalysis f = failureAnalysis(lam, r);
    for (Criterion c : {Criterion::TsaiHill, Criterion::Hashin}) {
        const double R = f.ratio[std::size_t(c)][0][1];
        EXPECT_LT(sT + R * sL, 0.0) << criterionName(c);  // compressive at failure
        EXPECT_EQ(f.mode[std::size_t(c)][0][1], FailureMode::MatrixCompression) << criterionName(c);
        // Not the factor of the tensile form: (sT + lambda sL) / Yt = 1 has no
        // positive root here, and the thermal sign would find none.
        EXPECT_GT(R, -sT / sL);
    }
    // Max stress: sigma2 reaches -Yc at lambda = (-Yc - sT) / sL.
    expectNear(f.ratio[std::size_t(Criterion::MaxStress)][0][1], (-246e6 - sT) / sL, 1e-12,
               "max stress ratio");
}

TEST(StrengthRatio, ThermalFailureAloneIsZeroAndNoLoadIsNever)
{
    const Laminate lam = stack({0.0f, 90.0f});
    // Cooled by 2000: the 0 plies crack across their fibres before any load.
    const FirstPlyFailure hot = firstPlyFailure(lam, PlyLoad{{1e3, 0, 0}, {}, -2000.0});
    for (const PlyFailure& f : hot) {
        EXPECT_EQ(f.factor, 0.0);
    }
    const FirstPlyFailure none = firstPlyFailure(lam, PlyLoad{});
    for (const PlyFailure& f : none) {
        EXPECT_EQ(f.factor, std::numeric_limits<double>::infinity());
        EXPECT_EQ(f.ply, 0);
        EXPECT_EQ(f.mode, FailureMode::None);
    }
}

// ---- First-ply failure ---------------------------------------------------------

// [0/90]s under Nxx: the 90 plies fail first across their fibres (maximum
// stress: sigma2 = Q22 eps_x + Q12 eps_y per unit Nxx reaches Yt = 40 MPa),
// the bottom 90 ply (ply 2) at its bottom: the first of the equal points.
TEST(FirstPlyFailure, CrossPlyUnderNxxFailsInTheNineties)
{
    const Laminate lam = stack({0.0f, 90.0f});
    const Q q = stiffnessOf(kT300);
    const double t = kT300.thickness;
    const double A11 = (q.Q11 + q.Q22) * 2.0 * t, A12 = 4.0 * t * q.Q12;
    const double ex = A11 / (A11 * A11 - A12 * A12), ey = -A12 / (A11 * A11 - A12 * A12);
    const double s2 = q.Q22 * ex + q.Q12 * ey;  // per unit Nxx
    const PlyLoad load{{1.0e4, 0.0, 0.0}, {}, 0.0};
    const FirstPlyFailure first = firstPlyFailure(lam, load);
    const PlyFailure& m = first[std::size_t(Criterion::MaxStress)];
    expectNear(m.factor, 40e6 / s2 / 1.0e4, kFloatLaminate, "factor");
    EXPECT_EQ(m.ply, 2);
    EXPECT_EQ(m.position, Position::Bottom);
    EXPECT_EQ(m.mode, FailureMode::MatrixTension);
    expectNear(m.N[0], 40e6 / s2, kFloatLaminate, "Nxx at failure");
    for (const PlyFailure& f : first) {
        EXPECT_EQ(f.ply, 2);
        EXPECT_EQ(f.mode, FailureMode::MatrixTension);
    }
    // The tables' first agree bit for bit with the lean call.
    const FailureAnalysis full = failureAnalysis(lam, plyResponse(lam, load));
    for (std::size_t c = 0; c < std::size_t{kCriteria}; ++c) {
        EXPECT_EQ(full.first[c].factor, first[c].factor);
        EXPECT_EQ(full.first[c].ply, first[c].ply);
    }
}

// Generated stacks and loads (a linear congruential sequence from a seed: the
// same ones each run): 1 to 30 typed plies of one or two of the library's
// materials, mostly at a few repeated angles (ties), a third of them as typed,
// the rest mirrored; loads from 1e-2 to 1e2 times a first-ply failure load,
// some without N or M, a third without a temperature change; F12* beyond
// [-1, 1] for a fifth.
class GeneratedCases {
public:
    explicit GeneratedCases(std::uint64_t seed) : seed_(seed) {}

    struct Case {
        Laminate laminate;
        PlyLoad load;
        FailureOptions options;
    };

    Case operator()(int n)
    {
        static const Material library[] = {materials::T300_5208(), materials::AS4_3501_6(),
                                           materials::EGlassEpoxy(), materials::Kevlar49Epoxy()};
        static const float angles[] = {0.0f, 90.0f, 45.0f, -45.0f, 30.0f, -30.0f, 60.0f, -60.0f};
        Layup layup;
        layup.materials = {library[n % 4], library[(n / 4) % 4]};
        const int plies = 1 + int(15.0 * (uniform() + 1.0));
        for (int k = 0; k < plies; ++k) {
            const float angle = uniform() > 0.3 ? angles[int(4.0 * (uniform() + 1.0))]
                                                : float(90.0 * uniform());
            layup.plies.push_back({uniform() > 0.0 ? 1 : 2, angle});
        }
        Case out;
        out.laminate = n % 3 == 0 ? analyseLaminate(layup)
                                  : analyseLaminate(symmetricLayup(layup.materials, layup.plies));
        const double scale = std::pow(10.0, 2.0 * uniform());
        out.load = {{1e5 * scale * uniform(), 1e5 * scale * uniform(), 5e4 * scale * uniform()},
                    {20.0 * scale * uniform(), 20.0 * scale * uniform(), 10.0 * scale * uniform()},
                    n % 3 == 1 ? 0.0 : 200.0 * uniform()};
        if (n % 7 == 0) {
            out.load.N = {};
        }
        if (n % 11 == 0) {
            out.load.M = {};
        }
        out.options = {n % 5 == 0 ? 1.5 * uniform() : -0.5};
        return out;
    }

private:
    double uniform()  // in [-1, 1)
    {
        seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
        return double(seed_ >> 11) * 0x1.0p-52 - 1.0;
    }

    std::uint64_t seed_;
};

// Two first-ply failures the same, bit for bit: factor, ply, position, mode, N and M.
void expectSameFirst(const FirstPlyFailure& got, const FirstPlyFailure& want,
                     const std::string& what)
{
    for (std::size_t c = 0; c < std::size_t{kCriteria}; ++c) {
        const std::string where = what + " " + std::string(criterionName(Criterion(c)));
        EXPECT_EQ(std::memcmp(&got[c].factor, &want[c].factor, sizeof(double)), 0)
            << where << ": " << got[c].factor << " and " << want[c].factor;
        EXPECT_EQ(got[c].ply, want[c].ply) << where;
        EXPECT_EQ(got[c].position, want[c].position) << where;
        EXPECT_EQ(got[c].mode, want[c].mode) << where;
        EXPECT_EQ(std::memcmp(got[c].N.data(), want[c].N.data(), sizeof(Vector3d)), 0) << where;
        EXPECT_EQ(std::memcmp(got[c].M.data(), want[c].M.data(), sizeof(Vector3d)), 0) << where;
    }
}


// firstPlyFailure forms a point's ratios only where a bound of the criteria
// says the point might fail before the smallest ratio found so far, the
// likely point first; failureAnalysis forms every ratio at every point, in
// order. The two agree bit for bit (factor, ply, position, mode, N and M),
// ties included (the first of equal points wins), on the cases below and on
// generated ones: stacks of up to 30 plies of one or two materials, often
// repeated angles (ties), symmetric or not, with loads from 1e-2 to 1e2 times
// a first-ply failure load, with and without a temperature change, and
// F12* beyond [-1, 1] (Tsai-Wu not convex).
void expectSameAsFullAnalysis(const Laminate& lam, const PlyLoad& load, const FailureOptions& options,
                              const std::string& what, Checks checks = Checks::Made)
{
    const FirstPlyFailure lean = firstPlyFailure(lam, load, options, checks);
    const FirstPlyFailure full =
        failureAnalysis(lam, plyResponse(lam, load, checks), options, checks).first;
    expectSameFirst(lean, full, what);
}

TEST(FirstPlyFailure, SameBitsAsTheFullAnalysis)
{
    struct Case {
        const char* name;
        std::vector<float> half;
        PlyLoad load;
        double f12Star;
    };
    const Case cases[] = {
        // Equal points: each 90 ply of [0/90/90/0]s fails at both faces alike.
        {"ties", {0.0f, 90.0f, 90.0f, 0.0f}, {{1e4, 0, 0}, {}, 0.0}, -0.5},
        // Cooled past the 0 plies' transverse strength: every ratio 0.
        {"thermal", {0.0f, 90.0f}, {{1e3, 0, 0}, {}, -2000.0}, -0.5},
        {"no load", {0.0f, 45.0f}, {}, -0.5},
        {"bending", {0.0f, 30.0f, -30.0f, 90.0f}, {{}, {4.0, -2.0, 1.0}, -100.0}, -0.5},
        {"F12* beyond 1", {0.0f, 45.0f, -45.0f, 90.0f}, {{2e5, 1e5, -3e4}, {}, 50.0}, -1.6},
        {"F12* positive", {15.0f, -75.0f}, {{-1e5, 2e5, 1e4}, {1.0, 1.0, 0.0}, 0.0}, 1.2},
        // Loads whose ratios pass 1e50: the bounds give way to every point.
        {"tiny load", {0.0f, 45.0f}, {{1e-48, 0, 0}, {}, 0.0}, -0.5},
        {"huge load", {0.0f, 45.0f}, {{1e60, -1e59, 0}, {}, 0.0}, -0.5},
    };
    for (const Case& c : cases) {
        expectSameAsFullAnalysis(stack(c.half), c.load, {c.f12Star}, c.name);
    }
    // Unchecked, what the bounds cannot take: a negative strength, a ply
    // angle that is not a number.
    Material negative = kT300;
    negative.strengths->Yt = -40e6;
    const PlyLoad load{{1e5, 2e4, 0}, {1.0, 0, 0}, -50.0};
    expectSameAsFullAnalysis(stack({0.0f, 90.0f}, negative), load, {}, "negative Yt", Checks::Skipped);
    const Laminate nan = analyseLaminate(
        symmetricLayup({kT300}, std::vector<Ply>{{1, 0.0f}, {1, std::nanf("")}}), Checks::Skipped);
    expectSameAsFullAnalysis(nan, load, {}, "NaN angle", Checks::Skipped);

    GeneratedCases generated(12345);
    for (int n = 0; n < 400; ++n) {
        const GeneratedCases::Case c = generated(n);
        expectSameAsFullAnalysis(c.laminate, c.load, c.options, "generated case " + std::to_string(n));
    }
}

// The same as expectSameFirst's, field by field, for a thread to count.
bool sameFirst(const FirstPlyFailure& a, const FirstPlyFailure& b)
{
    for (std::size_t c = 0; c < std::size_t{kCriteria}; ++c) {
        if (std::memcmp(&a[c].factor, &b[c].factor, sizeof(double)) != 0 || a[c].ply != b[c].ply ||
            a[c].position != b[c].position || a[c].mode != b[c].mode ||
            std::memcmp(a[c].N.data(), b[c].N.data(), sizeof(Vector3d)) != 0 ||
            std::memcmp(a[c].M.data(), b[c].M.data(), sizeof(Vector3d)) != 0) {
            return false;
        }
    }
    return true;
}

// plyResponse keeps, on its thread, what it formed of the laminate and the
// load (the strains, the kinds of ply and their directions) for the first-ply
// failure of the same laminate under the same load, found only where every
// value it was formed from is still the same. Whether found or formed again,
// the first-ply failure after a response, from the response or from its load,
// has the bits of the full analysis (the expected values: failureAnalysis's
// first, which keeps nothing between calls).
//
// Straight after the response, on generated stacks and loads as those of
// SameBitsAsTheFullAnalysis (another sequence of them).
TEST(FirstPlyFailure, AfterItsResponseSameBitsAsTheFullAnalysis)
{
    GeneratedCases generated(2718281828);
    for (int n = 0; n < 300; ++n) {
        const auto [lam, load, options] = generated(n);
        const std::string what = "generated case " + std::to_string(n);
        const PlyResponse response = plyResponse(lam, load);
        const FirstPlyFailure fromResponse = firstPlyFailure(lam, response, options);
        const FirstPlyFailure fromLoad = firstPlyFailure(lam, load, options);
        const FirstPlyFailure full = failureAnalysis(lam, response, options).first;
        expectSameFirst(fromResponse, full, what + " from the response");
        expectSameFirst(fromLoad, full, what + " from the load");
    }
}

// The laminate or the load changed in place after the response (the same
// objects, one value other): what the response formed is not taken.
TEST(FirstPlyFailure, AfterItsLaminateOrLoadChangedSameBitsAsTheFullAnalysis)
{
    const Laminate before = analyseLaminate(symmetricLayup(
        {kT300, materials::EGlassEpoxy()},
        std::vector<Ply>{{1, 0.0f}, {2, 45.0f}, {1, -45.0f}, {1, 90.0f}}));
    const PlyLoad load{{1.5e5, -4e4, 2e4}, {12.0, -6.0, 3.0}, -80.0};
    struct Change {
        const char* name;
        void (*apply)(Laminate&, PlyLoad&);
    };
    const Change changes[] = {
        // Ply 5 (a 90 ply) fails first, at its top, z[5].
        {"a ply's angle", [](Laminate& l, PlyLoad&) { l.layup.plies[4].angle = 75.0f; }},
        {"a ply's material", [](Laminate& l, PlyLoad&) { l.layup.plies[4].material = 2; }},
        {"an interface's z", [](Laminate& l, PlyLoad&) { l.z[5] += 2e-5f; }},
        {"an entry of [abd]", [](Laminate& l, PlyLoad&) { l.abd[1][1] *= 1.25f; }},
        {"a thermal resultant", [](Laminate& l, PlyLoad&) { l.thermalResultants[0] *= 2.0f; }},
        {"a material's expansion",
         [](Laminate& l, PlyLoad&) { l.layup.materials[0].ALP22 *= 2.0f; }},
        {"a material's [Q]", [](Laminate& l, PlyLoad&) { l.Q[1][1][1] *= 1.5f; }},
        {"the load's Nxx", [](Laminate&, PlyLoad& p) { p.N[0] *= 1.5; }},
        {"the load's Mxy", [](Laminate&, PlyLoad& p) { p.M[2] = -p.M[2]; }},
        {"the temperature change", [](Laminate&, PlyLoad& p) { p.deltaT = 40.0; }},
    };
    const FirstPlyFailure unchanged = failureAnalysis(before, plyResponse(before, load)).first;
    for (const Change& change : changes) {
        Laminate lam = before;
        PlyLoad changedLoad = load;
        PlyResponse response = plyResponse(lam, load);
        change.apply(lam, changedLoad);
        response.load = changedLoad;
        const FirstPlyFailure fromResponse = firstPlyFailure(lam, response);
        (void)plyResponse(before, load);  // for the same laminate's content as before the change
        const FirstPlyFailure fromLoad = firstPlyFailure(lam, changedLoad);
        const FirstPlyFailure full = failureAnalysis(lam, response).first;
        expectSameFirst(fromResponse, full, std::string(change.name) + ", from the response");
        expectSameFirst(fromLoad, full, std::string(change.name) + ", from the load");
        bool differs = false;  // the change is one that the result shows
        for (std::size_t c = 0; c < std::size_t{kCriteria}; ++c) {
            differs |= full[c].factor != unchanged[c].factor;
        }
        EXPECT_TRUE(differs) << change.name;
    }
}

// Responses formed on several threads at once, each followed by its
// first-ply failure; and a response formed on one thread, its first-ply
// failure on another.
TEST(FirstPlyFailure, AfterItsResponseOnSeveralThreadsSameBitsAsTheFullAnalysis)
{
    constexpr int kThreads = 4;
    std::vector<Laminate> laminates;
    std::vector<PlyLoad> loads;
    for (int t = 0; t < kThreads; ++t) {
        const float a = 15.0f * float(t + 1);
        laminates.push_back(stack({0.0f, a, -a, 90.0f, a}));
        loads.push_back({{1e5 * (t + 1), -3e4, 1e4 * t}, {2.0 * t, -1.0, 0.5}, -30.0 * t});
    }
    std::vector<FirstPlyFailure> full;
    for (std::size_t t = 0; t < std::size_t{kThreads}; ++t) {
        full.push_back(failureAnalysis(laminates[t], plyResponse(laminates[t], loads[t])).first);
    }
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::size_t i = std::size_t(t);
            for (int repeat = 0; repeat < 300; ++repeat) {
                const PlyResponse response = plyResponse(laminates[i], loads[i]);
                const FirstPlyFailure got = firstPlyFailure(laminates[i], response);
                wrong[i] += !sameFirst(got, full[i]);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(wrong[std::size_t(t)], 0) << "thread " << t;
    }
    const PlyResponse here = plyResponse(laminates[1], loads[1]);
    FirstPlyFailure there;
    std::thread([&] { there = firstPlyFailure(laminates[1], here); }).join();
    expectSameFirst(there, full[1], "a response of another thread");
}

// The first-ply failure makes its checks of the laminate after a response
// formed unchecked, and after one formed checked of a laminate changed since:
// a [Q] for a material there is not.
TEST(FirstPlyFailure, AfterItsResponseStillChecksTheLaminate)
{
    const PlyLoad load{{1e4, 0, 0}, {}, 0.0};
    Laminate unchecked = stack({0.0f, 90.0f});
    unchecked.Q.push_back(unchecked.Q[0]);
    const PlyResponse fromUnchecked = plyResponse(unchecked, load, Checks::Skipped);
    EXPECT_THROW(firstPlyFailure(unchecked, fromUnchecked), InputError);
    EXPECT_THROW(firstPlyFailure(unchecked, load), InputError);
    Laminate changed = stack({0.0f, 90.0f});
    const PlyResponse fromChecked = plyResponse(changed, load);
    changed.Q.push_back(changed.Q[0]);
    EXPECT_THROW(firstPlyFailure(changed, fromChecked), InputError);
}

TEST(FirstPlyFailure, MaterialWithoutStrengthsIsNamed)
{
    Material bare = kT300;
    bare.strengths.reset();
    const Laminate lam = analyseLaminate(symmetricLayup({kT300, bare}, std::vector<Ply>{{1, 0.0f}, {2, 90.0f}}));
    try {
        firstPlyFailure(lam, PlyLoad{{1e4, 0, 0}, {}, 0.0});
        FAIL() << "no InputError";
    } catch (const InputError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("material 2: ", 0), 0u) << e.what();
    }
    Material bad = kT300;
    bad.strengths->Yc = -1.0;
    const Laminate badLam = stack({0.0f}, bad);
    EXPECT_THROW(firstPlyFailure(badLam, PlyLoad{{1e4, 0, 0}, {}, 0.0}), InputError);
    // A material that no ply uses needs none.
    const Laminate unused = analyseLaminate(symmetricLayup({kT300, bare}, std::vector<Ply>{{1, 0.0f}}));
    EXPECT_NO_THROW(firstPlyFailure(unused, PlyLoad{{1e4, 0, 0}, {}, 0.0}));
}

// ---- Moments of the plate solutions ---------------------------------------------

Plate kPlate{0.5f, 0.25f};

// The sinusoidal S4 case: w = W sin(pi x/a) sin(pi y/b) with W the library's
// centre deflection; Mxx = W (D11 (pi/a)^2 + D12 (pi/b)^2) sin sin,
// Myy = W (D12 (pi/a)^2 + D22 (pi/b)^2) sin sin,
// Mxy = -2 D66 W (pi/a)(pi/b) cos cos: the closed form of w's derivatives.
TEST(PlateMoments, SinusoidalAgreesWithTheDerivativesOfW)
{
    const Laminate lam = stack({0.0f, 90.0f, 0.0f});
    Loading loading;
    loading.kind = Case::SinusoidalS4;
    loading.transverse = 1.0e4f;
    loading.Nxx = -2.0e4f;
    loading.Nyy = 1.0e4f;
    const double W = solve(lam, kPlate, loading).centreDeflection[0];
    const double pi = 3.14159265358979323846;
    const double a = kPlate.a, b = kPlate.b, x = 0.13, y = 0.07;
    const double D11 = lam.ABD[3][3], D12 = lam.ABD[3][4], D22 = lam.ABD[4][4], D66 = lam.ABD[5][5];
    const double kx = (pi / a) * (pi / a), ky = (pi / b) * (pi / b);
    const double ss = std::sin(pi * x / a) * std::sin(pi * y / b);
    const double cc = std::cos(pi * x / a) * std::cos(pi * y / b);
    const PlateMoments m = plateMoments(lam, kPlate, loading, x, y);
    ASSERT_EQ(m.moments.size(), 1u);
    expectNear(m.moments[0][0], W * (D11 * kx + D12 * ky) * ss, 1e-6, "Mxx");
    expectNear(m.moments[0][1], W * (D12 * kx + D22 * ky) * ss, 1e-6, "Myy");
    expectNear(m.moments[0][2], -2.0 * D66 * W * (pi / a) * (pi / b) * cc, 1e-6, "Mxy");
    EXPECT_EQ(m.N[0], -2.0e4);
    EXPECT_EQ(m.N[1], 1.0e4);
    // A positive load pushes the plate up: the top face is stretched at the centre.
    const PlyResponse r = plyResponse(lam, plateLoad(plateMoments(lam, kPlate, {loading}, 0.25, 0.125)));
    EXPECT_GT(r.curvature[0], 0.0);
}

// A square isotropic plate under uniform pressure: Mx = My = 0.0479 q a^2 at
// the centre and w = 0.00406 q a^4 / D (nu = 0.3; S. Timoshenko and
// S. Woinowsky-Krieger, Theory of Plates and Shells, Table 8, b/a = 1).
TEST(PlateMoments, NavierUniformSquareIsotropicPlate)
{
    const float E = 70e9f, nu = 0.3f;
    const Material iso{E, E, nu, E / (2 * (1 + nu)), 0.0f, 0.0f, 0.001f, std::nullopt};
    const Laminate lam = analyseLaminate(Layup{{iso}, {{1, 0.0f}}});
    Loading loading;
    loading.kind = Case::UniformPressure;
    loading.transverse = 1000.0f;
    loading.seriesSize = 50;
    const Plate square{1.0f, 1.0f};
    const PlateMoments m = plateMoments(lam, square, loading, 0.5, 0.5);
    ASSERT_EQ(m.moments.size(), 50u);
    EXPECT_NEAR(m.moments.back()[0], 0.0479 * 1000.0, 0.0001 * 1000.0);
    EXPECT_NEAR(m.moments.back()[1], 0.0479 * 1000.0, 0.0001 * 1000.0);
    EXPECT_NEAR(m.moments.back()[2], 0.0, 1e-9);
    // The table converges: the last entries agree closely.
    expectNear(m.moments[48][0], m.moments[49][0], 1e-5, "converged");
    // The corner twist: Mxy = -(1 - nu) D w,xy, 0.0325 q a^2 in magnitude
    // at a corner (Timoshenko and Woinowsky-Krieger, section 31); nearly so
    // close to it (the series' partial sums oscillate at the edge itself).
    const PlateMoments corner = plateMoments(lam, square, loading, 0.0, 0.0);
    EXPECT_NEAR(std::fabs(corner.moments.back()[2]), 0.0325 * 1000.0, 0.0005 * 1000.0);
}

TEST(PlateMoments, RefusedWhereUnboundedOrUndefined)
{
    const Laminate lam = stack({0.0f, 90.0f});
    Loading point;
    point.kind = Case::PointLoad;
    point.transverse = 100.0f;
    point.seriesSize = 20;
    try {
        plateMoments(lam, kPlate, point, 0.25, 0.125);
        FAIL() << "no InputError";
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("unbounded"), std::string::npos) << e.what();
    }
    EXPECT_EQ(plateMoments(lam, kPlate, point, 0.1, 0.05).moments.size(), 20u);
    EXPECT_THROW(plateMoments(lam, kPlate, point, 0.6, 0.05), InputError);
    Loading buckling;
    buckling.kind = Case::Buckling;
    EXPECT_THROW(plateMoments(lam, kPlate, buckling, 0.1, 0.1), InputError);
}

// The S1 closed form: both in-plane strains held at assembly, so the plies'
// mid-plane strain is the free expansion from the stress-free to the
// assembly temperature, whatever the service temperature.
TEST(PlateMoments, S1HoldsTheAssemblyStrain)
{
    const Laminate lam = stack({0.0f, 90.0f});
    Loading loading;
    loading.kind = Case::SinusoidalS1;
    loading.transverse = 0.0f;
    loading.temperatures = {20.0f, 120.0f, 60.0f};
    const PlyLoad load = plateLoad(plateMoments(lam, kPlate, loading, 0.1, 0.1));
    EXPECT_EQ(load.deltaT, 40.0);
    const PlyResponse r = plyResponse(lam, load);
    expectNear(r.midplaneStrain[0], double(lam.alphaX) * 100.0, 1e-5, "eps0x");
    expectNear(r.midplaneStrain[1], double(lam.alphaY) * 100.0, 1e-5, "eps0y");
    // S2/S1: Nxx carried along x, the y strain alone held at assembly.
    loading.kind = Case::SinusoidalS2S1;
    loading.Nxx = -3.0e4f;
    const PlyLoad s2s1 = plateLoad(plateMoments(lam, kPlate, loading, 0.1, 0.1));
    EXPECT_EQ(s2s1.N[0], -3.0e4);
    const PlyResponse q = plyResponse(lam, s2s1);
    expectNear(q.midplaneStrain[1], double(lam.alphaY) * 100.0, 1e-5, "S2/S1 eps0y");
    EXPECT_LT(q.midplaneStrain[0], double(lam.alphaX) * 100.0);  // shortened by Nxx
}

// ---- Sweeps and the library ------------------------------------------------------

TEST(Sweep, SameBitsAsOneAtATime)
{
    Stacks stacks;
    stacks.materials = {kT300};
    stacks.count = 40;
    stacks.plies = 6;
    for (std::size_t i = 0; i < stacks.count * stacks.plies; ++i) {
        stacks.angles.push_back(float((i * 37) % 180) - 90.0f);
    }
    const PlyLoad loads[1] = {{{1e5, -2e4, 3e3}, {2.0, 1.0, -0.5}, -90.0}};
    const FailureOptions options{-0.3};
    const std::vector<FirstPlyFailure> swept = sweepFirstPlyFailure(stacks, loads, options, 2);
    ASSERT_EQ(swept.size(), stacks.count);
    for (std::size_t i = 0; i < stacks.count; ++i) {
        const FirstPlyFailure one = firstPlyFailure(analyseLaminate(stackLayup(stacks, i)), loads[0], options);
        for (std::size_t c = 0; c < std::size_t{kCriteria}; ++c) {
            EXPECT_EQ(std::memcmp(&swept[i][c].factor, &one[c].factor, sizeof(double)), 0) << i;
            EXPECT_EQ(swept[i][c].ply, one[c].ply);
            EXPECT_EQ(swept[i][c].position, one[c].position);
            EXPECT_EQ(swept[i][c].mode, one[c].mode);
            EXPECT_EQ(std::memcmp(swept[i][c].M.data(), one[c].M.data(), sizeof(Vector3d)), 0);
        }
    }
    const PlyLoad two[2] = {};
    EXPECT_THROW(sweepFirstPlyFailure(stacks, two), InputError);
}

TEST(MaterialLibrary, ByNameWithStrengths)
{
    for (std::string_view name : materials::names()) {
        const Material m = materials::byName(name);
        ASSERT_TRUE(m.strengths.has_value()) << name;
        EXPECT_GT(m.strengths->Xc, 0.0);
        EXPECT_NO_THROW(analyseLaminate(Layup{{m}, {{1, 0.0f}}})) << name;
    }
    EXPECT_EQ(materials::byName("T300_5208").E11, 181e9f);  // Tsai and Hahn's T300/5208
    EXPECT_EQ(materials::byName("T300_5208").strengths->Yc, 246e6);
    EXPECT_THROW(materials::byName("steel"), InputError);
}

}  // namespace
}  // namespace keldrim

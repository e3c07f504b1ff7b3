// Unit tests of the laminate mechanics: [Q], [QBAR], ply expansion, ply
// coordinates and [ABD], the Gauss-Jordan inverse [abd], the thermal
// resultants and the laminate's own expansion coefficients.
//
// Units in the fixtures: moduli in GPa, thicknesses in mm, expansion in 1/degC.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "laminate/lamination.h"
#include "state/analysis_state.h"

namespace keldrim {
namespace {

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

// The stored ply angle, as the laminate input forms it: (pi * degrees) / 180.
float radians(float degrees) { return static_cast<float>(double(kPi) * double(degrees) / 180.0); }

struct Material {
    float E11, E22, NU12, G12, ALP11, ALP22, thickness;
};

// Carbon/epoxy of the T300/5208 kind and a glass/epoxy.
constexpr Material kCarbon{181.0f, 10.3f, 0.28f, 7.17f, 0.02e-6f, 22.5e-6f, 0.125f};
constexpr Material kGlass{38.6f, 8.27f, 0.26f, 4.14f, 8.6e-6f, 22.1e-6f, 0.2f};
// Isotropic: G = E / (2 (1 + nu)).
constexpr Material kAluminium{70.0f, 70.0f, 0.3f, 26.923077f, 23.0e-6f, 23.0e-6f, 0.5f};
// A soft-shear material: Q12 - Q22 + 2 Q66 < 0, so QBAR(1,3) changes sign near
// 81 degrees and its two terms cancel there.
constexpr Material kSoftShear{140.0f, 10.0f, 0.3f, 2.0f, -0.5e-6f, 30.0e-6f, 0.15f};
// Moduli for which rounding nu21 to single precision moves 1 - nu12 nu21.
constexpr Material kStiffMatrix{50.0f, 20.0f, 0.28f, 5.0f, 6.0e-6f, 25.0e-6f, 0.25f};

struct Ply {
    int material;
    float degrees;
};

// A state holding what the input stage leaves for the laminate stage.
AnalysisState makeLaminate(const std::vector<Material>& materials, const std::vector<Ply>& plies)
{
    AnalysisState s;
    MaterialTable& m = s.materials;
    for (const Material& mat : materials) {
        const int k = ++m.materialCount;
        m.E11(k) = mat.E11;
        m.E22(k) = mat.E22;
        m.NU12(k) = mat.NU12;
        m.G12(k) = mat.G12;
        m.ALP11(k) = mat.ALP11;
        m.ALP22(k) = mat.ALP22;
        m.THICKNESS(k) = mat.thickness;
    }
    PlyStack& l = s.laminate;
    for (const Ply& ply : plies) {
        const int i = ++l.plyCount;
        l.plyMaterial(i) = ply.material;
        l.plyAngle(i) = ply.degrees;
        l.plyAngleRad(i) = radians(ply.degrees);
        l.totalThickness = static_cast<float>(double(l.totalThickness) + double(m.THICKNESS(ply.material)));
    }
    return s;
}

void runStiffness(AnalysisState& s)
{
    MaterialTable& m = s.materials;
    PlyStack& l = s.laminate;
    StiffnessSet& st = s.stiffness;
    QUEW(m.E11, m.E22, m.NU12, m.G12, st.Q, m.materialCount);
    QBAR(st.Q, st.QBAR, l.plyAngleRad, l.plyMaterial, l.plyCount);
    EXPANS(m.ALP11, m.ALP22, l.plyAngleRad, s.expansion.plyAlphaXY, l.plyMaterial, l.plyCount);
    ABDMATR(l.plyCount, l.totalThickness, l.plyZ, st.QBAR, st.ABD, m.THICKNESS, l.plyMaterial);
}

void runLaminateStage(AnalysisState& s)
{
    runStiffness(s);
    StiffnessSet& st = s.stiffness;
    ExpansionSet& ex = s.expansion;
    const int order = kLaminateOrder;
    INVERT(order, st.ABD, st.abd);
    THERMAL(s.laminate.plyCount, st.QBAR, ex.plyAlphaXY, s.laminate.plyZ, ex.thermalResultants);
    EFFECT(st.abd, ex.thermalResultants, ex.alphaX, ex.alphaY);
}

// Reduced stiffness in material axes by the textbook closed form, in double.
struct ClosedFormQ {
    double Q11, Q12, Q22, Q66;
};

ClosedFormQ closedFormQ(const Material& mat)
{
    const double e11 = mat.E11, e22 = mat.E22, nu12 = mat.NU12;
    const double delta = 1.0 - nu12 * nu12 * e22 / e11;
    return {e11 / delta, nu12 * e22 / delta, e22 / delta, double(mat.G12)};
}

void expectNearRelative(double actual, double expected, double scale, double tolerance,
                        const std::string& what)
{
    EXPECT_NEAR(actual, expected, tolerance * scale) << what;
}

std::string entry(const char* matrix, int i, int j)
{
    return std::string(matrix) + "(" + std::to_string(i) + "," + std::to_string(j) + ")";
}

constexpr float kUntouched = 12345.0f;

// ---------------------------------------------------------------------------
// [Q] and [QBAR]

TEST(PlyStiffnessTest, QuewGivesTheReducedStiffnessOfEachMaterial)
{
    AnalysisState s = makeLaminate({kCarbon, kGlass}, {});
    MaterialMatrices& Q = s.stiffness.Q;
    const MaterialTable& m = s.materials;
    QUEW(m.E11, m.E22, m.NU12, m.G12, Q, m.materialCount);

    const Material mats[] = {kCarbon, kGlass};
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        const ClosedFormQ q = closedFormQ(mats[k - 1]);
        expectNearRelative(Q(1, 1, k), q.Q11, q.Q11, 1e-6, "Q11");
        expectNearRelative(Q(1, 2, k), q.Q12, q.Q12, 1e-6, "Q12");
        expectNearRelative(Q(2, 2, k), q.Q22, q.Q22, 1e-6, "Q22");
        // The shear stiffness is G12 itself, not divided by 1 - nu12 nu21.
        EXPECT_EQ(bits(Q(3, 3, k)), bits(mats[k - 1].G12));
        EXPECT_EQ(bits(Q(2, 1, k)), bits(Q(1, 2, k)));
        for (auto [i, j] : {std::pair{1, 3}, {2, 3}, {3, 1}, {3, 2}}) {
            EXPECT_EQ(bits(Q(i, j, k)), bits(0.0f)) << entry("Q", i, j);
        }
    }
}

struct AngleCase {
    const char* name;
    float degrees;
    bool swapped;     // the 1 and 2 directions trade places in the plate axes
    bool exactAngle;  // m and n are exactly 0 and +-1
};

class PlyStiffnessAngleTest : public ::testing::TestWithParam<AngleCase> {};

// At the stored 0 and 90 degree angles m and n are taken exactly, so [QBAR]
// is [Q] or [Q] with 1 and 2 swapped, bit for bit, and the shear couplings are
// exact (positive) zeros. At -90 and 180 degrees the computed sine or cosine
// (about -4.4e-8 or -8.7e-8) is used, so the couplings are tiny but not zero.
TEST_P(PlyStiffnessAngleTest, QbarAgainstQ)
{
    const AngleCase& c = GetParam();
    AnalysisState s = makeLaminate({kCarbon}, {{1, c.degrees}});
    runStiffness(s);
    const MaterialMatrices& Q = s.stiffness.Q;
    const PlyMatrices& QBAR = s.stiffness.QBAR;

    const float q11 = c.swapped ? Q(2, 2, 1) : Q(1, 1, 1);
    const float q22 = c.swapped ? Q(1, 1, 1) : Q(2, 2, 1);
    const float expected[3][3] = {{q11, Q(1, 2, 1), 0.0f}, {Q(1, 2, 1), q22, 0.0f}, {0.0f, 0.0f, Q(3, 3, 1)}};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            const float actual = QBAR(i, j, 1);
            const float want = expected[i - 1][j - 1];
            const bool coupling = (i == 3) != (j == 3);
            if (c.exactAngle) {
                EXPECT_EQ(bits(actual), bits(want)) << entry("QBAR", i, j);
            } else if (coupling) {
                EXPECT_NE(actual, 0.0f) << entry("QBAR", i, j);
                EXPECT_LT(std::abs(actual), 1e-6f * Q(1, 1, 1)) << entry("QBAR", i, j);
            } else {
                expectNearRelative(actual, want, Q(1, 1, 1), 1e-6, entry("QBAR", i, j));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Angles, PlyStiffnessAngleTest,
    ::testing::Values(AngleCase{"Zero", 0.0f, false, true},
                      // -0 equals 0: the exact values apply, so the couplings are +0, not -0.
                      AngleCase{"NegativeZero", -0.0f, false, true},
                      AngleCase{"Ninety", 90.0f, true, true},
                      AngleCase{"MinusNinety", -90.0f, true, false},
                      AngleCase{"OneEighty", 180.0f, false, false},
                      AngleCase{"TwoSeventy", 270.0f, true, false}),
    [](const ::testing::TestParamInfo<AngleCase>& info) { return std::string(info.param.name); });

// A ply at -theta mirrors the ply at +theta: the direct stiffnesses are the
// same bits, the shear couplings change sign exactly. Positive angles turn the
// stiff fiber direction from x toward y, so QBAR(1,3) > 0 at +45 degrees.
TEST(PlyStiffnessTest, OppositeAnglesMirrorTheShearCoupling)
{
    for (float degrees : {15.0f, 30.0f, 45.0f, 60.0f, 75.0f, 89.0f}) {
        SCOPED_TRACE(degrees);
        AnalysisState s = makeLaminate({kCarbon}, {{1, degrees}, {1, -degrees}});
        runStiffness(s);
        const PlyMatrices& QBAR = s.stiffness.QBAR;
        for (auto [i, j] : {std::pair{1, 1}, {1, 2}, {2, 2}, {3, 3}}) {
            EXPECT_EQ(bits(QBAR(i, j, 2)), bits(QBAR(i, j, 1))) << entry("QBAR", i, j);
        }
        for (auto [i, j] : {std::pair{1, 3}, {2, 3}}) {
            EXPECT_EQ(bits(QBAR(i, j, 2)), bits(-QBAR(i, j, 1))) << entry("QBAR", i, j);
        }
        if (degrees == 45.0f) {
            EXPECT_GT(QBAR(1, 3, 1), 0.0f);
            EXPECT_LT(QBAR(1, 3, 2), 0.0f);
        }
    }
}

TEST(PlyStiffnessTest, IsotropicMaterialHasTheSameQbarAtEveryAngle)
{
    AnalysisState s = makeLaminate({kAluminium}, {});
    for (int degrees = -180; degrees <= 180; degrees += 15) {
        s.laminate.plyCount = 1;
        s.laminate.plyMaterial(1) = 1;
        s.laminate.plyAngleRad(1) = radians(static_cast<float>(degrees));
        runStiffness(s);
        SCOPED_TRACE(degrees);
        const MaterialMatrices& Q = s.stiffness.Q;
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                expectNearRelative(s.stiffness.QBAR(i, j, 1), Q(i, j, 1), Q(1, 1, 1), 1e-5, entry("QBAR", i, j));
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Ply expansion in plate axes

struct ExpansionCase {
    const char* name;
    float degrees;
    bool exact;
    double alphaX, alphaY, alphaXY;  // expected, as multiples of ALP11 and ALP22 below
};

class PlyExpansionTest : public ::testing::TestWithParam<ExpansionCase> {};

constexpr float kAlp11 = 2.0e-6f;
constexpr float kAlp22 = 30.0e-6f;

TEST_P(PlyExpansionTest, RotatesTheCoefficientsIntoPlateAxes)
{
    const ExpansionCase& c = GetParam();
    Material mat = kCarbon;
    mat.ALP11 = kAlp11;
    mat.ALP22 = kAlp22;
    AnalysisState s = makeLaminate({mat}, {{1, c.degrees}});
    runStiffness(s);
    const PlyExpansions& a = s.expansion.plyAlphaXY;
    if (c.exact) {
        EXPECT_EQ(bits(a(1, 1)), bits(static_cast<float>(c.alphaX)));
        EXPECT_EQ(bits(a(2, 1)), bits(static_cast<float>(c.alphaY)));
        EXPECT_EQ(a(3, 1), static_cast<float>(c.alphaXY));  // 2 m n (ALP11 - ALP22) may be -0
    } else {
        EXPECT_NEAR(a(1, 1), c.alphaX, 1e-6 * kAlp22);
        EXPECT_NEAR(a(2, 1), c.alphaY, 1e-6 * kAlp22);
        EXPECT_NEAR(a(3, 1), c.alphaXY, 1e-6 * kAlp22);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Angles, PlyExpansionTest,
    ::testing::Values(ExpansionCase{"Zero", 0.0f, true, kAlp11, kAlp22, 0.0},
                      ExpansionCase{"Ninety", 90.0f, false, kAlp22, kAlp11, 0.0},
                      ExpansionCase{"PlusFortyFive", 45.0f, false, (double(kAlp11) + kAlp22) / 2,
                                    (double(kAlp11) + kAlp22) / 2, double(kAlp11) - kAlp22},
                      ExpansionCase{"MinusFortyFive", -45.0f, false, (double(kAlp11) + kAlp22) / 2,
                                    (double(kAlp11) + kAlp22) / 2, double(kAlp22) - kAlp11}),
    [](const ::testing::TestParamInfo<ExpansionCase>& info) { return std::string(info.param.name); });

// The ply expansion uses the computed cosine and sine with no exact values:
// at 90 degrees cos is about -4.4e-8, so alpha xy is tiny but not zero, while
// [QBAR] of the same ply has exact zero couplings.
TEST(PlyExpansionEdgeTest, NinetyDegreesKeepsTheComputedCosine)
{
    AnalysisState s = makeLaminate({kCarbon}, {{1, 90.0f}});
    runStiffness(s);
    const float alphaXY = s.expansion.plyAlphaXY(3, 1);
    EXPECT_NE(alphaXY, 0.0f);
    EXPECT_LT(std::abs(alphaXY), 1e-6f * kCarbon.ALP22);
    EXPECT_EQ(s.stiffness.QBAR(1, 3, 1), 0.0f);
}

TEST(PlyExpansionEdgeTest, EqualCoefficientsGiveNoShearAtAnyAngle)
{
    AnalysisState s = makeLaminate({kAluminium}, {});
    s.laminate.plyCount = 0;
    for (int degrees = -180; degrees <= 180; degrees += 10) {
        const int i = ++s.laminate.plyCount;
        s.laminate.plyMaterial(i) = 1;
        s.laminate.plyAngleRad(i) = radians(static_cast<float>(degrees));
    }
    runStiffness(s);
    for (int i = 1; i <= s.laminate.plyCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.expansion.plyAlphaXY(3, i), 0.0f);
        EXPECT_FLOAT_EQ(s.expansion.plyAlphaXY(1, i), kAluminium.ALP11);
        EXPECT_FLOAT_EQ(s.expansion.plyAlphaXY(2, i), kAluminium.ALP11);
    }
}

// ---------------------------------------------------------------------------
// Ply coordinates and [ABD]

void expectExactlySymmetric(const LaminateMatrix& ABD)
{
    for (int i = 1; i <= 6; ++i) {
        for (int j = i + 1; j <= 6; ++j) {
            EXPECT_EQ(bits(ABD(i, j)), bits(ABD(j, i))) << entry("ABD", i, j);
        }
    }
}

TEST(AbdAssemblyTest, TwoEqualZeroDegreePlies)
{
    const float t = kGlass.thickness;  // 0.2f, not a short binary fraction
    AnalysisState s = makeLaminate({kGlass}, {{1, 0.0f}, {1, 0.0f}});
    runStiffness(s);
    const PlyCoordinates& z = s.laminate.plyZ;
    EXPECT_EQ(bits(z[0]), bits(-t));
    EXPECT_EQ(bits(z[1]), bits(0.0f));
    EXPECT_EQ(bits(z[2]), bits(t));

    const MaterialMatrices& Q = s.stiffness.Q;
    const LaminateMatrix& ABD = s.stiffness.ABD;
    const double tt = t;
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            const double q = Q(i, j, 1);
            expectNearRelative(ABD(i, j), 2 * tt * q, Q(1, 1, 1) * tt, 1e-6, entry("A", i, j));
            expectNearRelative(ABD(i + 3, j + 3), 2 * tt * tt * tt / 3 * q, Q(1, 1, 1) * tt * tt * tt, 1e-6,
                               entry("D", i, j));
            expectNearRelative(ABD(i, j + 3), 0.0, Q(1, 1, 1) * tt * tt, 1e-6, entry("B", i, j));
        }
    }
    expectExactlySymmetric(ABD);
}

// A hybrid cross-ply [0 carbon / 90 glass]s: coordinates follow each
// material's own thickness, and [A] and [D] match the closed forms
// A = sum t_k QBAR_k and D = sum (z_k^3 - z_(k-1)^3) / 3 QBAR_k, with QBAR of a
// 0-degree ply equal to [Q] and of a 90-degree ply equal to [Q] with 1 and 2
// swapped. The shear couplings are exact zeros in A, B and D.
TEST(AbdAssemblyTest, HybridCrossPlyMatchesTheClosedForms)
{
    AnalysisState s = makeLaminate({kCarbon, kGlass}, {{1, 0.0f}, {2, 90.0f}, {2, 90.0f}, {1, 0.0f}});
    runStiffness(s);

    const double tc = kCarbon.thickness, tg = kGlass.thickness;
    const double h = 2 * tc + 2 * tg;
    const double z[5] = {-h / 2, -h / 2 + tc, -h / 2 + tc + tg, -h / 2 + tc + 2 * tg, h / 2};
    for (int k = 0; k <= 4; ++k) {
        EXPECT_NEAR(s.laminate.plyZ[static_cast<std::size_t>(k)], z[k], 1e-6) << "plyZ " << k;
    }

    const ClosedFormQ c = closedFormQ(kCarbon);
    const ClosedFormQ g = closedFormQ(kGlass);
    // QBAR per ply: {11, 12, 22, 66}
    const double qbar[4][4] = {{c.Q11, c.Q12, c.Q22, c.Q66},
                               {g.Q22, g.Q12, g.Q11, g.Q66},
                               {g.Q22, g.Q12, g.Q11, g.Q66},
                               {c.Q11, c.Q12, c.Q22, c.Q66}};
    const int where[4][2] = {{1, 1}, {1, 2}, {2, 2}, {3, 3}};
    const LaminateMatrix& ABD = s.stiffness.ABD;
    const double scaleA = c.Q11 * h;
    const double scaleD = c.Q11 * h * h * h / 12;
    for (int e = 0; e < 4; ++e) {
        double A = 0.0, D = 0.0;
        for (int k = 0; k < 4; ++k) {
            A += (z[k + 1] - z[k]) * qbar[k][e];
            D += (z[k + 1] * z[k + 1] * z[k + 1] - z[k] * z[k] * z[k]) / 3 * qbar[k][e];
        }
        const int i = where[e][0], j = where[e][1];
        expectNearRelative(ABD(i, j), A, scaleA, 1e-6, entry("A", i, j));
        expectNearRelative(ABD(i + 3, j + 3), D, scaleD, 1e-6, entry("D", i, j));
        expectNearRelative(ABD(i, j + 3), 0.0, scaleA * h, 1e-6, entry("B", i, j));
    }
    for (auto [i, j] : {std::pair{1, 3}, {2, 3}}) {
        EXPECT_EQ(ABD(i, j), 0.0f) << entry("A", i, j);
        EXPECT_EQ(ABD(i, j + 3), 0.0f) << entry("B", i, j);
        EXPECT_EQ(ABD(i + 3, j + 3), 0.0f) << entry("D", i, j);
    }
    expectExactlySymmetric(ABD);
}

// [+45/-45]s: the in-plane couplings A16, A26 cancel, the bending couplings
// D16, D26 do not, since the +45 plies lie farther from the mid-plane.
TEST(AbdAssemblyTest, AnglePlyCancelsInPlaneButNotBendingCoupling)
{
    AnalysisState s = makeLaminate({kCarbon}, {{1, 45.0f}, {1, -45.0f}, {1, -45.0f}, {1, 45.0f}});
    runStiffness(s);
    const LaminateMatrix& ABD = s.stiffness.ABD;
    for (int i : {1, 2}) {
        EXPECT_LT(std::abs(ABD(i, 3)), 1e-6f * ABD(1, 1)) << entry("A", i, 3);
        EXPECT_GT(std::abs(ABD(i + 3, 6)), 0.1f * ABD(4, 4)) << entry("D", i, 3);
    }
    expectExactlySymmetric(ABD);
}

// [0/90], not symmetric: B = 1/2 sum (z_k^2 - z_(k-1)^2) QBAR_k is kept as
// computed, B11 = -B22 = -t^2 (Q11 - Q22) / 2, in both off-diagonal blocks.
TEST(AbdAssemblyTest, UnsymmetricStackKeepsItsCoupling)
{
    AnalysisState s = makeLaminate({kCarbon}, {{1, 0.0f}, {1, 90.0f}});
    runStiffness(s);
    const LaminateMatrix& ABD = s.stiffness.ABD;
    const MaterialMatrices& Q = s.stiffness.Q;
    const double t = kCarbon.thickness;
    const double b11 = -t * t * (double(Q(1, 1, 1)) - Q(2, 2, 1)) / 2;
    expectNearRelative(ABD(1, 4), b11, std::abs(b11), 1e-6, "B11");
    expectNearRelative(ABD(2, 5), -b11, std::abs(b11), 1e-6, "B22");
    expectNearRelative(ABD(1, 5), 0.0, std::abs(b11), 1e-6, "B12");
    expectExactlySymmetric(ABD);
}

// Whatever [ABD] held before is replaced; a second call gives the same bits.
TEST(AbdAssemblyTest, RepeatedCallGivesTheSameMatrix)
{
    AnalysisState s = makeLaminate({kCarbon, kGlass}, {{1, 30.0f}, {2, -60.0f}, {2, -60.0f}, {1, 30.0f}});
    runStiffness(s);
    const LaminateMatrix first = s.stiffness.ABD;
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) s.stiffness.ABD(i, j) = std::numeric_limits<float>::quiet_NaN();
    }
    runStiffness(s);
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) {
            EXPECT_EQ(bits(s.stiffness.ABD(i, j)), bits(first(i, j))) << entry("ABD", i, j);
        }
    }
}

// ---------------------------------------------------------------------------
// Inversion

LaminateMatrix diagonal(const std::array<float, 6>& d)
{
    LaminateMatrix M;
    for (int i = 1; i <= 6; ++i) M(i, i) = d[static_cast<std::size_t>(i - 1)];
    return M;
}

TEST(InvertTest, DiagonalInvertsToReciprocals)
{
    for (const auto& d : {std::array<float, 6>{1, 1, 1, 1, 1, 1},
                          std::array<float, 6>{3.0f, 0.7f, 1.0e-3f, 250.0f, 7.0f, 0.11f}}) {
        const LaminateMatrix ABD = diagonal(d);
        LaminateMatrix abd;
        INVERT(6, ABD, abd);
        for (int i = 1; i <= 6; ++i) {
            for (int j = 1; j <= 6; ++j) {
                const float want = i == j ? static_cast<float>(1.0 / d[static_cast<std::size_t>(i - 1)]) : 0.0f;
                EXPECT_EQ(bits(abd(i, j)), bits(want)) << entry("abd", i, j);
            }
        }
    }
}

// Only the leading order x order block is read and written.
TEST(InvertTest, SmallerOrderUsesTheLeadingBlockOnly)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LaminateMatrix ABD;
    LaminateMatrix abd;
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) {
            ABD(i, j) = nan;
            abd(i, j) = kUntouched;
        }
    }
    // [[4 1 0] [1 3 1] [0 1 2]]^-1 = [[5 -2 1] [-2 8 -4] [1 -4 11]] / 18
    const float M[3][3] = {{4, 1, 0}, {1, 3, 1}, {0, 1, 2}};
    const double inverse[3][3] = {{5, -2, 1}, {-2, 8, -4}, {1, -4, 11}};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) ABD(i, j) = M[i - 1][j - 1];
    }
    INVERT(3, ABD, abd);
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) {
            if (i <= 3 && j <= 3) {
                EXPECT_NEAR(abd(i, j), inverse[i - 1][j - 1] / 18, 1e-6) << entry("abd", i, j);
            } else {
                EXPECT_EQ(abd(i, j), kUntouched) << entry("abd", i, j);
            }
        }
    }
}

// No pivoting: a zero leading pivot is divided by, even where a row exchange
// would have found the inverse ([[0 1] [1 0]] is its own inverse). The
// non-finite values flow into [abd].
TEST(InvertTest, ZeroPivotGivesNonFiniteValuesWithoutRowExchange)
{
    LaminateMatrix ABD;
    ABD(1, 2) = 1.0f;
    ABD(2, 1) = 1.0f;
    LaminateMatrix abd;
    INVERT(2, ABD, abd);
    bool anyNonFinite = false;
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 2; ++j) anyNonFinite = anyNonFinite || !std::isfinite(abd(i, j));
    }
    EXPECT_TRUE(anyNonFinite);
}

struct StackCase {
    const char* name;
    std::vector<Ply> plies;
};

class InvertLaminateTest : public ::testing::TestWithParam<StackCase> {};

// [ABD] x [abd] is the identity within single-precision rounding, and
// [ABD] itself is not changed by the inversion.
TEST_P(InvertLaminateTest, ProductWithAbdIsTheIdentity)
{
    AnalysisState s = makeLaminate({kCarbon, kGlass}, GetParam().plies);
    runStiffness(s);
    const LaminateMatrix ABD = s.stiffness.ABD;
    LaminateMatrix& abd = s.stiffness.abd;
    INVERT(6, s.stiffness.ABD, abd);

    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) {
            EXPECT_EQ(bits(s.stiffness.ABD(i, j)), bits(ABD(i, j))) << entry("ABD", i, j);
            double sum = 0.0;
            for (int k = 1; k <= 6; ++k) sum += double(ABD(i, k)) * double(abd(k, j));
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-5) << entry("ABD x abd", i, j);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, InvertLaminateTest,
    ::testing::Values(StackCase{"CrossPly", {{1, 0.0f}, {1, 90.0f}, {1, 90.0f}, {1, 0.0f}}},
                      StackCase{"AnglePly", {{1, 45.0f}, {1, -45.0f}, {1, -45.0f}, {1, 45.0f}}},
                      StackCase{"QuasiIsotropicHybrid",
                                {{1, 0.0f}, {2, 45.0f}, {1, -45.0f}, {2, 90.0f},
                                 {2, 90.0f}, {1, -45.0f}, {2, 45.0f}, {1, 0.0f}}},
                      StackCase{"UnsymmetricCrossPly", {{1, 0.0f}, {2, 90.0f}}},
                      StackCase{"UnsymmetricOffAxis", {{1, 30.0f}, {2, -15.0f}, {1, 70.0f}}}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

// A cross-ply has no shear coupling: every [abd] entry that couples row or
// column 3 or 6 to the others is exactly 0, as in [ABD].
TEST(InvertTest, CrossPlyShearCouplingsStayExactlyZero)
{
    AnalysisState s = makeLaminate({kCarbon, kGlass}, {{1, 0.0f}, {2, 90.0f}, {1, 90.0f}, {1, 90.0f},
                                                      {2, 90.0f}, {1, 0.0f}});
    runStiffness(s);
    INVERT(6, s.stiffness.ABD, s.stiffness.abd);
    for (int shear : {3, 6}) {
        for (int other : {1, 2, 4, 5}) {
            EXPECT_EQ(s.stiffness.ABD(shear, other), 0.0f) << entry("ABD", shear, other);
            EXPECT_EQ(s.stiffness.abd(shear, other), 0.0f) << entry("abd", shear, other);
            EXPECT_EQ(s.stiffness.abd(other, shear), 0.0f) << entry("abd", other, shear);
        }
    }
}

// ---------------------------------------------------------------------------
// Thermal resultants and laminate expansion

// Two plies with hand-picked values that are exact in single precision, and
// a [QBAR] that is deliberately not symmetric, so that a transposed index
// shows. Ply 1 spans z = -1 .. 0.5, ply 2 spans 0.5 .. 2.
//   ply 1: [QBAR]{alpha} = {2.75, 8, 13.25}; x 1.5 = {4.125, 12, 19.875};
//          x (0.25 - 1) / 2 = {-1.03125, -3, -4.96875}
//   ply 2: [QBAR]{alpha} = {0, 6, -3.5};     x 1.5 = {0, 9, -5.25};
//          x (4 - 0.25) / 2 = {0, 11.25, -6.5625}
TEST(ThermalResultantsTest, IntegratesQbarTimesAlphaThroughTheThickness)
{
    PlyMatrices QBAR;
    PlyExpansions alpha;
    PlyCoordinates z{};
    const float q1[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const float q2[3][3] = {{2, 0, 1}, {0, 3, 0}, {1, 0, 4}};
    const float a1[3] = {1.0f, 0.5f, 0.25f};
    const float a2[3] = {0.5f, 2.0f, -1.0f};
    for (int i = 1; i <= 3; ++i) {
        alpha(i, 1) = a1[i - 1];
        alpha(i, 2) = a2[i - 1];
        for (int j = 1; j <= 3; ++j) {
            QBAR(i, j, 1) = q1[i - 1][j - 1];
            QBAR(i, j, 2) = q2[i - 1][j - 1];
        }
    }
    z[0] = -1.0f;
    z[1] = 0.5f;
    z[2] = 2.0f;
    z[3] = 100.0f;  // beyond the plies: must not be read

    Resultants NT;
    for (int i = 1; i <= 6; ++i) NT(i) = kUntouched;
    THERMAL(2, QBAR, alpha, z, NT);

    const float expected[6] = {4.125f, 21.0f, 14.625f, -1.03125f, 8.25f, -11.53125f};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(NT(i), expected[i - 1]) << "NT(" << i << ")";
}

// alpha x and alpha y are rows 1 and 2 of [abd] times all six resultants, the
// moment resultants included. The other rows are not read.
TEST(ThermalResultantsTest, EffectUsesRowsOneAndTwoOfAbd)
{
    LaminateMatrix abd;
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) abd(i, j) = std::numeric_limits<float>::quiet_NaN();
    }
    const float row1[6] = {1, 2, 3, 4, 5, 6};
    const float row2[6] = {-1, 0.5f, 2, -2, 1, 0.25f};
    Resultants NT;
    for (int j = 1; j <= 6; ++j) {
        abd(1, j) = row1[j - 1];
        abd(2, j) = row2[j - 1];
        NT(j) = static_cast<float>(j);
    }
    float alphaX = kUntouched;
    float alphaY = kUntouched;
    EFFECT(abd, NT, alphaX, alphaY);
    EXPECT_EQ(alphaX, 91.0f);  // 1 + 4 + 9 + 16 + 25 + 36
    EXPECT_EQ(alphaY, 4.5f);   // -1 + 1 + 6 - 8 + 5 + 1.5
}

// Each addition is rounded to single precision, in increasing j: 1 + 2^-25
// rounds back to 1, five times over. Summed in double, or from j = 6 down,
// the small terms would add up to 1 + 2^-23.
TEST(ThermalResultantsTest, EffectRoundsAfterEveryAddition)
{
    LaminateMatrix abd;
    Resultants NT;
    const float small = std::ldexp(1.0f, -25);
    for (int j = 1; j <= 6; ++j) {
        abd(1, j) = 1.0f;
        abd(2, j) = 1.0f;
        NT(j) = j == 1 ? 1.0f : small;
    }
    float alphaX = 0.0f;
    float alphaY = 0.0f;
    EFFECT(abd, NT, alphaX, alphaY);
    EXPECT_EQ(alphaX, 1.0f);
    EXPECT_EQ(alphaY, 1.0f);
}

struct LaminateExpansionCase {
    const char* name;
    Material material;
    std::vector<float> halfStack;  // angles, bottom to mid-plane; mirrored above
    double alphaX, alphaY;
};

Material withExpansion(Material m, float alp11, float alp22)
{
    m.ALP11 = alp11;
    m.ALP22 = alp22;
    return m;
}

// A balanced cross-ply strains equally in x and y:
// alpha = ((Q11 + Q12) ALP11 + (Q12 + Q22) ALP22) / (Q11 + Q22 + 2 Q12).
double crossPlyExpansion(const Material& m)
{
    const ClosedFormQ q = closedFormQ(m);
    return ((q.Q11 + q.Q12) * m.ALP11 + (q.Q12 + q.Q22) * m.ALP22) / (q.Q11 + q.Q22 + 2 * q.Q12);
}

class LaminateExpansionTest : public ::testing::TestWithParam<LaminateExpansionCase> {};

TEST_P(LaminateExpansionTest, LaminateStageGivesTheFreeExpansion)
{
    const LaminateExpansionCase& c = GetParam();
    std::vector<Ply> plies;
    for (float a : c.halfStack) plies.push_back({1, a});
    for (auto it = c.halfStack.rbegin(); it != c.halfStack.rend(); ++it) plies.push_back({1, *it});
    AnalysisState s = makeLaminate({c.material}, plies);
    runLaminateStage(s);

    const double scale = std::max(std::abs(c.material.ALP11), std::abs(c.material.ALP22));
    if (scale == 0.0) {
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(s.expansion.thermalResultants(i), 0.0f) << i;
        EXPECT_EQ(s.expansion.alphaX, 0.0f);
        EXPECT_EQ(s.expansion.alphaY, 0.0f);
        return;
    }
    EXPECT_NEAR(s.expansion.alphaX, c.alphaX, 1e-5 * scale);
    EXPECT_NEAR(s.expansion.alphaY, c.alphaY, 1e-5 * scale);
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, LaminateExpansionTest,
    ::testing::Values(
        LaminateExpansionCase{"ZeroDegreeStack", kCarbon, {0, 0, 0}, kCarbon.ALP11, kCarbon.ALP22},
        LaminateExpansionCase{"BalancedCrossPly", kCarbon, {0, 90, 0, 90},
                              crossPlyExpansion(kCarbon), crossPlyExpansion(kCarbon)},
        LaminateExpansionCase{"BalancedCrossPlyGlass", kGlass, {90, 0},
                              crossPlyExpansion(kGlass), crossPlyExpansion(kGlass)},
        LaminateExpansionCase{"EqualCoefficientsQuasiIsotropic", withExpansion(kCarbon, 5.0e-6f, 5.0e-6f),
                              {0, 45, -45, 90}, 5.0e-6, 5.0e-6},
        LaminateExpansionCase{"ZeroCoefficients", withExpansion(kGlass, 0.0f, 0.0f), {30, -60, 90}, 0.0, 0.0}),
    [](const ::testing::TestParamInfo<LaminateExpansionCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Counts: slots beyond materialCount and plyCount keep what they held.

TEST(LaminateStageTest, SlotsBeyondTheCountsAreLeftUntouched)
{
    AnalysisState s = makeLaminate({kCarbon, kGlass}, {{1, 30.0f}, {2, -30.0f}, {2, -30.0f}, {1, 30.0f}});
    StiffnessSet& st = s.stiffness;
    for (int k = 1; k <= kMaxMaterials; ++k) {
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) st.Q(i, j, k) = kUntouched;
        }
    }
    for (int p = 1; p <= kMaxPlies; ++p) {
        for (int i = 1; i <= 3; ++i) {
            s.expansion.plyAlphaXY(i, p) = kUntouched;
            for (int j = 1; j <= 3; ++j) st.QBAR(i, j, p) = kUntouched;
        }
    }
    s.laminate.plyZ.fill(kUntouched);
    runStiffness(s);

    for (int k = 1; k <= kMaxMaterials; ++k) {
        const bool used = k <= 2;
        EXPECT_EQ(st.Q(1, 1, k) == kUntouched, !used) << "Q of material " << k;
        EXPECT_EQ(st.Q(3, 3, k) == kUntouched, !used) << "Q of material " << k;
    }
    for (int p = 1; p <= kMaxPlies; ++p) {
        const bool used = p <= 4;
        EXPECT_EQ(st.QBAR(1, 1, p) == kUntouched, !used) << "QBAR of ply " << p;
        EXPECT_EQ(st.QBAR(3, 2, p) == kUntouched, !used) << "QBAR of ply " << p;
        EXPECT_EQ(s.expansion.plyAlphaXY(1, p) == kUntouched, !used) << "alpha of ply " << p;
        EXPECT_EQ(s.expansion.plyAlphaXY(3, p) == kUntouched, !used) << "alpha of ply " << p;
    }
    for (std::size_t k = 0; k <= static_cast<std::size_t>(kMaxPlies); ++k) {
        EXPECT_EQ(s.laminate.plyZ[k] == kUntouched, k > 4) << "plyZ " << k;
    }
}

// ---------------------------------------------------------------------------
// Single-precision order of evaluation. Each expected value is formed here
// from the formula as written: named values stored as float, the arithmetic
// of one formula in double, left to right. A change of order, a missing
// single-precision store, float arithmetic or a fused multiply-add changes
// some of these bits.

// Rounds to single precision through a volatile store, so that the optimiser
// cannot keep an expected value in double: GCC 12 at -O3 has been seen to
// drop the float roundings of an unrolled, vectorised accumulation.
float f(double x)
{
    volatile float stored = static_cast<float>(x);
    return stored;
}
double d(float x) { return x; }

TEST(LaminateOrderTest, QuewAndQbarBitForBitOverAnAngleSweep)
{
    // The isotropic material makes Q11 - Q12 - 2 Q66 a rounding residue.
    for (const Material& mat : {kCarbon, kGlass, kSoftShear, kStiffMatrix, kAluminium}) {
        AnalysisState s = makeLaminate({mat}, {});
        for (int degrees = -180; degrees <= 180; ++degrees) {
            const int i = 1;
            s.laminate.plyCount = 1;
            s.laminate.plyMaterial(i) = 1;
            s.laminate.plyAngleRad(i) = radians(static_cast<float>(degrees));
            runStiffness(s);
            SCOPED_TRACE(degrees);

            const float nu21 = f(d(mat.NU12) * d(mat.E22) / d(mat.E11));
            const float delta = f(1.0 - d(nu21) * d(mat.NU12));
            const float Q11 = f(d(mat.E11) / d(delta));
            const float Q12 = f(d(mat.NU12) * d(mat.E22) / d(delta));
            const float Q22 = f(d(mat.E22) / d(delta));
            const float Q66 = mat.G12;
            ASSERT_EQ(bits(s.stiffness.Q(1, 1, 1)), bits(Q11));
            ASSERT_EQ(bits(s.stiffness.Q(1, 2, 1)), bits(Q12));
            ASSERT_EQ(bits(s.stiffness.Q(2, 2, 1)), bits(Q22));

            const float theta = s.laminate.plyAngleRad(i);
            float m = f(std::cos(d(theta)));
            float n = f(std::sin(d(theta)));
            if (theta == 0.0f) m = 1.0f, n = 0.0f;
            if (theta == 1.5707964f) m = 0.0f, n = 1.0f;
            const float m2 = f(d(m) * d(m)), m3 = f(d(m) * d(m2)), m4 = f((d(m) * d(m)) * (d(m) * d(m)));
            const float n2 = f(d(n) * d(n)), n3 = f(d(n) * d(n2)), n4 = f((d(n) * d(n)) * (d(n) * d(n)));

            const float q11 = f(2 * (2 * d(Q66) + d(Q12)) * d(m2) * d(n2) + d(Q11) * d(m4) + d(Q22) * d(n4));
            const float q12 = f((d(Q11) + d(Q22) - 4 * d(Q66)) * d(m2) * d(n2) + d(Q12) * (d(m4) + d(n4)));
            const float q13 = f((d(Q11) - d(Q12) - 2 * d(Q66)) * d(m3) * d(n)
                                + (d(Q12) - d(Q22) + 2 * d(Q66)) * d(m) * d(n3));
            const float q22 = f(2 * (2 * d(Q66) + d(Q12)) * d(m2) * d(n2) + d(Q11) * d(n4) + d(Q22) * d(m4));
            const float q23 = f((d(Q11) - d(Q12) - 2 * d(Q66)) * d(m) * d(n3)
                                + (d(Q12) - d(Q22) + 2 * d(Q66)) * d(m3) * d(n));
            const float q33 = f((d(Q11) + d(Q22) - 2 * d(Q12) - 2 * d(Q66)) * d(m2) * d(n2)
                                + d(Q66) * (d(m4) + d(n4)));
            const float expected[3][3] = {{q11, q12, q13}, {q12, q22, q23}, {q13, q23, q33}};
            for (int r = 1; r <= 3; ++r) {
                for (int c = 1; c <= 3; ++c) {
                    EXPECT_EQ(bits(s.stiffness.QBAR(r, c, i)), bits(expected[r - 1][c - 1])) << entry("QBAR", r, c);
                }
            }

            // Ply expansion: the ALP22 term is rounded before the ALP11 term is added.
            const float mc = f(std::cos(d(theta)));
            const float ns = f(std::sin(d(theta)));
            const float alphaX = f(d(mc) * d(mc) * d(mat.ALP11) + d(f(d(ns) * d(ns) * d(mat.ALP22))));
            const float alphaY = f(d(ns) * d(ns) * d(mat.ALP11) + d(f(d(mc) * d(mc) * d(mat.ALP22))));
            const float alphaXY = f(2 * d(mc) * d(ns) * (d(mat.ALP11) - d(mat.ALP22)));
            EXPECT_EQ(bits(s.expansion.plyAlphaXY(1, i)), bits(alphaX));
            EXPECT_EQ(bits(s.expansion.plyAlphaXY(2, i)), bits(alphaY));
            EXPECT_EQ(bits(s.expansion.plyAlphaXY(3, i)), bits(alphaXY));
        }
    }
}

// An unsymmetric 24-ply hybrid of three materials and eleven angles, its
// stiffness and ply expansion built.
AnalysisState hybridLaminate()
{
    const float angles[] = {0.0f, 30.0f, -45.0f, 90.0f, 17.0f, -60.0f, 75.0f, 45.0f, -81.0f, 5.0f, -90.0f};
    std::vector<Ply> plies;
    for (int k = 0; k < 24; ++k) plies.push_back({k % 3 + 1, angles[k % 11]});
    AnalysisState s = makeLaminate({kCarbon, kGlass, kSoftShear}, plies);
    runStiffness(s);
    return s;
}

// [ABD] of the hybrid: every accumulator is rounded after each ply's term, B
// and D are halved and divided by three once at the end, the powers of z are
// formed and subtracted.
TEST(LaminateOrderTest, AbdBitForBit)
{
    const AnalysisState s = hybridLaminate();
    const PlyStack& l = s.laminate;
    const PlyMatrices& QBAR = s.stiffness.QBAR;
    const int n = l.plyCount;

    PlyCoordinates z{};
    z[0] = f(-d(l.totalThickness) / 2);
    for (std::size_t k = 1; k <= static_cast<std::size_t>(n); ++k) {
        z[k] = f(d(z[k - 1]) + d(s.materials.THICKNESS(l.plyMaterial(static_cast<int>(k)))));
    }
    for (std::size_t k = 0; k <= static_cast<std::size_t>(n); ++k) {
        EXPECT_EQ(bits(l.plyZ[k]), bits(z[k])) << "plyZ " << k;
    }

    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            float A = 0.0f, B = 0.0f, D = 0.0f;
            for (int k = 1; k <= n; ++k) {
                const float zk = z[static_cast<std::size_t>(k)], zp = z[static_cast<std::size_t>(k - 1)];
                const float q = QBAR(i, j, k);
                A = f(d(A) + (d(zk) - d(zp)) * d(q));
                B = f(d(B) + (d(zk) * d(zk) - d(zp) * d(zp)) * d(q));
                D = f(d(D) + (d(zk) * d(zk) * d(zk) - d(zp) * d(zp) * d(zp)) * d(q));
            }
            B = f(d(B) / 2);
            D = f(d(D) / 3);
            EXPECT_EQ(bits(s.stiffness.ABD(i, j)), bits(A)) << entry("A", i, j);
            EXPECT_EQ(bits(s.stiffness.ABD(i, j + 3)), bits(B)) << entry("B", i, j);
            EXPECT_EQ(bits(s.stiffness.ABD(i + 3, j)), bits(B)) << entry("B", i, j);
            EXPECT_EQ(bits(s.stiffness.ABD(i + 3, j + 3)), bits(D)) << entry("D", i, j);
        }
    }
}

// [ABD] is written whole, whatever it held before: its four 3 x 3 blocks
// cover every entry.
TEST(LaminateOrderTest, AbdOverwritesEveryEntry)
{
    const AnalysisState built = hybridLaminate();
    AnalysisState s = built;
    for (int i = 1; i <= kLaminateOrder; ++i) {
        for (int j = 1; j <= kLaminateOrder; ++j) {
            s.stiffness.ABD(i, j) = std::numeric_limits<float>::quiet_NaN();
        }
    }
    PlyStack& l = s.laminate;
    ABDMATR(l.plyCount, l.totalThickness, l.plyZ, s.stiffness.QBAR, s.stiffness.ABD,
            s.materials.THICKNESS, l.plyMaterial);
    for (int i = 1; i <= kLaminateOrder; ++i) {
        for (int j = 1; j <= kLaminateOrder; ++j) {
            EXPECT_EQ(bits(s.stiffness.ABD(i, j)), bits(built.stiffness.ABD(i, j))) << entry("ABD", i, j);
        }
    }
}

// The thermal resultants and the laminate expansion of the hybrid: each
// accumulator rounded after each term.
TEST(LaminateOrderTest, ThermalResultantsAndExpansionBitForBit)
{
    const AnalysisState s = hybridLaminate();
    const PlyStack& l = s.laminate;
    const PlyMatrices& QBAR = s.stiffness.QBAR;
    const PlyExpansions& alpha = s.expansion.plyAlphaXY;
    const int n = l.plyCount;
    const PlyCoordinates& z = l.plyZ;

    float NT[7] = {};
    for (int k = 1; k <= n; ++k) {
        const float zk = z[static_cast<std::size_t>(k)], zp = z[static_cast<std::size_t>(k - 1)];
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                NT[i] = f(d(NT[i]) + d(QBAR(i, j, k)) * d(alpha(j, k)) * (d(zk) - d(zp)));
                NT[i + 3] = f(d(NT[i + 3]) + d(QBAR(i, j, k)) * d(alpha(j, k)) * (d(zk) * d(zk) - d(zp) * d(zp)) / 2);
            }
        }
    }
    Resultants thermal;
    THERMAL(n, QBAR, alpha, l.plyZ, thermal);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(bits(thermal(i)), bits(NT[i])) << "NT(" << i << ")";

    LaminateMatrix abd;
    INVERT(6, s.stiffness.ABD, abd);
    float alphaX = 0.0f, alphaY = 0.0f;
    EFFECT(abd, thermal, alphaX, alphaY);
    float sumX = 0.0f, sumY = 0.0f;
    for (int j = 1; j <= 6; ++j) sumX = f(d(sumX) + d(abd(1, j)) * d(thermal(j)));
    for (int j = 1; j <= 6; ++j) sumY = f(d(sumY) + d(abd(2, j)) * d(thermal(j)));
    EXPECT_EQ(bits(alphaX), bits(sumX));
    EXPECT_EQ(bits(alphaY), bits(sumY));
}

// One Gauss-Jordan pass on a 2 x 2 matrix, traced by hand. The values are
// chosen so that a multiplication by 1/p instead of the division, or single-
// precision arithmetic inside a formula, gives different bits.
TEST(LaminateOrderTest, GaussJordanBitForBit)
{
    const float a = 3.0f, b = 2.5f, c = 2.5f, e = 7.0f;
    LaminateMatrix ABD;
    ABD(1, 1) = a;
    ABD(1, 2) = b;
    ABD(2, 1) = c;
    ABD(2, 2) = e;
    LaminateMatrix abd;
    INVERT(2, ABD, abd);

    // W = [a b 1 0; c e 0 1]. Pivot 1: divide row 1 by a, clear column 1 of row 2.
    float w12 = f(d(b) / d(a)), w13 = f(1.0 / d(a)), w14 = f(0.0 / d(a));
    float f2 = c;
    float w22 = f(d(e) - d(f2) * d(w12)), w23 = f(0.0 - d(f2) * d(w13)), w24 = f(1.0 - d(f2) * d(w14));
    // Pivot 2: divide row 2 by its diagonal, clear column 2 of row 1.
    const float p = w22;
    w23 = f(d(w23) / d(p));
    w24 = f(d(w24) / d(p));
    const float f1 = w12;
    w13 = f(d(w13) - d(f1) * d(w23));
    w14 = f(d(w14) - d(f1) * d(w24));

    EXPECT_EQ(bits(abd(1, 1)), bits(w13));
    EXPECT_EQ(bits(abd(1, 2)), bits(w14));
    EXPECT_EQ(bits(abd(2, 1)), bits(w23));
    EXPECT_EQ(bits(abd(2, 2)), bits(w24));
    // Rounding makes the inverse of this symmetric matrix slightly unsymmetric.
    EXPECT_NE(bits(abd(1, 2)), bits(abd(2, 1)));
}

}  // namespace
}  // namespace keldrim

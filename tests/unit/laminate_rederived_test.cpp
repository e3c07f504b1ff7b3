// The laminate stage against an independent re-derivation in double
// precision, matched to four significant digits, for a graphite/epoxy lamina
// (E1 = 181 GPa, E2 = 10.3 GPa, nu12 = 0.28, G12 = 7.17 GPa):
//   the reduced stiffness [Q] of the lamina;
//   the transformed reduced stiffness [QBAR] at 60 degrees;
//   [A], [B] and [D] of the unsymmetric [0/30/-45] laminate of 5 mm plies,
//   ply 1 (0 degrees) at the face z = -7.5 mm.
// Every expected figure is computed by laminate_rederived_figures.py beside
// this file, an evaluation in double precision of the classical lamination
// theory formulas that shares no code with the program, rounded to four
// significant digits:
//   Q11 = E1 / (1 - nu12 nu21), Q12 = nu12 E2 / (1 - nu12 nu21),
//   Q22 = E2 / (1 - nu12 nu21), Q66 = G12, nu21 = nu12 E2 / E1;
//   QBAR by the usual fourth-power rotation with c = cos 60, s = sin 60;
//   A, B, D = sums over the plies of QBAR (z_k - z_k-1),
//   QBAR (z_k^2 - z_k-1^2) / 2 and QBAR (z_k^3 - z_k-1^3) / 3.
// SI units throughout: Pa, Pa m, Pa m^2, Pa m^3.
#include <gtest/gtest.h>

#include <cmath>

#include "input/input.h"
#include "laminate/lamination.h"
#include "state/analysis_state.h"

namespace keldrim {
namespace {

struct Entry {
    int i;
    int j;
    double expected;  // laminate_rederived_figures.py, four significant digits
};

// Equal to the expected figure when rounded to four significant digits.
void expectFourDigits(double expected, float computed, const char* what, int i, int j)
{
    const double tolerance = 0.5e-3 * std::pow(10.0, std::floor(std::log10(std::fabs(expected))));
    EXPECT_NEAR(computed, expected, tolerance * 1.0001) << what << "(" << i << ", " << j << ")";
}

// A symmetric 3 x 3 block: each entry off the diagonal, element(i, j), equals
// its mirror element(j, i).
template <typename Element>
void expectSymmetric(const Entry (&entries)[6], Element element, const char* what)
{
    for (const Entry& e : entries) {
        if (e.i != e.j) {
            EXPECT_EQ(element(e.j, e.i), element(e.i, e.j))
                << what << "(" << e.i << ", " << e.j << ")";
        }
    }
}

class RederivedGraphiteEpoxy : public ::testing::Test {
protected:
    void SetUp() override
    {
        m.materialCount = 1;
        m.E11(1) = 181.0e9f;
        m.E22(1) = 10.3e9f;
        m.NU12(1) = 0.28f;
        m.G12(1) = 7.17e9f;
        m.THICKNESS(1) = 0.005f;
        QUEW(m.E11, m.E22, m.NU12, m.G12, k.Q, m.materialCount);
    }

    void stack(std::initializer_list<float> degrees)
    {
        p.plyCount = 0;
        p.totalThickness = 0.0f;
        for (const float angle : degrees) {
            ++p.plyCount;
            p.plyMaterial(p.plyCount) = 1;
            p.plyAngle(p.plyCount) = angle;
            p.plyAngleRad(p.plyCount) = angleInRadians(angle);
            p.totalThickness += m.THICKNESS(1);
        }
        QBAR(k.Q, k.QBAR, p.plyAngleRad, p.plyMaterial, p.plyCount);
        ABDMATR(p.plyCount, p.totalThickness, p.plyZ, k.QBAR, k.ABD, m.THICKNESS, p.plyMaterial);
    }

    MaterialTable m;
    PlyStack p;
    StiffnessSet k;
};

TEST_F(RederivedGraphiteEpoxy, ReducedStiffnessOfTheLamina)
{
    const Entry Q[] = {{1, 1, 181.8e9}, {1, 2, 2.897e9}, {2, 2, 10.35e9}, {3, 3, 7.170e9}};
    for (const Entry& e : Q) {
        expectFourDigits(e.expected, k.Q(e.i, e.j, 1), "Q", e.i, e.j);
    }
}

TEST_F(RederivedGraphiteEpoxy, TransformedStiffnessAtSixtyDegrees)
{
    stack({60.0f});
    const Entry QBAR[] = {{1, 1, 23.65e9}, {1, 2, 32.46e9}, {1, 3, 20.05e9},
                          {2, 2, 109.4e9}, {2, 3, 54.19e9}, {3, 3, 36.74e9}};
    for (const Entry& e : QBAR) {
        expectFourDigits(e.expected, k.QBAR(e.i, e.j, 1), "QBAR", e.i, e.j);
    }
    expectSymmetric(QBAR, [&](int i, int j) { return k.QBAR(i, j, 1); }, "QBAR");
}

TEST_F(RederivedGraphiteEpoxy, ExtensionalCouplingAndBendingStiffnessOfTheThreePlyLaminate)
{
    stack({0.0f, 30.0f, -45.0f});
    const Entry A[] = {{1, 1, 1.739e9}, {1, 2, 3.884e8}, {1, 3, 5.663e7},
                       {2, 2, 4.533e8}, {2, 3, -1.141e8}, {3, 3, 4.525e8}};
    const Entry B[] = {{1, 1, -3.129e6}, {1, 2, 9.855e5}, {1, 3, -1.072e6},
                       {2, 2, 1.158e6}, {2, 3, -1.072e6}, {3, 3, 9.855e5}};
    const Entry D[] = {{1, 1, 3.343e4}, {1, 2, 6.461e3}, {1, 3, -5.240e3},
                       {2, 2, 9.320e3}, {2, 3, -5.596e3}, {3, 3, 7.663e3}};
    for (const Entry& e : A) {
        expectFourDigits(e.expected, k.ABD(e.i, e.j), "A", e.i, e.j);
    }
    for (const Entry& e : B) {
        expectFourDigits(e.expected, k.ABD(e.i, e.j + 3), "B", e.i, e.j);
        // [ABD] holds [B] twice: above the diagonal and below it.
        EXPECT_EQ(k.ABD(e.i + 3, e.j), k.ABD(e.i, e.j + 3)) << "B(" << e.i << ", " << e.j << ")";
    }
    for (const Entry& e : D) {
        expectFourDigits(e.expected, k.ABD(e.i + 3, e.j + 3), "D", e.i, e.j);
    }
    expectSymmetric(A, [&](int i, int j) { return k.ABD(i, j); }, "A");
    expectSymmetric(B, [&](int i, int j) { return k.ABD(i, j + 3); }, "B");
    expectSymmetric(D, [&](int i, int j) { return k.ABD(i + 3, j + 3); }, "D");
}

}  // namespace
}  // namespace keldrim

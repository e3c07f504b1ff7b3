// A published worked example, matched to the four significant digits the book
// prints: A. K. Kaw, Mechanics of Composite Materials, 2nd ed. (CRC Press,
// 2006), graphite/epoxy (E1 = 181 GPa, E2 = 10.3 GPa, nu12 = 0.28,
// G12 = 7.17 GPa):
//   Example 2.6: the reduced stiffness [Q] of the lamina;
//   Example 2.7: the transformed reduced stiffness [QBAR] at 60 degrees;
//   Example 4.2: [A], [B] and [D] of the unsymmetric [0/30/-45] laminate of
//   5 mm plies, ply 1 (0 degrees) at the face z = -7.5 mm.
// SI units throughout: Pa, Pa m, Pa m^2, Pa m^3.
#include <gtest/gtest.h>

#include <cmath>

#include "input/input.h"
#include "laminate/laminate.h"
#include "state/analysis_state.h"

namespace keldrim {
namespace {

struct Entry {
    int i;
    int j;
    double printed;  // the book's value, four significant digits
};

// Equal to the printed value when rounded to four significant digits.
void expectFourDigits(double printed, float computed, const char* what, int i, int j)
{
    const double tolerance = 0.5e-3 * std::pow(10.0, std::floor(std::log10(std::fabs(printed))));
    EXPECT_NEAR(computed, printed, tolerance * 1.0001) << what << "(" << i << ", " << j << ")";
}

class KawGraphiteEpoxy : public ::testing::Test {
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

TEST_F(KawGraphiteEpoxy, ReducedStiffnessOfTheLamina)
{
    const Entry book[] = {{1, 1, 181.8e9}, {1, 2, 2.897e9}, {2, 2, 10.35e9}, {3, 3, 7.170e9}};
    for (const Entry& e : book) {
        expectFourDigits(e.printed, k.Q(e.i, e.j, 1), "Q", e.i, e.j);
    }
}

TEST_F(KawGraphiteEpoxy, TransformedStiffnessAtSixtyDegrees)
{
    stack({60.0f});
    const Entry book[] = {{1, 1, 23.65e9}, {1, 2, 32.46e9}, {1, 3, 20.05e9},
                          {2, 2, 109.4e9}, {2, 3, 54.19e9}, {3, 3, 36.74e9}};
    for (const Entry& e : book) {
        expectFourDigits(e.printed, k.QBAR(e.i, e.j, 1), "QBAR", e.i, e.j);
        EXPECT_EQ(k.QBAR(e.j, e.i, 1), k.QBAR(e.i, e.j, 1));
    }
}

TEST_F(KawGraphiteEpoxy, ExtensionalCouplingAndBendingStiffnessOfTheThreePlyLaminate)
{
    stack({0.0f, 30.0f, -45.0f});
    const Entry A[] = {{1, 1, 1.739e9}, {1, 2, 3.884e8}, {1, 3, 5.663e7},
                       {2, 2, 4.533e8}, {2, 3, -1.141e8}, {3, 3, 4.525e8}};
    const Entry B[] = {{1, 1, -3.129e6}, {1, 2, 9.855e5}, {1, 3, -1.072e6},
                       {2, 2, 1.158e6}, {2, 3, -1.072e6}, {3, 3, 9.855e5}};
    const Entry D[] = {{1, 1, 3.343e4}, {1, 2, 6.461e3}, {1, 3, -5.240e3},
                       {2, 2, 9.320e3}, {2, 3, -5.596e3}, {3, 3, 7.663e3}};
    for (const Entry& e : A) {
        expectFourDigits(e.printed, k.ABD(e.i, e.j), "A", e.i, e.j);
        EXPECT_EQ(k.ABD(e.j, e.i), k.ABD(e.i, e.j));
    }
    for (const Entry& e : B) {
        expectFourDigits(e.printed, k.ABD(e.i, e.j + 3), "B", e.i, e.j);
        EXPECT_EQ(k.ABD(e.i + 3, e.j), k.ABD(e.i, e.j + 3));
    }
    for (const Entry& e : D) {
        expectFourDigits(e.printed, k.ABD(e.i + 3, e.j + 3), "D", e.i, e.j);
    }
}

}  // namespace
}  // namespace keldrim

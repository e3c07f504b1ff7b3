// Thermal buckling of the S1-supported plate: the plate is held at its
// assembly strains, so a temperature change dT from assembly produces
// Nxx = -dT (A11 ax + A12 ay) and Nyy = -dT (A12 ax + A22 ay). For every
// mode (m, n), m, n = 1..50, the dT that buckles it; the one of smallest
// magnitude is reported as a temperature, tAssembly + dT.
//
// Every named value is a float; each formula is evaluated in double in the
// order its parentheses give and rounded once when it is stored.

#include <cmath>

#include "plate/bending_terms.h"
#include "plate/plate.h"

namespace keldrim {
namespace {

using plate_detail::BendingEntries;
using plate_detail::bendingEntries;
using plate_detail::modeStiffness;

constexpr int kModeCount = 50;

}  // namespace

void THERM(float a, float b, const LaminateMatrix& ABD, float alphaX, float alphaY,
           float tAssembly, float& criticalTemperature, std::int32_t& modeM1,
           std::int32_t& modeN1)
{
    const double pi = double(kPi);
    const double B = double(b);
    const double A11 = double(ABD(1, 1));
    const double A12 = double(ABD(1, 2));
    const double A22 = double(ABD(2, 2));
    const BendingEntries D = bendingEntries(ABD);
    const double ax = double(alphaX);
    const double ay = double(alphaY);

    // The search runs on local copies and stores them at the end. The
    // comparison is strict: the first mode wins a tie, and an infinite or
    // not-a-number dT is never taken.
    float critical = 1.0E30f;
    std::int32_t criticalM = modeM1;
    std::int32_t criticalN = modeN1;
    const float R = float(double(a) / B);
    const double r = double(R);
    for (int m = 1; m <= kModeCount; ++m) {
        const double fm = double(m);
        for (int n = 1; n <= kModeCount; ++n) {
            const double fn = double(n);
            const float Dmn = modeStiffness(fm, fn, R, D);
            const float Cy = float((fn * fn) * (A12 * ax + A22 * ay));
            const float Cx = float(((fm / r) * (fm / r)) * (A11 * ax + A12 * ay));
            const float dT = float((double(Dmn) / (double(Cy) + double(Cx)))
                                   * ((pi / ((r * r) * B)) * (pi / ((r * r) * B))));
            if (std::fabs(dT) < std::fabs(critical)) {
                critical = dT;
                criticalM = m;
                criticalN = n;
            }
        }
    }
    criticalTemperature = float(double(critical) + double(tAssembly));
    modeM1 = criticalM;
    modeN1 = criticalN;
}

}  // namespace keldrim

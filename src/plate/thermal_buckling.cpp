// Thermal buckling of the S1-supported plate: the plate is held at its
// assembly strains, so a temperature change dT from assembly produces
// Nxx = -dT (A11 ax + A12 ay) and Nyy = -dT (A12 ax + A22 ay). For every
// mode (m, n), m, n = 1..50, the dT that buckles it; the one of smallest
// magnitude is reported as a temperature, tAssembly + dT.
//
// Every named value is a float; each formula is evaluated in double in the
// order its parentheses give and rounded once when it is stored.

#include "plate/bending_terms.h"
#include "plate/mode_search.h"
#include "plate/solutions.h"

namespace keldrim {

using plate_detail::BendingEntries;
using plate_detail::bendingEntries;
using plate_detail::forEveryMode;
using plate_detail::InPlaneEntries;
using plate_detail::inPlaneEntries;
using plate_detail::kNoCandidateYet;
using plate_detail::ModeSearch;
using plate_detail::modeStiffness;

void THERM(float a, float b, const LaminateMatrix& ABD, float alphaX, float alphaY,
           float tAssembly, float& criticalTemperature, std::int32_t& modeM1,
           std::int32_t& modeN1, int modesM, int modesN)
{
    const double pi = double(kPi);
    const double B = double(b);
    const InPlaneEntries E = inPlaneEntries(ABD);
    const BendingEntries D = bendingEntries(ABD);
    const double ax = double(alphaX);
    const double ay = double(alphaY);

    const float R = float(double(a) / B);
    const double r = double(R);
    ModeSearch search{kNoCandidateYet, modeM1, modeN1};
    forEveryMode([&](int m, int n) {
        const double fm = double(m);
        const double fn = double(n);
        const float Dmn = modeStiffness(fm, fn, R, D);
        const float Cy = float((fn * fn) * (E.A12 * ax + E.A22 * ay));
        const float Cx = float(((fm / r) * (fm / r)) * (E.A11 * ax + E.A12 * ay));
        const float dT = float((double(Dmn) / (double(Cy) + double(Cx)))
                               * ((pi / ((r * r) * B)) * (pi / ((r * r) * B))));
        search.offer(dT, m, n);
    }, modesM, modesN);
    criticalTemperature = float(double(search.value) + double(tAssembly));
    modeM1 = search.m;
    modeN1 = search.n;
}

}  // namespace keldrim

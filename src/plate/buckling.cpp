// Mechanical buckling of the S4-supported plate: for every mode (m, n),
// m, n = 1..50, the in-plane load that satisfies the mode's buckling
// condition, keeping the one of smallest magnitude. Option 1 grows Nxx with
// Nyy constant, option 2 grows Nyy with Nxx constant, and any other option
// grows Nxx with Nyy = k Nxx, keeping the smallest tensile (or zero) and the
// smallest compressive solution separately.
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

// A running search for the candidate of smallest magnitude. The strict
// comparison keeps the first mode on a tie and never takes an infinity or a
// not-a-number value.
struct ModeSearch {
    float load;
    std::int32_t m;
    std::int32_t n;

    void offer(float Nc, int modeM, int modeN)
    {
        if (std::fabs(Nc) < std::fabs(load)) {
            load = Nc;
            m = modeM;
            n = modeN;
        }
    }
};

}  // namespace

void BUCK1(float a, float b, const LaminateMatrix& ABD, const LoadSlots& loadValues,
           std::int32_t bucklingOption, float& criticalLoad1, std::int32_t& modeM1,
           std::int32_t& modeN1, float& criticalLoad2, std::int32_t& modeM2,
           std::int32_t& modeN2)
{
    const double pi = double(kPi);
    const double A = double(a);
    const double B = double(b);
    const BendingEntries D = bendingEntries(ABD);
    const double Nxx = double(loadValues(1));
    const double Nyy = double(loadValues(2));
    const double k = double(loadValues(2));

    const float R = float(A / B);
    const double r = double(R);
    ModeSearch first{1.0E30f, modeM1, modeN1};
    ModeSearch second{-1.0E30f, modeM2, modeN2};

    for (int m = 1; m <= kModeCount; ++m) {
        const double fm = double(m);
        for (int n = 1; n <= kModeCount; ++n) {
            const double fn = double(n);
            if (bucklingOption == 1) {
                // Nxx grows, Nyy held.
                const float Dmn = modeStiffness(fm, fn, R, D);
                const float Nt = float(((((fn * A) * r) / pi) * (((fn * A) * r) / pi)) * Nyy);
                const float Nc = float(-((double(Dmn) + double(Nt)) * ((pi / (fm * A)) * (pi / (fm * A)))));
                first.offer(Nc, m, n);
            } else if (bucklingOption == 2) {
                // Nyy grows, Nxx held.
                const float Dmn = modeStiffness(fm, fn, R, D);
                const float Nt = float((((fm * A) / pi) * ((fm * A) / pi)) * Nxx);
                const float Nc = float(-((double(Dmn) + double(Nt))
                                         * ((pi / ((fn * B) * (r * r))) * (pi / ((fn * B) * (r * r))))));
                first.offer(Nc, m, n);
            } else {
                // Nxx grows with Nyy = k Nxx; the sign of the solution picks the search.
                const float D3 = float((((fn * A) * (fn * A)) * ((fn * A) * (fn * A))) * D.D22
                                       + ((((fm * B) * (fm * B)) * ((fm * B) * (fm * B))) * D.D11
                                          + (((D.D66 * 2.0) + D.D12) * 2.0)
                                                * ((((fm * fn) * A) * B) * (((fm * fn) * A) * B))));
                const float Nc = float(-(((pi * pi) * double(D3))
                                         / (((A * B) * (A * B)) * ((fm * B) * (fm * B) + ((fn * A) * (fn * A)) * k))));
                if (Nc < 0.0f) {
                    second.offer(Nc, m, n);
                } else {
                    first.offer(Nc, m, n);
                }
            }
        }
    }

    criticalLoad1 = first.load;
    modeM1 = first.m;
    modeN1 = first.n;
    criticalLoad2 = second.load;
    modeM2 = second.m;
    modeN2 = second.n;
}

}  // namespace keldrim

// Mechanical buckling of the S4-supported plate: for every mode (m, n),
// m, n = 1..50, the in-plane load that satisfies the mode's buckling
// condition, keeping the one of smallest magnitude. Option 1 grows Nxx with
// Nyy constant, option 2 grows Nyy with Nxx constant, and any other option
// grows Nxx with Nyy = k Nxx, keeping the smallest tensile (or zero) and the
// smallest compressive solution separately.
//
// Every named value is a float; each formula is evaluated in double in the
// order its parentheses give and rounded once when it is stored.

#include "plate/bending_terms.h"
#include "plate/mode_search.h"
#include "plate/solutions.h"

namespace keldrim {
namespace {

using plate_detail::BendingEntries;
using plate_detail::bendingEntries;
using plate_detail::forEveryMode;
using plate_detail::kNoCandidateYet;
using plate_detail::ModeSearch;
using plate_detail::modeStiffness;

// What every mode's buckling load is formed from.
struct Plate {
    double A;  // a
    double B;  // b
    float R;   // a / b
    BendingEntries D;
};

constexpr double kPiD = double(kPi);

// Nxx that buckles mode (m, n) with Nyy held.
float nxxGrowing(const Plate& p, double fm, double fn, double Nyy)
{
    const double pi = kPiD;
    const double A = p.A;
    const double r = double(p.R);
    const float Dmn = modeStiffness(fm, fn, p.R, p.D);
    const float Nt = float(((((fn * A) * r) / pi) * (((fn * A) * r) / pi)) * Nyy);
    return float(-((double(Dmn) + double(Nt)) * ((pi / (fm * A)) * (pi / (fm * A)))));
}

// Nyy that buckles mode (m, n) with Nxx held.
float nyyGrowing(const Plate& p, double fm, double fn, double Nxx)
{
    const double pi = kPiD;
    const double A = p.A;
    const double B = p.B;
    const double r = double(p.R);
    const float Dmn = modeStiffness(fm, fn, p.R, p.D);
    const float Nt = float((((fm * A) / pi) * ((fm * A) / pi)) * Nxx);
    return float(-((double(Dmn) + double(Nt))
                   * ((pi / ((fn * B) * (r * r))) * (pi / ((fn * B) * (r * r))))));
}

// Nxx that buckles mode (m, n) with Nyy = k Nxx.
float nxxGrowingInRatio(const Plate& p, double fm, double fn, double k)
{
    const double pi = kPiD;
    const double A = p.A;
    const double B = p.B;
    const BendingEntries& D = p.D;
    const float D3 = float((((fn * A) * (fn * A)) * ((fn * A) * (fn * A))) * D.D22
                           + ((((fm * B) * (fm * B)) * ((fm * B) * (fm * B))) * D.D11
                              + (((D.D66 * 2.0) + D.D12) * 2.0)
                                    * ((((fm * fn) * A) * B) * (((fm * fn) * A) * B))));
    return float(-(((pi * pi) * double(D3))
                   / (((A * B) * (A * B)) * ((fm * B) * (fm * B) + ((fn * A) * (fn * A)) * k))));
}

}  // namespace

void BUCK1(float a, float b, const LaminateMatrix& ABD, const LoadSlots& loadValues,
           Growth growth, float& criticalLoad1, std::int32_t& modeM1,
           std::int32_t& modeN1, float& criticalLoad2, std::int32_t& modeM2,
           std::int32_t& modeN2, int modesM, int modesN)
{
    const Plate plate{double(a), double(b), float(double(a) / double(b)), bendingEntries(ABD)};
    const double Nxx = double(loadValues(LoadSlot::Nxx));
    const double Nyy = double(loadValues(LoadSlot::Nyy));
    const double k = double(loadValues(LoadSlot::RatioK));

    // The first search takes every candidate of options 1 and 2 and the
    // tensile (or zero) ones of option 3; the second the compressive ones.
    ModeSearch first{kNoCandidateYet, modeM1, modeN1};
    ModeSearch second{-kNoCandidateYet, modeM2, modeN2};
    forEveryMode([&](int m, int n) {
        const double fm = double(m);
        const double fn = double(n);
        if (growth == Growth::Nxx) {
            first.offer(nxxGrowing(plate, fm, fn, Nyy), m, n);
        } else if (growth == Growth::Nyy) {
            first.offer(nyyGrowing(plate, fm, fn, Nxx), m, n);
        } else {
            const float Nc = nxxGrowingInRatio(plate, fm, fn, k);
            (Nc < 0.0f ? second : first).offer(Nc, m, n);
        }
    }, modesM, modesN);

    criticalLoad1 = first.value;
    modeM1 = first.m;
    modeN1 = first.n;
    criticalLoad2 = second.value;
    modeM2 = second.m;
    modeN2 = second.n;
}

}  // namespace keldrim

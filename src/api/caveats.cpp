// The caveats of a plate result. The in-plane loads of each deflection case
// are those its closed form reads: the applied Nxx and Nyy (S4 supports), the
// thermal resultants of the held in-plane strains (S1), or the applied Nxx
// with the Nyy that S1 supports along y = 0, b develop by Poisson coupling and
// the temperature change (S2/S1). A mode (m, n) of the simply supported plate
// carries them while its bending stiffness exceeds their softening:
//   m^4 D11 + 2 (D12 + 2 D66) (m n r)^2 + (n r)^4 D22
//     + (a / pi)^2 (m^2 Nxx + (n r)^2 Nyy) > 0,   r = a / b,
// the form every closed form and buckling search of the program is written
// in. Computed in double from the stored single-precision values.

#include "api/caveats.h"

#include <cmath>
#include <limits>

#include "plate/mode_search.h"
#include "plate/plate.h"

namespace keldrim::api_detail {

namespace {

struct InPlaneLoads {
    double Nxx = 0.0;
    double Nyy = 0.0;
};

double entry(const Laminate& laminate, int i, int j)
{
    return double(laminate.ABD[std::size_t(i)][std::size_t(j)]);
}

InPlaneLoads inPlaneLoads(const Laminate& laminate, const Loading& loading)
{
    const Temperatures& t = loading.temperatures;
    // The change from assembly to service, as the closed forms form it.
    const double dTa = double(float(double(t.assembly) - double(t.stressFree)));
    const double dTs = double(float(double(t.service) - double(t.stressFree)));
    const double cooling = dTa - dTs;
    const double A11 = entry(laminate, 0, 0);
    const double A12 = entry(laminate, 0, 1);
    const double A22 = entry(laminate, 1, 1);
    const double ax = double(laminate.alphaX);
    const double ay = double(laminate.alphaY);
    switch (loading.kind) {
    case Case::SinusoidalS1:
        return {cooling * (A11 * ax + A12 * ay), cooling * (A12 * ax + A22 * ay)};
    case Case::SinusoidalS2S1:
        return {double(loading.Nxx),
                (A12 / A11) * double(loading.Nxx) + cooling * ((A11 * A22 - A12 * A12) * ay) / A11};
    default:
        return {double(loading.Nxx), double(loading.Nyy)};
    }
}

}  // namespace

void findPastBuckling(const Laminate& laminate, const Plate& plate, const Loading& loading,
                      float firstDeflection, Caveats& caveats)
{
    const InPlaneLoads N = inPlaneLoads(laminate, loading);
    if (!(N.Nxx < 0.0) && !(N.Nyy < 0.0)) {
        return;  // no compression: no mode is softened
    }
    const double pi = double(kPi);
    const double a = double(plate.a);
    const double r = a / double(plate.b);
    const double D11 = entry(laminate, 3, 3);
    const double D12 = entry(laminate, 3, 4);
    const double D22 = entry(laminate, 4, 4);
    const double D66 = entry(laminate, 5, 5);
    const double scale = (a / pi) * (a / pi);

    // The smallest factor on the in-plane loads at which a mode buckles.
    double smallest = std::numeric_limits<double>::infinity();
    plate_detail::forEveryMode([&](int m, int n) {
        const double fm = double(m);
        const double fnr = double(n) * r;
        const double softening = -scale * (fm * fm * N.Nxx + fnr * fnr * N.Nyy);
        if (!(softening > 0.0)) {
            return;
        }
        const double stiffness = fm * fm * fm * fm * D11 +
                                 2.0 * (D12 + 2.0 * D66) * (fm * fnr) * (fm * fnr) +
                                 fnr * fnr * fnr * fnr * D22;
        // A mode without bending stiffness is a material's fault, said as such.
        if (!(stiffness > 0.0)) {
            return;
        }
        const double factor = stiffness / softening;
        if (factor < smallest) {
            smallest = factor;
            caveats.pastBucklingMode = {float(factor * N.Nxx), float(factor * N.Nyy), m, n};
        }
    });
    caveats.pastBuckling = smallest <= 1.0;
    if (!caveats.pastBuckling) {
        caveats.pastBucklingMode = {};
    }
    // The (1, 1) mode's own evidence where the loads soften it: a deflection
    // against its load (or an infinite one, the mode at buckling), which the
    // single-precision closed form may show at the very edge. A not-a-number
    // decides nothing.
    const float load = loading.transverse;
    const bool softened = -(N.Nxx + r * r * N.Nyy) > 0.0;
    if (!caveats.pastBuckling && softened && !std::isnan(firstDeflection) && !std::isnan(load) &&
        load != 0.0f &&
        (std::isinf(firstDeflection) || std::signbit(firstDeflection) != std::signbit(load))) {
        caveats.pastBuckling = true;
        caveats.pastBucklingMode = {float(N.Nxx), float(N.Nyy), 1, 1};
    }
}

void findHeldLoadBuckling(const AnalysisState& state, const Loading& loading, int modesM,
                          int modesN, Caveats& caveats)
{
    if (loading.growth != Growth::Nxx && loading.growth != Growth::Nyy) {
        return;
    }
    // The held load grown alone, the other load zero: option 2 for a held
    // Nyy, option 1 for a held Nxx. A held load that does not compress
    // buckles nothing.
    const bool heldNyy = loading.growth == Growth::Nxx;
    if (!((heldNyy ? loading.Nyy : loading.Nxx) < 0.0f)) {
        return;
    }
    LoadSlots alone = state.loadCase.loadValues;
    alone(LoadSlot::Nxx) = 0.0f;
    alone(LoadSlot::Nyy) = 0.0f;
    float critical = 0.0f;
    float unused = 0.0f;
    std::int32_t m = 0;
    std::int32_t n = 0;
    std::int32_t m2 = 0;
    std::int32_t n2 = 0;
    BUCK1(state.plate.a, state.plate.b, state.stiffness.ABD, alone, heldNyy ? NyyGrows : NxxGrows,
          critical, m, n, unused, m2, n2, modesM, modesN);
    const float held = heldNyy ? loading.Nyy : loading.Nxx;
    if (m == 0 || !(critical < 0.0f) || !(held <= critical)) {
        return;
    }
    caveats.heldLoadBuckles = true;
    caveats.heldAlone = heldNyy ? CriticalLoad{0.0f, critical, m, n} : CriticalLoad{critical, 0.0f, m, n};
}

}  // namespace keldrim::api_detail

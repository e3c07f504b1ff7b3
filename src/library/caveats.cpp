// The caveats of a plate result. The in-plane loads of each deflection case
// are those its closed form reads: the applied Nxx and Nyy (S4 supports), the
// thermal resultants of the held in-plane strains (S1), or the applied Nxx
// with the Nyy that S1 supports along y = 0, b develop by Poisson coupling and
// the temperature change (S2/S1). A mode (m, n) of the simply supported plate
// carries them while its bending stiffness exceeds their softening:
//   m^4 D11 + 2 (D12 + 2 D66) (m n r)^2 + (n r)^4 D22
//     + (a / pi)^2 (m^2 Nxx + (n r)^2 Nyy) > 0,   r = a / b,
// the form every closed form and buckling search of the program is written
// in; the bending stiffness of each mode is the searches' own
// (plate_detail::modeStiffness), the loads' term is formed in double.

#include "library/caveats.h"

#include <cmath>
#include <limits>

#include "plate/bending_terms.h"
#include "plate/mode_search.h"
#include "plate/solutions.h"

namespace keldrim::library_detail {

namespace {

struct InPlaneLoads {
    double Nxx = 0.0;
    double Nyy = 0.0;
};

InPlaneLoads inPlaneLoads(const AnalysisState& state, const Loading& loading)
{
    const Temperatures& t = loading.temperatures;
    // The change from assembly to service, as the closed forms form it.
    const double dTa = double(float(double(t.assembly) - double(t.stressFree)));
    const double dTs = double(float(double(t.service) - double(t.stressFree)));
    const double cooling = dTa - dTs;
    const plate_detail::InPlaneEntries E = plate_detail::inPlaneEntries(state.stiffness.ABD);
    const double ax = double(state.expansion.alphaX);
    const double ay = double(state.expansion.alphaY);
    switch (loading.kind) {
    case Case::SinusoidalS1:
        return {cooling * (E.A11 * ax + E.A12 * ay), cooling * (E.A12 * ax + E.A22 * ay)};
    case Case::SinusoidalS2S1:
        return {double(loading.Nxx), (E.A12 / E.A11) * double(loading.Nxx) +
                                         cooling * ((E.A11 * E.A22 - E.A12 * E.A12) * ay) / E.A11};
    default:
        return {double(loading.Nxx), double(loading.Nyy)};
    }
}

}  // namespace

void findPastBuckling(const AnalysisState& state, const Loading& loading, float firstDeflection,
                      Caveats& caveats)
{
    const InPlaneLoads N = inPlaneLoads(state, loading);
    if (!(N.Nxx < 0.0) && !(N.Nyy < 0.0)) {
        return;  // no compression: no mode is softened
    }
    const double pi = double(kPi);
    const double a = double(state.plate.a);
    // The aspect ratio and the modes' bending stiffness as the closed forms
    // and the buckling searches form them (scaled by a^4 / pi^4).
    const float R = float(a / double(state.plate.b));
    const double r = double(R);
    const plate_detail::BendingEntries D = plate_detail::bendingEntries(state.stiffness.ABD);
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
        const double stiffness = double(plate_detail::modeStiffness(fm, double(n), R, D));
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
    BUCK1(state.plate.a, state.plate.b, state.stiffness.ABD, alone, heldNyy ? Growth::Nyy : Growth::Nxx,
          critical, m, n, unused, m2, n2, modesM, modesN);
    const float held = heldNyy ? loading.Nyy : loading.Nxx;
    if (m == 0 || !(critical < 0.0f) || !(held <= critical)) {
        return;
    }
    caveats.heldLoadBuckles = true;
    caveats.heldAlone = heldNyy ? CriticalLoad{0.0f, critical, m, n} : CriticalLoad{critical, 0.0f, m, n};
}

}  // namespace keldrim::library_detail

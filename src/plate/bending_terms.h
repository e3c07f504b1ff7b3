// Internal to the plate solutions: the entries of [ABD] they read, widened to
// double once (exactly), and the bending stiffness of one half-wave mode,
// shared by the closed forms, the Navier series and both buckling searches.
#pragma once

#include "state/analysis_state.h"

namespace keldrim::plate_detail {

// A11, A12, A22: the in-plane stiffness.
struct InPlaneEntries {
    double A11;
    double A12;
    double A22;
};

inline InPlaneEntries inPlaneEntries(const LaminateMatrix& ABD)
{
    return {double(ABD(1, 1)), double(ABD(1, 2)), double(ABD(2, 2))};
}

// D11, D12, D22, D66: the bending stiffness.
struct BendingEntries {
    double D11;
    double D12;
    double D22;
    double D66;
};

inline BendingEntries bendingEntries(const LaminateMatrix& ABD)
{
    return {double(ABD(4, 4)), double(ABD(4, 5)), double(ABD(5, 5)), double(ABD(6, 6))};
}

// Dmn: the bending stiffness of mode (m, n), scaled by a^4 / pi^4.
inline float modeStiffness(double fm, double fn, float R, const BendingEntries& D)
{
    const double r = double(R);
    return float((((fm * fm) * (fm * fm)) * D.D11
                  + (((D.D66 * 2.0) + D.D12) * 2.0) * (((fm * fn) * r) * ((fm * fn) * r)))
                 + (((fn * r) * (fn * r)) * ((fn * r) * (fn * r))) * D.D22);
}

}  // namespace keldrim::plate_detail

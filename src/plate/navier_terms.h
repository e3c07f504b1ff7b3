// The load coefficients of the Navier series, shared by the convergence
// studies and their tests: Q(m, n) of the uniform pressure, the central
// patch load and the centre point load, each a float formed in the order the
// program forms it, from sines tabulated once per odd half-wave number.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "plate/bending_terms.h"
#include "state/analysis_state.h"

namespace keldrim::plate_detail {

// One double per odd half-wave number k = 2i + 1, i = 0..49.
using OddTable = std::array<double, kMaxSeriesSteps>;

// The steps of a study of maxTerms (at most the table's 50).
inline int seriesSteps(std::int32_t maxTerms)
{
    return std::min(maxTerms, std::int32_t{kMaxSeriesSteps});
}

inline std::size_t oddIndex(int k)
{
    return static_cast<std::size_t>((k - 1) / 2);
}

// sin((fk * pi) / divisor) for the odd k of the first `steps` steps.
inline OddTable oddSines(int steps, double divisor)
{
    const double pi = double(kPi);
    OddTable table{};
    for (int i = 0; i < steps; ++i) {
        const double fk = double(2 * i + 1);
        table[static_cast<std::size_t>(i)] = std::sin((fk * pi) / divisor);
    }
    return table;
}

// What every term of a study reads, formed once: the bending entries, the
// in-plane loads, the plate's sides and its aspect ratio R (a float, as the
// series forms it).
struct SeriesPlate {
    BendingEntries D;
    double Nxx;
    double Nyy;
    double A;
    double B;
    float R;
    double r;

    SeriesPlate(float a, float b, const LaminateMatrix& ABD, const LoadSlots& loadValues)
        : D(bendingEntries(ABD)), Nxx(double(loadValues(LoadSlot::Nxx))),
          Nyy(double(loadValues(LoadSlot::Nyy))), A(double(a)), B(double(b)),
          R(float(A / B)), r(double(R))
    {
    }

    // The centre deflection of a sum S of the terms Q / DEN.
    float deflection(float S) const
    {
        const double pi = double(kPi);
        return float(((((r * B) / pi) * ((r * B) / pi)) * (((r * B) / pi) * ((r * B) / pi))) * double(S));
    }
};

// Uniform pressure q: Q = 16 q sin(m pi / 2) sin(n pi / 2) / (pi^2 m n).
struct UniformCoefficients {
    double L;
    OddTable halfSine;

    UniformCoefficients(int steps, const LoadSlots& loadValues)
        : L(double(loadValues(LoadSlot::Transverse))), halfSine(oddSines(steps, 2.0))
    {
    }

    float operator()(int m, int n) const
    {
        const double pi = double(kPi);
        const double fm = double(m);
        const double fn = double(n);
        const float d = float((fm * fn) * (pi * pi));
        float t = float(L * 16.0);
        t = float(halfSine[oddIndex(m)] * double(t));
        return float((halfSine[oddIndex(n)] * double(t)) / double(d));
    }
};

// Total load P spread over the central (a/2) x (b/2) patch:
// Q = 64 P sin(m pi / 2) sin(n pi / 2) sin(m pi / 4) sin(n pi / 4) / (pi^2 m n a b).
struct PatchCoefficients {
    double L;
    double A;
    double B;
    OddTable halfSine;
    OddTable quarterSine;

    PatchCoefficients(int steps, float a, float b, const LoadSlots& loadValues)
        : L(double(loadValues(LoadSlot::Transverse))), A(double(a)), B(double(b)),
          halfSine(oddSines(steps, 2.0)), quarterSine(oddSines(steps, 4.0))
    {
    }

    float operator()(int m, int n) const
    {
        const double pi = double(kPi);
        const double fm = double(m);
        const double fn = double(n);
        float u = float(halfSine[oddIndex(n)]);
        u = float(halfSine[oddIndex(m)] * double(u));
        u = float(quarterSine[oddIndex(m)] * double(u));
        u = float(quarterSine[oddIndex(n)] * double(u));
        const float d = float((((fm * fn) * A) * B) * (pi * pi));
        float t = float(L * 64.0);
        t = float(halfSine[oddIndex(m)] * double(t));
        return float(((halfSine[oddIndex(n)] * double(t)) * double(u)) / double(d));
    }
};

// Point load P at the centre: Q = 4 P (-1)^((m + n)/2 - 1) sin(m pi / 2) sin(n pi / 2) / (a b).
struct PointCoefficients {
    double L;
    double A;
    double B;
    OddTable halfSine;

    PointCoefficients(int steps, float a, float b, const LoadSlots& loadValues)
        : L(double(loadValues(LoadSlot::Transverse))), A(double(a)), B(double(b)),
          halfSine(oddSines(steps, 2.0))
    {
    }

    float operator()(int m, int n) const
    {
        const int k = (m + n) / 2 - 1;
        const double minusOnePowerK = (k % 2 == 0) ? 1.0 : -1.0;
        float t = float(L * 4.0);
        t = float(minusOnePowerK * double(t));
        t = float(halfSine[oddIndex(m)] * double(t));
        return float((halfSine[oddIndex(n)] * double(t)) / (A * B));
    }
};

}  // namespace keldrim::plate_detail

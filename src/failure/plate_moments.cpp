// The bending moments at a point of a loaded plate, from the deflection of
// the sinusoidal closed forms and of the Navier series, with D16 = D26 = 0 as
// those solutions assume:
//   w = sum W_mn sin(m pi x / a) sin(n pi y / b),
//   W_mn = q_mn / (D11 km^2 + 2 (D12 + 2 D66) km kn + D22 kn^2 + Nxx km + Nyy kn),
//   km = (m pi / a)^2, kn = (n pi / b)^2, so that
//   Mxx = sum W_mn (D11 km + D12 kn) sin sin,
//   Myy = sum W_mn (D12 km + D22 kn) sin sin,
//   Mxy = -2 D66 sum W_mn (m pi / a) (n pi / b) cos(m pi x / a) cos(n pi y / b).
// Every value in double, from the laminate's [ABD] and the loading's floats.

#include <cmath>
#include <string>

#include "keldrim/failure.h"

namespace keldrim {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Bending {
    double D11, D12, D22, D66;
};

Bending bendingOf(const Laminate& laminate)
{
    return {double(laminate.ABD[3][3]), double(laminate.ABD[3][4]), double(laminate.ABD[4][4]),
            double(laminate.ABD[5][5])};
}

// The moments of one mode of amplitude-per-load q_mn at the point, given the
// mode's sines and cosines there.
struct Mode {
    double km, kn, root;  // (m pi / a)^2, (n pi / b)^2, (m pi / a)(n pi / b)
};

Vector3d modeMoments(const Bending& D, const Vector3d& N, const Mode& k, double q, double sines,
                     double cosines)
{
    const double W = q / (D.D11 * k.km * k.km + 2.0 * (D.D12 + 2.0 * D.D66) * k.km * k.kn +
                          D.D22 * k.kn * k.kn + N[0] * k.km + N[1] * k.kn);
    return {W * (D.D11 * k.km + D.D12 * k.kn) * sines, W * (D.D12 * k.km + D.D22 * k.kn) * sines,
            -2.0 * D.D66 * W * k.root * cosines};
}

void requirePoint(const Plate& plate, double x, double y)
{
    const double a = double(plate.a);
    const double b = double(plate.b);
    if (!(x >= 0.0 && x <= a && y >= 0.0 && y <= b)) {
        throw InputError("the point (" + std::to_string(x) + ", " + std::to_string(y) +
                         ") must lie on the plate, 0 <= x <= a and 0 <= y <= b");
    }
}

}  // namespace

PlateMoments plateMoments(const Laminate& laminate, const Plate& plate, const Loading& loading,
                          double x, double y, Checks checks)
{
    if (loading.kind == Case::Buckling || loading.kind == Case::ThermalBuckling) {
        throw InputError("the buckling cases give no bending moments");
    }
    PlateMoments out;
    if (checks == Checks::Made) {
        out.orthotropy = solve(laminate, plate, loading, Checks::Made).orthotropy;
    } else {
        out.orthotropy = specialOrthotropy(laminate);
    }
    requirePoint(plate, x, y);
    const double a = double(plate.a);
    const double b = double(plate.b);
    if (loading.kind == Case::PointLoad && x == 0.5 * a && y == 0.5 * b) {
        throw InputError("the bending moments under a point load are unbounded at the load "
                         "point, the centre of the plate: choose another point");
    }
    const Bending D = bendingOf(laminate);
    const double A11 = double(laminate.ABD[0][0]);
    const double A12 = double(laminate.ABD[0][1]);
    const double A22 = double(laminate.ABD[1][1]);
    const Temperatures& t = loading.temperatures;
    const double assembly = double(t.assembly) - double(t.stressFree);
    const double service = double(t.service) - double(t.stressFree);

    switch (loading.kind) {
    case Case::SinusoidalS1: {
        // Both in-plane strains held at assembly.
        const double change = assembly - service;
        const double alphaX = double(laminate.alphaX);
        const double alphaY = double(laminate.alphaY);
        out.N = {change * (A11 * alphaX + A12 * alphaY), change * (A12 * alphaX + A22 * alphaY),
                 0.0};
        out.deltaT = service;
        break;
    }
    case Case::SinusoidalS2S1: {
        // Nxx carried; the y strain held at assembly.
        const double Nxx = double(loading.Nxx);
        out.N = {Nxx,
                 (A12 / A11) * Nxx + (assembly - service) * ((A11 * A22 - A12 * A12) *
                                                             double(laminate.alphaY)) / A11,
                 0.0};
        out.deltaT = service;
        break;
    }
    default:
        out.N = {double(loading.Nxx), double(loading.Nyy), 0.0};
        break;
    }

    const double load = double(loading.transverse);
    const double px = kPi / a;
    const double py = kPi / b;
    if (loading.kind == Case::SinusoidalS1 || loading.kind == Case::SinusoidalS2S1 ||
        loading.kind == Case::SinusoidalS4) {
        const Mode k{px * px, py * py, px * py};
        out.moments.push_back(modeMoments(D, out.N, k, load,
                                          std::sin(px * x) * std::sin(py * y),
                                          std::cos(px * x) * std::cos(py * y)));
        return out;
    }

    // The Navier series, odd m and n: entry j adds the terms whose larger
    // half-wave number is 2j - 1 to entry j - 1.
    const int steps = loading.seriesSize < kMaxSeriesSteps ? loading.seriesSize : kMaxSeriesSteps;
    if (steps < 1) {
        return out;
    }
    std::array<double, kMaxSeriesSteps> sx{}, cx{}, sy{}, cy{}, qm{}, qn{};
    for (int i = 0; i < steps; ++i) {
        const double f = double(2 * i + 1);
        const auto at = std::size_t(i);
        sx[at] = std::sin(f * px * x);
        cx[at] = std::cos(f * px * x);
        sy[at] = std::sin(f * py * y);
        cy[at] = std::cos(f * py * y);
        const double half = (i % 2 == 0) ? 1.0 : -1.0;  // sin(f pi / 2)
        switch (loading.kind) {
        case Case::UniformPressure:  // q_mn = 16 q / (pi^2 m n)
            qm[at] = 4.0 / (kPi * f);
            break;
        case Case::PatchLoad:  // q_mn = 64 P sin sin sin sin / (pi^2 m n a b)
            qm[at] = 8.0 * half * std::sin(f * kPi / 4.0) / (kPi * f);
            break;
        default:  // PointLoad: q_mn = 4 P sin(m pi / 2) sin(n pi / 2) / (a b)
            qm[at] = 2.0 * half;
            break;
        }
        qn[at] = qm[at];
    }
    const double loadScale = loading.kind == Case::UniformPressure ? load : load / (a * b);
    Vector3d sum{};
    out.moments.reserve(std::size_t(steps));
    auto add = [&](int i, int k) {
        const auto mi = std::size_t(i);
        const auto nk = std::size_t(k);
        const double fm = double(2 * i + 1) * px;
        const double fn = double(2 * k + 1) * py;
        const Vector3d term = modeMoments(D, out.N, {fm * fm, fn * fn, fm * fn},
                                          loadScale * qm[mi] * qn[nk], sx[mi] * sy[nk],
                                          cx[mi] * cy[nk]);
        for (std::size_t c = 0; c < 3; ++c) {
            sum[c] += term[c];
        }
    };
    for (int j = 0; j < steps; ++j) {
        for (int i = 0; i < j; ++i) {
            add(i, j);
            add(j, i);
        }
        add(j, j);
        out.moments.push_back(sum);
    }
    return out;
}

PlyLoad plateLoad(const PlateMoments& moments)
{
    PlyLoad load;
    load.N = moments.N;
    if (!moments.moments.empty()) {
        load.M = moments.moments.back();
    }
    load.deltaT = moments.deltaT;
    return load;
}

}  // namespace keldrim

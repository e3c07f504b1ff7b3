// Internal to the ply analysis: the failure criteria at one point, each as
// its index and as its strength ratio, from the ply-axis stresses (and
// mechanical strains) of the temperature change, held, and of the load,
// scaled: sigma(lambda) = thermal + lambda load.
#pragma once

#include <cmath>
#include <limits>

#include "keldrim/failure.h"

namespace keldrim::failure_detail {

inline constexpr double kNever = std::numeric_limits<double>::infinity();

// A material's strengths and what every criterion derives from them.
struct Limits {
    // Allowables of the maximum criteria, tension and compression per
    // component (1, 2, 12), stresses and mechanical strains.
    Vector3d stressTension, stressCompression;
    Vector3d strainTension, strainCompression;
    // Tsai-Hill: 1/Xt^2, 1/Xc^2, 1/Yt^2, 1/Yc^2, 1/S^2.
    double iXt2, iXc2, iYt2, iYc2, iS2;
    // Tsai-Wu.
    double F1, F2, F11, F22, F66, F12;
    // Hashin's matrix compression: 1/(2 ST)^2 and ((Yc/(2 ST))^2 - 1) / Yc.
    double iTwoST2, hashinLinear;
};

Limits limitsOf(const Material& material, const Strengths& s, double f12Star);

// Where a point fails: the factor on the load and the mode there.
struct Outcome {
    double ratio = kNever;
    FailureMode mode = FailureMode::None;
};

// The stresses and mechanical strains at a point, ply axes.
struct PointState {
    Vector3d thermalStress, loadStress, thermalStrain, loadStrain;
};

// The smallest mu > 0 at which A mu^2 + B mu + C reaches 1, given C < 1;
// kNever where it never does.
inline double firstCrossing(double A, double B, double C)
{
    const double c0 = C - 1.0;
    const double disc = B * B - 4.0 * A * c0;
    if (B > 0.0 || (B == 0.0 && A > 0.0)) {
        return disc < 0.0 ? kNever : (-2.0 * c0) / (B + std::sqrt(disc));
    }
    if (A <= 0.0) {
        return kNever;
    }
    return (std::sqrt(disc) - B) / (2.0 * A);
}

// Maximum stress or maximum strain: each component against its allowable
// of its sign; the first component to reach it.
inline Outcome maximumRatio(const Vector3d& a, const Vector3d& b, const Vector3d& tension,
                            const Vector3d& compression)
{
    static constexpr FailureMode tensionMode[3] = {FailureMode::FibreTension,
                                                   FailureMode::MatrixTension, FailureMode::Shear};
    static constexpr FailureMode compressionMode[3] = {
        FailureMode::FibreCompression, FailureMode::MatrixCompression, FailureMode::Shear};
    Outcome out;
    for (int i = 0; i < 3; ++i) {
        const double ai = a[std::size_t(i)];
        const double bi = b[std::size_t(i)];
        const double t = tension[std::size_t(i)];
        const double c = compression[std::size_t(i)];
        double ratio;
        bool tensile;
        if (ai >= t || ai <= -c) {
            ratio = 0.0;
            tensile = ai >= t;
        } else if (bi > 0.0) {
            ratio = (t - ai) / bi;
            tensile = true;
        } else if (bi < 0.0) {
            ratio = (-c - ai) / bi;
            tensile = false;
        } else {
            continue;
        }
        if (ratio < out.ratio) {
            out.ratio = ratio;
            out.mode = tensile ? tensionMode[i] : compressionMode[i];
        }
    }
    return out;
}

inline double maximumIndex(const Vector3d& s, const Vector3d& tension, const Vector3d& compression)
{
    double index = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
        const double r = s[i] >= 0.0 ? s[i] / tension[i] : -s[i] / compression[i];
        index = r > index ? r : index;
    }
    return index;
}

// The dominant term of a stress state, Tsai-Hill's and Tsai-Wu's mode.
inline FailureMode dominantMode(const Limits& L, const Vector3d& s)
{
    const double r1 = s[0] >= 0.0 ? s[0] / L.stressTension[0] : -s[0] / L.stressCompression[0];
    const double r2 = s[1] >= 0.0 ? s[1] / L.stressTension[1] : -s[1] / L.stressCompression[1];
    const double r6 = std::fabs(s[2]) / L.stressTension[2];
    if (r1 >= r2 && r1 >= r6) {
        return s[0] >= 0.0 ? FailureMode::FibreTension : FailureMode::FibreCompression;
    }
    if (r2 >= r6) {
        return s[1] >= 0.0 ? FailureMode::MatrixTension : FailureMode::MatrixCompression;
    }
    return FailureMode::Shear;
}

// A criterion on one piece of lambda: index(mu) = A mu^2 + B mu + C.
struct Quadratic {
    double A, B, C;
};

// Whether sigma_i is >= 0 inside a piece that starts at lo, given the
// lambda at which it changes sign (kNever if it does not for lambda > 0).
inline bool tensileAfter(double lo, double signChange, double a, double b)
{
    if (lo >= signChange) {
        return b >= 0.0;
    }
    return a > 0.0 || (a == 0.0 && b >= 0.0);
}

inline double signChange(double a, double b)
{
    const double t = -a / b;
    return (t > 0.0 && t < kNever) ? t : kNever;
}

// The strength ratio of a criterion whose form depends on the signs of
// sigma1 and sigma2: lambda split where either changes sign, each piece a
// quadratic of its own, and the first piece where the index reaches 1 (at
// its start, where the form jumps there, or inside it). Returns the ratio and
// the signs of sigma1 and sigma2 in the piece. piece(s, b, tensile1,
// tensile2) gives the quadratic in mu of the index of s + mu b.
template <typename Piece>
inline double piecewiseRatio(const Vector3d& a, const Vector3d& b, bool split1, bool split2,
                             const Piece& piece, bool& tensile1, bool& tensile2)
{
    const double t1 = split1 ? signChange(a[0], b[0]) : kNever;
    const double t2 = split2 ? signChange(a[1], b[1]) : kNever;
    const double first = t1 < t2 ? t1 : t2;
    const double second = t1 < t2 ? t2 : t1;
    const double ends[3] = {first, second, kNever};
    double lo = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double hi = ends[i];
        if (hi <= lo && i > 0) {
            continue;  // the same sign change twice
        }
        tensile1 = tensileAfter(lo, t1, a[0], b[0]);
        tensile2 = tensileAfter(lo, t2, a[1], b[1]);
        const Vector3d s = lo == 0.0 ? a : Vector3d{a[0] + lo * b[0], a[1] + lo * b[1], a[2] + lo * b[2]};
        const Quadratic q = piece(s, b, tensile1, tensile2);
        if (q.C >= 1.0) {
            return lo;
        }
        const double mu = firstCrossing(q.A, q.B, q.C);
        if (mu <= hi - lo) {
            return lo + mu;
        }
        if (hi == kNever) {
            break;
        }
        lo = hi;
    }
    return kNever;
}

// ---- the criteria's quadratics and indices -----------------------------------

inline Quadratic tsaiHill(const Limits& L, const Vector3d& s, const Vector3d& b, bool t1, bool t2)
{
    const double iX2 = t1 ? L.iXt2 : L.iXc2;
    const double iY2 = t2 ? L.iYt2 : L.iYc2;
    return {(b[0] * b[0] - b[0] * b[1]) * iX2 + b[1] * b[1] * iY2 + b[2] * b[2] * L.iS2,
            (2.0 * s[0] * b[0] - (s[0] * b[1] + s[1] * b[0])) * iX2 + 2.0 * s[1] * b[1] * iY2 +
                2.0 * s[2] * b[2] * L.iS2,
            (s[0] * s[0] - s[0] * s[1]) * iX2 + s[1] * s[1] * iY2 + s[2] * s[2] * L.iS2};
}

inline Quadratic tsaiWu(const Limits& L, const Vector3d& s, const Vector3d& b)
{
    return {L.F11 * b[0] * b[0] + L.F22 * b[1] * b[1] + L.F66 * b[2] * b[2] +
                2.0 * L.F12 * b[0] * b[1],
            L.F1 * b[0] + L.F2 * b[1] +
                2.0 * (L.F11 * s[0] * b[0] + L.F22 * s[1] * b[1] + L.F66 * s[2] * b[2] +
                       L.F12 * (s[0] * b[1] + s[1] * b[0])),
            L.F1 * s[0] + L.F2 * s[1] + L.F11 * s[0] * s[0] + L.F22 * s[1] * s[1] +
                L.F66 * s[2] * s[2] + 2.0 * L.F12 * s[0] * s[1]};
}

inline Quadratic hashinFibre(const Limits& L, const Vector3d& s, const Vector3d& b, bool t1)
{
    if (t1) {
        return {b[0] * b[0] * L.iXt2 + b[2] * b[2] * L.iS2,
                2.0 * (s[0] * b[0] * L.iXt2 + s[2] * b[2] * L.iS2),
                s[0] * s[0] * L.iXt2 + s[2] * s[2] * L.iS2};
    }
    return {b[0] * b[0] * L.iXc2, 2.0 * s[0] * b[0] * L.iXc2, s[0] * s[0] * L.iXc2};
}

inline Quadratic hashinMatrix(const Limits& L, const Vector3d& s, const Vector3d& b, bool t2)
{
    if (t2) {
        return {b[1] * b[1] * L.iYt2 + b[2] * b[2] * L.iS2,
                2.0 * (s[1] * b[1] * L.iYt2 + s[2] * b[2] * L.iS2),
                s[1] * s[1] * L.iYt2 + s[2] * s[2] * L.iS2};
    }
    return {b[1] * b[1] * L.iTwoST2 + b[2] * b[2] * L.iS2,
            2.0 * (s[1] * b[1] * L.iTwoST2 + s[2] * b[2] * L.iS2) + L.hashinLinear * b[1],
            s[1] * s[1] * L.iTwoST2 + L.hashinLinear * s[1] + s[2] * s[2] * L.iS2};
}

inline const Vector3d kNoLoad{0.0, 0.0, 0.0};

inline double tsaiHillIndex(const Limits& L, const Vector3d& s)
{
    return tsaiHill(L, s, kNoLoad, s[0] >= 0.0, s[1] >= 0.0).C;
}

inline double tsaiWuIndex(const Limits& L, const Vector3d& s)
{
    return tsaiWu(L, s, kNoLoad).C;
}

inline double hashinFibreIndex(const Limits& L, const Vector3d& s)
{
    return hashinFibre(L, s, kNoLoad, s[0] >= 0.0).C;
}

inline double hashinMatrixIndex(const Limits& L, const Vector3d& s)
{
    return hashinMatrix(L, s, kNoLoad, s[1] >= 0.0).C;
}

// ---- the strength ratios -----------------------------------------------------

inline Outcome tsaiHillRatio(const Limits& L, const Vector3d& a, const Vector3d& b)
{
    bool t1 = true, t2 = true;
    const double ratio = piecewiseRatio(
        a, b, true, true,
        [&](const Vector3d& s, const Vector3d& load, bool p1, bool p2) {
            return tsaiHill(L, s, load, p1, p2);
        },
        t1, t2);
    if (ratio == kNever) {
        return {};
    }
    return {ratio, dominantMode(L, {a[0] + ratio * b[0], a[1] + ratio * b[1], a[2] + ratio * b[2]})};
}

inline Outcome tsaiWuRatio(const Limits& L, const Vector3d& a, const Vector3d& b)
{
    const Quadratic q = tsaiWu(L, a, b);
    const double ratio = q.C >= 1.0 ? 0.0 : firstCrossing(q.A, q.B, q.C);
    if (ratio == kNever) {
        return {};
    }
    return {ratio, dominantMode(L, {a[0] + ratio * b[0], a[1] + ratio * b[1], a[2] + ratio * b[2]})};
}

inline Outcome hashinRatio(const Limits& L, const Vector3d& a, const Vector3d& b)
{
    bool f1 = true, f2 = true, m1 = true, m2 = true;
    const double fibre = piecewiseRatio(
        a, b, true, false,
        [&](const Vector3d& s, const Vector3d& load, bool p1, bool) {
            return hashinFibre(L, s, load, p1);
        },
        f1, f2);
    const double matrix = piecewiseRatio(
        a, b, false, true,
        [&](const Vector3d& s, const Vector3d& load, bool, bool p2) {
            return hashinMatrix(L, s, load, p2);
        },
        m1, m2);
    if (fibre <= matrix) {
        if (fibre == kNever) {
            return {};
        }
        return {fibre, f1 ? FailureMode::FibreTension : FailureMode::FibreCompression};
    }
    return {matrix, m2 ? FailureMode::MatrixTension : FailureMode::MatrixCompression};
}

// ---- the strength ratios alone, for the first-ply failure ------------------
//
// The same ratios as above, without the modes (the first-ply failure finds
// the mode of its one smallest point afterwards), and with the common case of
// no sign change for lambda > 0 solved as one quadratic.

inline double maximumRatioOnly(const Vector3d& a, const Vector3d& b, const Vector3d& tension,
                               const Vector3d& compression)
{
    double out = kNever;
    for (std::size_t i = 0; i < 3; ++i) {
        double ratio;
        if (a[i] >= tension[i] || a[i] <= -compression[i]) {
            ratio = 0.0;
        } else if (b[i] > 0.0) {
            ratio = (tension[i] - a[i]) / b[i];
        } else if (b[i] < 0.0) {
            ratio = (-compression[i] - a[i]) / b[i];
        } else {
            continue;
        }
        out = ratio < out ? ratio : out;
    }
    return out;
}

inline bool tensileFromStart(double a, double b)
{
    return a > 0.0 || (a == 0.0 && b >= 0.0);
}

inline double quadraticRatio(const Quadratic& q)
{
    return q.C >= 1.0 ? 0.0 : firstCrossing(q.A, q.B, q.C);
}

inline double tsaiHillRatioOnly(const Limits& L, const Vector3d& a, const Vector3d& b)
{
    if (signChange(a[0], b[0]) == kNever && signChange(a[1], b[1]) == kNever) {
        return quadraticRatio(
            tsaiHill(L, a, b, tensileFromStart(a[0], b[0]), tensileFromStart(a[1], b[1])));
    }
    return tsaiHillRatio(L, a, b).ratio;
}

inline double tsaiWuRatioOnly(const Limits& L, const Vector3d& a, const Vector3d& b)
{
    return quadraticRatio(tsaiWu(L, a, b));
}

inline double hashinRatioOnly(const Limits& L, const Vector3d& a, const Vector3d& b)
{
    double fibre, matrix;
    if (signChange(a[0], b[0]) == kNever) {
        fibre = quadraticRatio(hashinFibre(L, a, b, tensileFromStart(a[0], b[0])));
    } else {
        bool t1 = true, t2 = true;
        fibre = piecewiseRatio(
            a, b, true, false,
            [&](const Vector3d& s, const Vector3d& load, bool p1, bool) {
                return hashinFibre(L, s, load, p1);
            },
            t1, t2);
    }
    if (signChange(a[1], b[1]) == kNever) {
        matrix = quadraticRatio(hashinMatrix(L, a, b, tensileFromStart(a[1], b[1])));
    } else {
        bool t1 = true, t2 = true;
        matrix = piecewiseRatio(
            a, b, false, true,
            [&](const Vector3d& s, const Vector3d& load, bool, bool p2) {
                return hashinMatrix(L, s, load, p2);
            },
            t1, t2);
    }
    return fibre < matrix ? fibre : matrix;
}

}  // namespace keldrim::failure_detail

// Internal to the ply analysis: the failure criteria at one point, each as
// its index and as its strength ratio, from the ply-axis stresses (and
// mechanical strains) of the temperature change, held, and of the load,
// scaled: sigma(lambda) = thermal + lambda load.
#pragma once

#include <array>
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

// ---- the quadratic criteria ---------------------------------------------------
//
// Along the path sigma(lambda) = a + lambda b (a the thermal stresses, b the
// load's), each quadratic criterion of a given form (the signs that choose
// its strengths) is index(lambda) = A lambda^2 + B lambda + C, its
// coefficients sums of the same products of the components.

struct Monomials {
    double bb0, bb1, bb2, b01;   // b0^2, b1^2, b2^2, b0 b1
    double ab0, ab1, ab2, ab01;  // a0 b0, a1 b1, a2 b2, a0 b1 + a1 b0
    double aa0, aa1, aa2, a01;   // a0^2, a1^2, a2^2, a0 a1
    double a0, a1, b0, b1;
};

inline Monomials monomials(const Vector3d& a, const Vector3d& b)
{
    return {b[0] * b[0], b[1] * b[1], b[2] * b[2], b[0] * b[1],
            a[0] * b[0], a[1] * b[1], a[2] * b[2], a[0] * b[1] + a[1] * b[0],
            a[0] * a[0], a[1] * a[1], a[2] * a[2], a[0] * a[1],
            a[0],        a[1],        b[0],        b[1]};
}

struct Quadratic {
    double A, B, C;

    double at(double x) const { return (A * x + B) * x + C; }
};

// Tsai-Hill with X = Xt (tensile1) or Xc, Y = Yt (tensile2) or Yc.
inline Quadratic tsaiHill(const Limits& L, const Monomials& m, bool tensile1, bool tensile2)
{
    const double iX2 = tensile1 ? L.iXt2 : L.iXc2;
    const double iY2 = tensile2 ? L.iYt2 : L.iYc2;
    return {(m.bb0 - m.b01) * iX2 + m.bb1 * iY2 + m.bb2 * L.iS2,
            (2.0 * m.ab0 - m.ab01) * iX2 + 2.0 * (m.ab1 * iY2 + m.ab2 * L.iS2),
            (m.aa0 - m.a01) * iX2 + m.aa1 * iY2 + m.aa2 * L.iS2};
}

inline Quadratic tsaiWu(const Limits& L, const Monomials& m)
{
    return {L.F11 * m.bb0 + L.F22 * m.bb1 + L.F66 * m.bb2 + 2.0 * L.F12 * m.b01,
            L.F1 * m.b0 + L.F2 * m.b1 +
                2.0 * (L.F11 * m.ab0 + L.F22 * m.ab1 + L.F66 * m.ab2 + L.F12 * m.ab01),
            L.F1 * m.a0 + L.F2 * m.a1 + L.F11 * m.aa0 + L.F22 * m.aa1 + L.F66 * m.aa2 +
                2.0 * L.F12 * m.a01};
}

inline Quadratic hashinFibre(const Limits& L, const Monomials& m, bool tensile1)
{
    if (tensile1) {
        return {m.bb0 * L.iXt2 + m.bb2 * L.iS2, 2.0 * (m.ab0 * L.iXt2 + m.ab2 * L.iS2),
                m.aa0 * L.iXt2 + m.aa2 * L.iS2};
    }
    return {m.bb0 * L.iXc2, 2.0 * m.ab0 * L.iXc2, m.aa0 * L.iXc2};
}

inline Quadratic hashinMatrix(const Limits& L, const Monomials& m, bool tensile2)
{
    if (tensile2) {
        return {m.bb1 * L.iYt2 + m.bb2 * L.iS2, 2.0 * (m.ab1 * L.iYt2 + m.ab2 * L.iS2),
                m.aa1 * L.iYt2 + m.aa2 * L.iS2};
    }
    return {m.bb1 * L.iTwoST2 + m.bb2 * L.iS2,
            2.0 * (m.ab1 * L.iTwoST2 + m.ab2 * L.iS2) + L.hashinLinear * m.b1,
            m.aa1 * L.iTwoST2 + L.hashinLinear * m.a1 + m.aa2 * L.iS2};
}

// ---- indices: each criterion at a stress state ---------------------------------

inline double tsaiHillIndex(const Limits& L, const Vector3d& s)
{
    return tsaiHill(L, monomials(s, {}), s[0] >= 0.0, s[1] >= 0.0).C;
}

inline double tsaiWuIndex(const Limits& L, const Vector3d& s)
{
    return tsaiWu(L, monomials(s, {})).C;
}

inline double hashinIndex(const Limits& L, const Vector3d& s)
{
    const Monomials m = monomials(s, {});
    const double fibre = hashinFibre(L, m, s[0] >= 0.0).C;
    const double matrix = hashinMatrix(L, m, s[1] >= 0.0).C;
    return fibre > matrix ? fibre : matrix;
}

// ---- strength ratios -------------------------------------------------------------

// The smallest lambda > lo at which q reaches 1, given q(lo) < 1; kNever where
// it never does.
inline double crossingAfter(const Quadratic& q, double lo)
{
    const double c0 = q.C - 1.0;
    const double disc = q.B * q.B - 4.0 * q.A * c0;
    if (q.A > 0.0) {  // one root past lo: the larger
        const double root = std::sqrt(disc > 0.0 ? disc : 0.0);
        return q.B > 0.0 ? (-2.0 * c0) / (q.B + root) : (root - q.B) / (2.0 * q.A);
    }
    if (q.A == 0.0) {
        return q.B > 0.0 ? -c0 / q.B : kNever;
    }
    // Concave: the smaller root, where the top lies past lo and reaches 1.
    if (disc < 0.0 || -q.B / (2.0 * q.A) <= lo) {
        return kNever;
    }
    return (-2.0 * c0) / (q.B + std::sqrt(disc));
}

// The lambda > 0 at which a + lambda b changes sign, or kNever.
inline double signChange(double a, double b)
{
    if (a == 0.0 || b == 0.0 || (a < 0.0) == (b < 0.0)) {
        return kNever;
    }
    const double t = -a / b;
    return t < kNever ? t : kNever;
}

// Whether a + lambda b is >= 0 just after lambda = 0.
inline bool tensileFromStart(double a, double b)
{
    return a > 0.0 || (a == 0.0 && b >= 0.0);
}

// Where sigma1 and sigma2 change sign along the path, and their signs at its start.
struct SignChanges {
    double change1, change2;  // the lambda of each change, or kNever
    bool tensile1, tensile2;  // the signs just after lambda = 0 (>= 0: tensile)
};

inline SignChanges signChanges(const Vector3d& a, const Vector3d& b)
{
    return {signChange(a[0], b[0]), signChange(a[1], b[1]), tensileFromStart(a[0], b[0]),
            tensileFromStart(a[1], b[1])};
}

// The strength ratio of a criterion whose form depends on the signs of sigma1
// (where split1) and sigma2 (where split2): lambda split where either
// changes sign, each piece with the form of its signs, and the first piece
// where the index reaches 1, at its start (where the form jumps there) or
// inside it. form(tensile1, tensile2) gives the piece's quadratic; tensile1
// and tensile2 are left at the signs of the piece where it fails.
template <typename Form>
inline double splitRatio(const Vector3d& b, const SignChanges& signs, bool split1, bool split2,
                         const Form& form, bool& tensile1, bool& tensile2)
{
    const double change1 = split1 ? signs.change1 : kNever;
    const double change2 = split2 ? signs.change2 : kNever;
    tensile1 = signs.tensile1;
    tensile2 = signs.tensile2;
    Quadratic q = form(tensile1, tensile2);
    if (q.C >= 1.0) {
        return 0.0;
    }
    double lo = 0.0;
    double hi = change1 < change2 ? change1 : change2;
    for (;;) {
        const double r = crossingAfter(q, lo);
        if (r <= hi || hi == kNever) {
            return r;
        }
        lo = hi;
        if (change1 == lo) {
            tensile1 = b[0] >= 0.0;
        }
        if (change2 == lo) {
            tensile2 = b[1] >= 0.0;
        }
        const double next1 = change1 > lo ? change1 : kNever;
        const double next2 = change2 > lo ? change2 : kNever;
        hi = next1 < next2 ? next1 : next2;
        q = form(tensile1, tensile2);
        if (q.at(lo) >= 1.0) {
            return lo;
        }
    }
}

// ---- each criterion at a point ------------------------------------------------
//
// The strength ratio of one criterion at a point and, where mode is given, its
// mode there. pointRatios forms every criterion from these; the first-ply
// failure forms only those it needs, with the same arithmetic (the same bits).

// What the quadratic criteria share at a point.
struct PathTerms {
    Monomials m;
    SignChanges signs;

    PathTerms(const Vector3d& a, const Vector3d& b)
        : m(monomials(a, b)), signs(signChanges(a, b))
    {
    }
};

inline FailureMode dominantAt(const Limits& L, const PointState& p, double r)
{
    const Vector3d& a = p.thermalStress;
    const Vector3d& b = p.loadStress;
    return r == kNever ? FailureMode::None
                       : dominantMode(L, {a[0] + r * b[0], a[1] + r * b[1], a[2] + r * b[2]});
}

inline double maxStressRatio(const Limits& L, const PointState& p, FailureMode* mode)
{
    const Outcome o = maximumRatio(p.thermalStress, p.loadStress, L.stressTension,
                                   L.stressCompression);
    if (mode) {
        *mode = o.mode;
    }
    return o.ratio;
}

inline double maxStrainRatio(const Limits& L, const PointState& p, FailureMode* mode)
{
    const Outcome o =
        maximumRatio(p.thermalStrain, p.loadStrain, L.strainTension, L.strainCompression);
    if (mode) {
        *mode = o.mode;
    }
    return o.ratio;
}

inline double tsaiHillRatio(const Limits& L, const PointState& p, const PathTerms& t,
                            FailureMode* mode)
{
    bool t1, t2;
    const double r = splitRatio(
        p.loadStress, t.signs, true, true,
        [&](bool p1, bool p2) { return tsaiHill(L, t.m, p1, p2); }, t1, t2);
    if (mode) {
        *mode = dominantAt(L, p, r);
    }
    return r;
}

inline double tsaiWuRatio(const Limits& L, const PointState& p, const PathTerms& t,
                          FailureMode* mode)
{
    const Quadratic wu = tsaiWu(L, t.m);
    const double r = wu.C >= 1.0 ? 0.0 : crossingAfter(wu, 0.0);
    if (mode) {
        *mode = dominantAt(L, p, r);
    }
    return r;
}

inline double hashinRatio(const Limits& L, const PointState& p, const PathTerms& t,
                          FailureMode* mode)
{
    const Vector3d& b = p.loadStress;
    bool f1, f2, m1, m2;
    const double fibre = splitRatio(
        b, t.signs, true, false, [&](bool p1, bool) { return hashinFibre(L, t.m, p1); }, f1, f2);
    const double matrix = splitRatio(
        b, t.signs, false, true, [&](bool, bool p2) { return hashinMatrix(L, t.m, p2); }, m1, m2);
    const double r = fibre <= matrix ? fibre : matrix;
    if (mode) {
        if (r == kNever) {
            *mode = FailureMode::None;
        } else if (fibre <= matrix) {
            *mode = f1 ? FailureMode::FibreTension : FailureMode::FibreCompression;
        } else {
            *mode = m2 ? FailureMode::MatrixTension : FailureMode::MatrixCompression;
        }
    }
    return r;
}

// Every criterion's strength ratio at a point and, where modes is given, its
// mode there.
inline std::array<double, kCriteria> pointRatios(const Limits& L, const PointState& p,
                                                 std::array<FailureMode, kCriteria>* modes)
{
    const PathTerms t(p.thermalStress, p.loadStress);
    FailureMode* m = modes ? modes->data() : nullptr;
    return {maxStressRatio(L, p, m ? m + 0 : nullptr), maxStrainRatio(L, p, m ? m + 1 : nullptr),
            tsaiHillRatio(L, p, t, m ? m + 2 : nullptr), tsaiWuRatio(L, p, t, m ? m + 3 : nullptr),
            hashinRatio(L, p, t, m ? m + 4 : nullptr)};
}

}  // namespace keldrim::failure_detail

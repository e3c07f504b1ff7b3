// Internal to the ply analysis: an upper bound of every criterion's index
// over a box of ply-axis stresses, with which the first-ply failure passes
// over the plies that cannot fail before the smallest ratio found so far.
//
// Along a ply the stresses of a load factor lambda are a(z) + lambda b(z),
// a and b linear in z: each component is bilinear in (lambda, z), so over
// 0 <= lambda <= L and the ply's thickness it lies between the smallest and
// the largest of its values at the four corners (lambda = 0 and L at the
// ply's bottom and top). Each criterion's index is bounded over that box term
// by term, each term by its largest value on the box (a convex term at the
// ends of its interval). Where the bound stays below 1, no point of the ply
// reaches index 1 for a lambda <= L: its strength ratio is greater than L.
#pragma once

#include <array>

#include "failure/criteria.h"
#include "failure/lanes.h"

namespace keldrim::failure_detail {

inline double largerOf(double a, double b)
{
    return a > b ? a : b;
}

// The bounds are formed where every stress of the fields is below
// kBoundLimit^2 in size and the largest ratio below kBoundLimit (so that a
// stress at a corner of a box stays below 1e151), and every coefficient of
// ScreenLimits below kBoundLimit (so that a term is at most 1e201, or
// +infinity where a square of one overflows, never NaN).
inline constexpr double kBoundLimit = 1e50;

// What the bounds need of a material: its strengths and the compliance that
// gives the mechanical strains from the stresses (eps = [Q]^-1 sigma).
struct ScreenLimits {
    bool usable = false;  // coefficients for which the bounds hold
    double iXt, iXc, iYt, iYc, iS;  // 1 / strength
    double rho;                      // max(Yt, Yc) / min(Xt, Xc), Tsai-Hill's cross term
    double F1, F2, F11, F22, twoAbsF12;
    double iTwoST2, hashinLinear;
    // Max strain: eps1 = s11 sigma1 + s12 sigma2, eps2 = s12 sigma1 + s22
    // sigma2 (the compliance [Q]^-1), gam12 = sigma12 / Q66, over their
    // allowables X / E11, Y / E22, S / G12: |eps1| / its allowable is at most
    // a1 u1 + b1 max|sigma2| (u1 the larger of sigma1 / Xt and -sigma1 / Xc),
    // |eps2| / its allowable at most a2 u2 + b2 max|sigma1|.
    double a1, b1, a2, b2;
    double g12;  // 1 / (Q66 S / G12)
    double largestQ = 0.0;  // max(Q11, |Q12|, Q22, Q66)
    // The same side by side for sigma1 and sigma2, lanes {1, 2}.
    Pair iTension, iCompression;  // {iXt, iYt}, {iXc, iYc}
    Pair a, b;                    // {a1, a2}, {b1, b2}
    Pair F, FF;                   // {F1, F2}, {F11, F22}
};

inline ScreenLimits screenLimitsOf(const Limits& L, const Strengths& s, const Matrix3& q,
                                   double f12Star)
{
    ScreenLimits out;
    const double ST = s.ST > 0.0 ? s.ST : s.S;
    for (double v : {s.Xt, s.Xc, s.Yt, s.Yc, s.S, ST}) {
        if (!(v > 1.0 / kBoundLimit && v < kBoundLimit)) {
            return out;
        }
    }
    const double Q11 = double(q[0][0]);
    const double Q12 = double(q[0][1]);
    const double Q22 = double(q[1][1]);
    const double Q66 = double(q[2][2]);
    const double det = Q11 * Q22 - Q12 * Q12;
    if (!(Q11 > 0.0 && Q22 > 0.0 && Q66 > 0.0 && det > 0.0 && std::isfinite(det))) {
        return out;
    }
    out.largestQ = largerOf(largerOf(Q11, std::fabs(Q12)), largerOf(Q22, Q66));
    out.iXt = 1.0 / s.Xt;
    out.iXc = 1.0 / s.Xc;
    out.iYt = 1.0 / s.Yt;
    out.iYc = 1.0 / s.Yc;
    out.iS = 1.0 / s.S;
    out.rho = (s.Yt > s.Yc ? s.Yt : s.Yc) / (s.Xt < s.Xc ? s.Xt : s.Xc);
    out.F1 = L.F1;
    out.F2 = L.F2;
    out.F11 = L.F11;
    out.F22 = L.F22;
    out.twoAbsF12 = 2.0 * std::fabs(L.F12);
    out.iTwoST2 = L.iTwoST2;
    out.hashinLinear = L.hashinLinear;
    const double s11 = Q22 / det;
    const double s22 = Q11 / det;
    const double s12 = std::fabs(Q12 / det);
    const double E11 = s.Xt / L.strainTension[0];  // the material's E11 and E22
    const double E22 = s.Yt / L.strainTension[1];
    out.a1 = s11 * E11;
    out.b1 = s12 / (L.strainTension[0] < L.strainCompression[0] ? L.strainTension[0]
                                                                 : L.strainCompression[0]);
    out.a2 = s22 * E22;
    out.b2 = s12 / (L.strainTension[1] < L.strainCompression[1] ? L.strainTension[1]
                                                                 : L.strainCompression[1]);
    out.g12 = 1.0 / (Q66 * L.strainTension[2]);
    for (double v : {out.a1, out.b1, out.a2, out.b2, out.g12, out.iXt, out.iXc, out.iYt,
                     out.iYc, out.iS, out.rho, out.F1, out.F2, out.F11, out.F22, out.twoAbsF12,
                     out.iTwoST2, out.hashinLinear}) {
        if (!(std::fabs(v) < kBoundLimit)) {
            return out;
        }
    }
    out.iTension = Pair{out.iXt, out.iYt};
    out.iCompression = Pair{out.iXc, out.iYc};
    out.a = Pair{out.a1, out.a2};
    out.b = Pair{out.b1, out.b2};
    out.F = Pair{out.F1, out.F2};
    out.FF = Pair{out.F11, out.F22};
    out.usable = f12Star == f12Star && out.F11 > 0.0 && out.F22 > 0.0 && out.iTwoST2 > 0.0;
    return out;
}

// The stresses of the temperature change (a) and of the load (b) at the two
// ends of a span of z: sigma1 and sigma2 side by side at each end, lanes
// {1, 2}, and tau12 at both ends, lanes {bottom, top}.
struct Span {
    Pair a12[2], b12[2];  // [bottom], [top]
    Pair a6, b6;
};

// The range of each stress component over a ply's box: sigma1 and sigma2
// side by side, lanes {1, 2}, and the largest |tau12|.
struct StressBox {
    Pair lo, hi;
    double tau;
};

// The box of lambda in [0, L] over a span: each component between the
// smallest and the largest of a and a + L b at its two ends.
inline StressBox stressBox(const Span& span, double L)
{
    const Pair c0 = span.a12[0] + L * span.b12[0];
    const Pair c1 = span.a12[1] + L * span.b12[1];
    const Pair c6 = span.a6 + L * span.b6;
    const Pair t = larger(larger(span.a6, -span.a6), larger(c6, -c6));  // |tau12| at each end
    return {smaller(smaller(span.a12[0], span.a12[1]), smaller(c0, c1)),
            larger(larger(span.a12[0], span.a12[1]), larger(c0, c1)), largerOf(t[0], t[1])};
}

// Upper bounds of the criteria's indices over a box: the largest of each
// stress over its strength of its sign (u), then each criterion's terms.
class IndexBounds {
public:
    IndexBounds(const ScreenLimits& S, const StressBox& box) : S_(S), lo_(box.lo), hi_(box.hi)
    {
        const Pair zero{0.0, 0.0};
        positive_ = larger(box.hi, zero);   // {hp1, hp2}: the largest tension, or 0
        negative_ = larger(-box.lo, zero);  // {ln1, ln2}: the largest compression, or 0
        tension_ = positive_ * S.iTension;
        compression_ = negative_ * S.iCompression;
        u_ = larger(tension_, compression_);
        t6_ = box.tau;
        const double u6 = t6_ * S.iS;
        u6_ = u6;
        u66_ = u6 * u6;
    }

    // The criteria whose bound is not below `below`, a bit each (1 << c).
    [[gnu::always_inline]] unsigned reaching(double below) const
    {
        static_assert(kCriteria == 5);
        return unsigned(!(maxStress() < below)) | unsigned(!(maxStrain() < below)) << 1 |
               unsigned(!(tsaiHill() < below)) << 2 | unsigned(!(tsaiWu() < below)) << 3 |
               unsigned(!(hashin() < below)) << 4;
    }

    [[gnu::always_inline]] double operator()(Criterion c) const
    {
        switch (c) {
        case Criterion::MaxStress: return maxStress();
        case Criterion::MaxStrain: return maxStrain();
        case Criterion::TsaiHill: return tsaiHill();
        case Criterion::TsaiWu: return tsaiWu();
        case Criterion::Hashin: return hashin();
        }
        return kNever;
    }

    // Each component over its allowable.
    double maxStress() const { return largerOf(largerOf(u_[0], u_[1]), u6_); }

    // Each strain over its allowable, from the stresses' (ScreenLimits):
    // lanes {eps1, eps2}, a u + b max|the other stress|.
    double maxStrain() const
    {
        const Pair most = larger(positive_, negative_);  // {max|s1|, max|s2|}
        const Pair e = S_.a * u_ + S_.b * __builtin_shufflevector(most, most, 1, 0);
        return largerOf(largerOf(e[0], e[1]), t6_ * S_.g12);
    }

    // (s1/X)^2 <= u1^2, |s1 s2| / X^2 <= u1 u2 Y/X, (s2/Y)^2 <= u2^2.
    double tsaiHill() const
    {
        return u_[0] * u_[0] + S_.rho * u_[0] * u_[1] + u_[1] * u_[1] + u66_;
    }

    // F1 s1 + F11 s1^2 is convex in s1, largest at an end of its range;
    // likewise for s2 (lanes {1, 2}); |2 F12 s1 s2| at most
    // 2 |F12| max|s1| max|s2|.
    double tsaiWu() const
    {
        const Pair w = larger(S_.F * hi_ + S_.FF * hi_ * hi_, S_.F * lo_ + S_.FF * lo_ * lo_);
        const Pair most = larger(positive_, negative_);
        return w[0] + w[1] + u66_ + S_.twoAbsF12 * most[0] * most[1];
    }

    // The fibre part by the sign of s1; the matrix part in tension, or in
    // compression, where its terms in s2 are convex in s2 and zero at s2 = 0:
    // at most their value at the smallest s2, or 0.
    double hashin() const
    {
        const double ln2 = negative_[1];
        const double fibre = largerOf(tension_[0] * tension_[0] + u66_,
                                      compression_[0] * compression_[0]);
        const double compression = S_.iTwoST2 * ln2 * ln2 - S_.hashinLinear * ln2;
        const double matrix = largerOf(tension_[1] * tension_[1], compression) + u66_;
        return largerOf(fibre, matrix);
    }

private:
    const ScreenLimits& S_;
    Pair lo_, hi_;                 // {lo1, lo2}, {hi1, hi2}
    Pair positive_, negative_;     // {hp1, hp2}, {ln1, ln2}
    Pair tension_, compression_;   // {u1t, u2t}, {u1c, u2c}
    Pair u_;                       // {u1, u2}
    double t6_, u6_, u66_;
};

// How far below 1 a bound must stay for its ply to be passed over: far more
// than the rounding of the bound and of the ratios it stands for, so that a
// ply passed over has ratios that compare greater than the smallest found,
// in every bit.
inline constexpr double kScreenMargin = 1e-6;

}  // namespace keldrim::failure_detail

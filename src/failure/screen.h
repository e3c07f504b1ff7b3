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
    out.usable = f12Star == f12Star && out.F11 > 0.0 && out.F22 > 0.0 && out.iTwoST2 > 0.0;
    return out;
}

// The range of each stress component over a ply's box.
struct StressBox {
    Vector3d lo, hi;
};

// The stresses of the temperature change (a) and of the load (b) at the two
// ends of a span of z, per component: lanes {bottom, top}.
struct Span {
    Pair a[3], b[3];
};

// The box of lambda in [0, L] over a span: each component between the
// smallest and the largest of a and a + L b at its two ends.
inline StressBox stressBox(const Span& span, double L)
{
    StressBox box;
    for (std::size_t i = 0; i < 3; ++i) {
        const Pair c = span.a[i] + L * span.b[i];
        const Pair lo = smaller(span.a[i], c);
        const Pair hi = larger(span.a[i], c);
        box.lo[i] = lo[0] < lo[1] ? lo[0] : lo[1];
        box.hi[i] = hi[0] > hi[1] ? hi[0] : hi[1];
    }
    return box;
}

// Upper bounds of the criteria's indices over a box: the largest of each
// stress over its strength of its sign (u), then each criterion's terms.
class IndexBounds {
public:
    IndexBounds(const ScreenLimits& S, const StressBox& box)
        : S_(S), hi1_(box.hi[0]), lo1_(box.lo[0]), hi2_(box.hi[1]), lo2_(box.lo[1])
    {
        hp1_ = hi1_ > 0.0 ? hi1_ : 0.0;
        ln1_ = lo1_ < 0.0 ? -lo1_ : 0.0;
        hp2_ = hi2_ > 0.0 ? hi2_ : 0.0;
        ln2_ = lo2_ < 0.0 ? -lo2_ : 0.0;
        t6_ = largerOf(box.hi[2], -box.lo[2]);  // |tau12| at most
        u1t_ = hp1_ * S.iXt;
        u1c_ = ln1_ * S.iXc;
        u2t_ = hp2_ * S.iYt;
        u2c_ = ln2_ * S.iYc;
        const double u6 = t6_ * S.iS;
        u66_ = u6 * u6;
        u1_ = largerOf(u1t_, u1c_);
        u2_ = largerOf(u2t_, u2c_);
        u6_ = u6;
    }

    std::array<double, kCriteria> all() const
    {
        return {maxStress(), maxStrain(), tsaiHill(), tsaiWu(), hashin()};
    }

    double operator()(Criterion c) const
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
    double maxStress() const { return largerOf(largerOf(u1_, u2_), u6_); }

    // Each strain over its allowable, from the stresses' (failure/screen.h's
    // ScreenLimits).
    double maxStrain() const
    {
        const ScreenLimits& S = S_;
        const double e1 = S.a1 * u1_ + S.b1 * largerOf(hp2_, ln2_);
        const double e2 = S.a2 * u2_ + S.b2 * largerOf(hp1_, ln1_);
        return largerOf(largerOf(e1, e2), t6_ * S.g12);
    }

    // (s1/X)^2 <= u1^2, |s1 s2| / X^2 <= u1 u2 Y/X, (s2/Y)^2 <= u2^2.
    double tsaiHill() const { return u1_ * u1_ + S_.rho * u1_ * u2_ + u2_ * u2_ + u66_; }

    // F1 s1 + F11 s1^2 is convex in s1, largest at an end of its range;
    // likewise for s2; |2 F12 s1 s2| at most 2 |F12| max|s1| max|s2|.
    double tsaiWu() const
    {
        const ScreenLimits& S = S_;
        const double w1 =
            largerOf(S.F1 * hi1_ + S.F11 * hi1_ * hi1_, S.F1 * lo1_ + S.F11 * lo1_ * lo1_);
        const double w2 =
            largerOf(S.F2 * hi2_ + S.F22 * hi2_ * hi2_, S.F2 * lo2_ + S.F22 * lo2_ * lo2_);
        return w1 + w2 + u66_ + S.twoAbsF12 * largerOf(hp1_, ln1_) * largerOf(hp2_, ln2_);
    }

    // The fibre part by the sign of s1; the matrix part in tension, or in
    // compression, where its terms in s2 are convex in s2 and zero at s2 = 0:
    // at most their value at the smallest s2, or 0.
    double hashin() const
    {
        const double fibre = largerOf(u1t_ * u1t_ + u66_, u1c_ * u1c_);
        const double compression = S_.iTwoST2 * ln2_ * ln2_ - S_.hashinLinear * ln2_;
        const double matrix = largerOf(u2t_ * u2t_, compression) + u66_;
        return largerOf(fibre, matrix);
    }

private:
    const ScreenLimits& S_;
    double hi1_, lo1_, hi2_, lo2_;
    double hp1_, ln1_, hp2_, ln2_, t6_;
    double u1t_, u1c_, u2t_, u2c_, u1_, u2_, u6_, u66_;
};

// How far below 1 a bound must stay for its ply to be passed over: far more
// than the rounding of the bound and of the ratios it stands for, so that a
// ply passed over has ratios that compare greater than the smallest found,
// in every bit.
inline constexpr double kScreenMargin = 1e-6;

}  // namespace keldrim::failure_detail

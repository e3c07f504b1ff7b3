// Internal to the ply analysis: the strains and stresses of one ply as
// linear functions of z, split into the part of the mechanical load (N, M)
// and the part of the temperature change, from which the response tables and
// every criterion at every point are formed.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "keldrim/failure.h"

namespace keldrim::failure_detail {

// The mid-plane strains and curvatures of the load alone (dT = 0) and of the
// temperature change alone (N = M = 0): [abd] times each resultant vector.
struct LaminateStrains {
    std::array<double, 6> load{};     // eps0x, eps0y, gam0xy, kappax, kappay, kappaxy
    std::array<double, 6> thermal{};
};

inline LaminateStrains laminateStrains(const Laminate& laminate, const PlyLoad& load)
{
    const std::array<double, 6> loadResultants{load.N[0], load.N[1], load.N[2],
                                               load.M[0], load.M[1], load.M[2]};
    std::array<double, 6> thermalResultants;
    for (std::size_t i = 0; i < 6; ++i) {
        thermalResultants[i] = double(laminate.thermalResultants[i]) * load.deltaT;
    }
    LaminateStrains out;
    for (std::size_t i = 0; i < 6; ++i) {
        double l = 0.0;
        double t = 0.0;
        for (std::size_t j = 0; j < 6; ++j) {
            const double c = double(laminate.abd[i][j]);
            l += c * loadResultants[j];
            t += c * thermalResultants[j];
        }
        out.load[i] = l;
        out.thermal[i] = t;
    }
    return out;
}

// The direction cosine and sine of a fibre angle in degrees, exact for the
// multiples of 90 degrees. The angle is reduced in degrees (exactly) to
// r in [-45, 45] and a quarter turn q, r turned to radians, x, and cos x and
// sin x summed from their Taylor series (to x^16 and x^15: the first term
// left out is below 1e-16 of the sum for |x| <= pi/4), then turned by q.
// Within about one unit in the last place of the exact values; closer than
// cos and sin of the angle in radians, whose conversion alone loses digits
// far from 0 (at 179.99 degrees, the sine keeps about 12 digits).
struct Direction {
    double m = 1.0;
    double n = 0.0;
};

inline Direction direction(float degrees)
{
    const double d = double(degrees);
    const double t = d / 90.0;
    if (!(std::fabs(t) < 1e9)) {  // not finite, or too large to reduce exactly
        const double radians = d * (3.14159265358979323846 / 180.0);
        return {std::cos(radians), std::sin(radians)};
    }
    const long long q = static_cast<long long>(t + (t >= 0.0 ? 0.5 : -0.5));
    const double r = (d - 90.0 * double(q)) + 0.0;  // + 0: +0 for -0 degrees, as for 0
    const double x = r * (3.14159265358979323846 / 180.0);
    const double x2 = x * x;
    const double s =
        x + x * x2 *
                (-1.0 / 6.0 +
                 x2 * (1.0 / 120.0 +
                       x2 * (-1.0 / 5040.0 +
                             x2 * (1.0 / 362880.0 +
                                   x2 * (-1.0 / 39916800.0 +
                                         x2 * (1.0 / 6227020800.0 +
                                               x2 * (-1.0 / 1307674368000.0)))))));
    const double c =
        1.0 + x2 * (-0.5 +
                    x2 * (1.0 / 24.0 +
                          x2 * (-1.0 / 720.0 +
                                x2 * (1.0 / 40320.0 +
                                      x2 * (-1.0 / 3628800.0 +
                                            x2 * (1.0 / 479001600.0 +
                                                  x2 * (-1.0 / 87178291200.0 +
                                                        x2 * (1.0 / 20922789888000.0))))))));
    switch (q & 3) {  // 0 - s: +0 where s is 0, as for the whole quarter turns
    case 0: return {c, s};
    case 1: return {0.0 - s, c};
    case 2: return {-c, 0.0 - s};
    default: return {s, -c};
    }
}

// A vector field through a ply: value(z) = at0 + z slope.
struct Linear {
    Vector3d at0;
    Vector3d slope;

    Vector3d at(double z) const
    {
        return {at0[0] + z * slope[0], at0[1] + z * slope[1], at0[2] + z * slope[2]};
    }
};

// The transformation of an engineering strain from plate to ply axes.
struct Rotation {
    double m2, n2, mn, c;  // m^2, n^2, m n, m^2 - n^2

    explicit Rotation(Direction d) : m2(d.m * d.m), n2(d.n * d.n), mn(d.m * d.n), c(m2 - n2) {}

    Vector3d strainToPly(const double* e) const
    {
        return {m2 * e[0] + n2 * e[1] + mn * e[2], n2 * e[0] + m2 * e[1] - mn * e[2],
                2.0 * mn * (e[1] - e[0]) + c * e[2]};
    }

    Vector3d stressToPlate(const Vector3d& s) const
    {
        return {m2 * s[0] + n2 * s[1] - 2.0 * mn * s[2], n2 * s[0] + m2 * s[1] + 2.0 * mn * s[2],
                mn * (s[0] - s[1]) + c * s[2]};
    }
};

// The reduced stiffness [Q] of a ply's material, in double.
struct Stiffness {
    double Q11, Q12, Q22, Q66;

    explicit Stiffness(const Matrix3& Q)
        : Q11(double(Q[0][0])), Q12(double(Q[0][1])), Q22(double(Q[1][1])), Q66(double(Q[2][2]))
    {
    }

    Vector3d stress(const Vector3d& e) const
    {
        return {Q11 * e[0] + Q12 * e[1], Q12 * e[0] + Q22 * e[1], Q66 * e[2]};
    }
};

// One ply: the ply-axis mechanical strain and stress of the load and of the
// temperature change, linear in z.
struct PlyFields {
    Linear loadStrain;
    Linear loadStress;
    Linear thermalStrain;  // total strain less the free expansion
    Linear thermalStress;
};

inline Linear toPly(const Rotation& r, const std::array<double, 6>& strains)
{
    return {r.strainToPly(strains.data()), r.strainToPly(strains.data() + 3)};
}

inline void plyFields(const Laminate& laminate, const LaminateStrains& strains, std::size_t ply,
                      Direction d, double deltaT, PlyFields& f)
{
    const std::size_t k = std::size_t(laminate.layup.plies[ply].material - 1);
    const Material& material = laminate.layup.materials[k];
    const Stiffness Q(laminate.Q[k]);
    const Rotation r(d);
    f.loadStrain = toPly(r, strains.load);
    f.thermalStrain = toPly(r, strains.thermal);
    f.thermalStrain.at0[0] -= double(material.ALP11) * deltaT;  // less the free expansion
    f.thermalStrain.at0[1] -= double(material.ALP22) * deltaT;
    f.loadStress = {Q.stress(f.loadStrain.at0), Q.stress(f.loadStrain.slope)};
    f.thermalStress = {Q.stress(f.thermalStrain.at0), Q.stress(f.thermalStrain.slope)};
}

// The kinds of ply of a stack (material and angle): a stack repeats a few, a
// symmetric one each of its own twice, and whatever is formed of a ply's
// material and angle is formed once per kind. Each kind's plies and the span
// of z they take. A ply is matched with the ply below it, its mirror, then
// the kinds in its slot of a small table keyed by material and angle.
class KindIndex {
public:
    struct Kind {
        int first, last;  // its first and last ply
        int plies;        // how many
        double z[2];      // the lowest and the highest z of its plies
    };

    explicit KindIndex(const Laminate& laminate)
    {
        slots_.fill(-1);
        const std::vector<Ply>& plies = laminate.layup.plies;
        const std::size_t n = plies.size();
        for (std::size_t k = 0; k < n; ++k) {
            const Ply& p = plies[k];
            int found = -1;
            if (k > 0 && same(plies[k - 1], p)) {
                found = kindOf_[k - 1];
            } else if (n - 1 - k < k && same(plies[n - 1 - k], p)) {
                found = kindOf_[n - 1 - k];
            } else {
                std::uint32_t bits;
                std::memcpy(&bits, &p.angle, sizeof bits);
                const std::uint64_t key = (std::uint64_t(bits) << 8) ^ std::uint64_t(p.material);
                std::size_t slot = std::size_t((key * 0x9E3779B97F4A7C15ull) >> 58);
                for (; slots_[slot] >= 0; slot = (slot + 1) % kSlots) {
                    const Kind& kind = kinds_[std::size_t(slots_[slot])];
                    if (same(plies[std::size_t(kind.first)], p)) {
                        found = slots_[slot];
                        break;
                    }
                }
                if (found < 0) {
                    slots_[slot] = std::int8_t(count_);
                }
            }
            const double z0 = double(laminate.z[k]);
            const double z1 = double(laminate.z[k + 1]);
            const double lo = z0 < z1 ? z0 : z1;
            const double hi = z0 < z1 ? z1 : z0;
            if (found < 0) {
                found = count_++;
                kinds_[std::size_t(found)] = {int(k), int(k), 1, {lo, hi}};
            } else {
                Kind& kind = kinds_[std::size_t(found)];
                next_[std::size_t(kind.last)] = int(k);
                kind.last = int(k);
                ++kind.plies;
                kind.z[0] = lo < kind.z[0] ? lo : kind.z[0];
                kind.z[1] = hi > kind.z[1] ? hi : kind.z[1];
            }
            kindOf_[k] = found;
            next_[k] = -1;
        }
    }

    int count() const { return count_; }
    const Kind& kind(int i) const { return kinds_[std::size_t(i)]; }
    int of(std::size_t ply) const { return kindOf_[ply]; }
    int next(int ply) const { return next_[std::size_t(ply)]; }  // of its kind, or -1

private:
    static bool same(const Ply& a, const Ply& b)
    {
        return a.material == b.material && a.angle == b.angle;
    }

    static constexpr std::size_t kSlots = 64;  // more than the plies
    static_assert(kSlots > std::size_t{kMaxPlies} && kMaxPlies < 128);
    std::array<Kind, kMaxPlies> kinds_;
    std::array<int, kMaxPlies> kindOf_;
    std::array<int, kMaxPlies> next_;
    std::array<std::int8_t, kSlots> slots_;  // a kind per slot, or -1
    int count_ = 0;
};

// The kinds of a stack with the fields of each.
class PlyKinds : public KindIndex {
public:
    PlyKinds(const Laminate& laminate, const LaminateStrains& strains, double deltaT)
        : KindIndex(laminate)
    {
        for (int i = 0; i < count(); ++i) {
            const std::size_t k = std::size_t(kind(i).first);
            plyFields(laminate, strains, k, direction(laminate.layup.plies[k].angle), deltaT,
                      fields_[std::size_t(i)]);
        }
    }

    const PlyFields& fields(int kind) const { return fields_[std::size_t(kind)]; }
    const PlyFields& operator()(std::size_t ply) const { return fields(of(ply)); }

private:
    std::array<PlyFields, kMaxPlies> fields_;
};

// The z of a ply's bottom, middle and top.
inline std::array<double, 3> positions(const Laminate& laminate, std::size_t ply)
{
    const double bottom = double(laminate.z[ply]);
    const double top = double(laminate.z[ply + 1]);
    return {bottom, 0.5 * (bottom + top), top};
}

}  // namespace keldrim::failure_detail

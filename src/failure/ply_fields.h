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

#include "failure/lanes.h"
#include "keldrim/failure.h"

namespace keldrim::failure_detail {

// Three components (x, y, xy or 1, 2, 12) of two quantities side by side, a
// pair per component.
using Pairs3 = std::array<Pair, 3>;

// The mid-plane strains and curvatures of the load alone (dT = 0) and of the
// temperature change alone (N = M = 0): [abd] times each resultant vector.
// Lanes {load, thermal} of eps0x, eps0y, gam0xy, kappax, kappay, kappaxy.
struct LaminateStrains {
    std::array<Pair, 6> strain;
};

inline LaminateStrains laminateStrains(const Laminate& laminate, const PlyLoad& load)
{
    const double resultants[6] = {load.N[0], load.N[1], load.N[2],
                                  load.M[0], load.M[1], load.M[2]};
    Pair both[6];  // {load, thermal} resultants
    for (std::size_t i = 0; i < 6; ++i) {
        both[i] = Pair{resultants[i], double(laminate.thermalResultants[i]) * load.deltaT};
    }
    LaminateStrains out;
    for (std::size_t i = 0; i < 6; ++i) {
        const std::array<float, 6>& row = laminate.abd[i];
        Pair sum{0.0, 0.0};  // summed from j = 0 up
        sum += double(row[0]) * both[0];
        sum += double(row[1]) * both[1];
        sum += double(row[2]) * both[2];
        sum += double(row[3]) * both[3];
        sum += double(row[4]) * both[4];
        sum += double(row[5]) * both[5];
        out.strain[i] = sum;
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
    // Both series by Horner's rule in x^2, side by side, lanes {cos, sin}:
    //   cos x = 1 + x2 (-1/2! + x2 (1/4! + ... + x2 (1/16!))),
    //   sin x = x + x x2 (-1/3! + x2 (1/5! + ... + x2 (-1/15!))).
    // The sine has one coefficient fewer: its lane starts at 0, and
    // -1/15! + x2 0 is -1/15!.
    Pair p{1.0 / 20922789888000.0, 0.0};
    p = Pair{-1.0 / 87178291200.0, -1.0 / 1307674368000.0} + x2 * p;
    p = Pair{1.0 / 479001600.0, 1.0 / 6227020800.0} + x2 * p;
    p = Pair{-1.0 / 3628800.0, -1.0 / 39916800.0} + x2 * p;
    p = Pair{1.0 / 40320.0, 1.0 / 362880.0} + x2 * p;
    p = Pair{-1.0 / 720.0, -1.0 / 5040.0} + x2 * p;
    p = Pair{1.0 / 24.0, 1.0 / 120.0} + x2 * p;
    p = Pair{-0.5, -1.0 / 6.0} + x2 * p;
    const Pair cs = Pair{1.0, x} + Pair{x2, x * x2} * p;
    const double c = cs[0];
    const double s = cs[1];
    switch (q & 3) {  // 0 - s: +0 where s is 0, as for the whole quarter turns
    case 0: return {c, s};
    case 1: return {0.0 - s, c};
    case 2: return {-c, 0.0 - s};
    default: return {s, -c};
    }
}

// The transformation of an engineering strain from plate to ply axes and of
// a stress back, on pairs (each lane its own strain or stress).
struct Rotation {
    // m^2, n^2, m n, m^2 - n^2 and 2 m n, in both lanes.
    Pair m2, n2, mn, c, twoMn;

    Rotation() = default;
    explicit Rotation(Direction d)
    {
        const double m2d = d.m * d.m;
        const double n2d = d.n * d.n;
        const double mnd = d.m * d.n;
        m2 = Pair{m2d, m2d};
        n2 = Pair{n2d, n2d};
        mn = Pair{mnd, mnd};
        c = Pair{m2d - n2d, m2d - n2d};
        twoMn = Pair{2.0 * mnd, 2.0 * mnd};
    }

    Pairs3 strainToPly(Pair e0, Pair e1, Pair e2) const
    {
        return {m2 * e0 + n2 * e1 + mn * e2, n2 * e0 + m2 * e1 - mn * e2,
                twoMn * (e1 - e0) + c * e2};
    }

    Pairs3 stressToPlate(const Pairs3& s) const
    {
        return {m2 * s[0] + n2 * s[1] - twoMn * s[2], n2 * s[0] + m2 * s[1] + twoMn * s[2],
                mn * (s[0] - s[1]) + c * s[2]};
    }
};

// The reduced stiffness [Q] of a ply's material, in double.
struct Stiffness {
    Pair Q11, Q12, Q22, Q66;  // in both lanes

    Stiffness() = default;
    explicit Stiffness(const Matrix3& Q)
        : Q11(both(Q[0][0])), Q12(both(Q[0][1])), Q22(both(Q[1][1])), Q66(both(Q[2][2]))
    {
    }

    Pairs3 stress(const Pairs3& e) const
    {
        return {Q11 * e[0] + Q12 * e[1], Q12 * e[0] + Q22 * e[1], Q66 * e[2]};
    }

private:
    static Pair both(float q) { return Pair{double(q), double(q)}; }
};

// One ply: the ply-axis mechanical strain and stress (the total strain less
// the free expansion, and [Q] times it) of the load and of the temperature
// change, linear in z: lanes {load, thermal}, each component's value at
// z = 0 and its slope.
struct PlyFields {
    Pairs3 strain, strainSlope;
    Pairs3 stress, stressSlope;

    // Their values at z, lanes {load, thermal}.
    Pairs3 strainAt(double z) const { return at(strain, strainSlope, z); }
    Pairs3 stressAt(double z) const { return at(stress, stressSlope, z); }

private:
    static Pairs3 at(const Pairs3& a, const Pairs3& s, double z)
    {
        return {a[0] + z * s[0], a[1] + z * s[1], a[2] + z * s[2]};
    }
};

// What a ply's fields take of its material: [Q] and the free expansion
// ALP11 dT, ALP22 dT; formed again only where the material changes from one
// kind of ply to the next.
class MaterialTerms {
public:
    MaterialTerms(const Laminate& laminate, double deltaT) : laminate_(laminate), deltaT_(deltaT) {}

    void use(int material)
    {
        if (formed_ && material == material_) {
            return;
        }
        formed_ = true;
        material_ = material;
        const std::size_t k = std::size_t(material - 1);
        const Material& m = laminate_.layup.materials[k];
        Q = Stiffness(laminate_.Q[k]);
        free1 = double(m.ALP11) * deltaT_;
        free2 = double(m.ALP22) * deltaT_;
    }

    Stiffness Q{};
    double free1 = 0.0, free2 = 0.0;

private:
    const Laminate& laminate_;
    double deltaT_;
    bool formed_ = false;
    int material_ = 0;
};

inline void plyFields(const LaminateStrains& strains, const Rotation& r, const MaterialTerms& m,
                      PlyFields& f)
{
    const std::array<Pair, 6>& e = strains.strain;
    f.strain = r.strainToPly(e[0], e[1], e[2]);
    f.strainSlope = r.strainToPly(e[3], e[4], e[5]);
    // Less the free expansion, in the thermal lane (x - 0 is x in the other).
    f.strain[0] -= Pair{0.0, m.free1};
    f.strain[1] -= Pair{0.0, m.free2};
    f.stress = m.Q.stress(f.strain);
    f.stressSlope = m.Q.stress(f.strainSlope);
}

// The kinds of ply of a stack (material and angle): a stack repeats a few, a
// symmetric one each of its own twice, and whatever is formed of a ply's
// material and angle is formed once per kind. Each kind's plies and the span
// of z they take. A ply is matched with the ply below it, its mirror, then
// the kinds in its slot of a small table keyed by material and angle. Plies
// are of one kind where their material numbers and the bits of their angles
// are the same (so that 0 and -0 degrees are two kinds, of the same fields).
class KindIndex {
public:
    struct Kind {
        int first, last;  // its first and last ply
        int plies;        // how many
        int material;     // their material number
        double z[2];      // the lowest and the highest z of its plies
    };

    KindIndex() = default;
    explicit KindIndex(const Laminate& laminate) { build(laminate); }

    void build(const Laminate& laminate)
    {
        static_assert(sizeof(Ply) == sizeof(std::uint64_t));
        slots_.fill(-1);
        const Ply* plies = laminate.layup.plies.data();
        const std::size_t n = laminate.layup.plies.size();
        const float* z = laminate.z.data();
        std::uint64_t keys[kMaxPlies];  // of each ply: its material number and angle's bits
        int count = 0;
        double z0 = n > 0 ? double(z[0]) : 0.0;
        for (std::size_t k = 0; k < n; ++k) {
            std::uint64_t key;
            std::memcpy(&key, &plies[k], sizeof key);
            keys[k] = key;
            const std::size_t mirror = n - 1 - k;
            int found;
            if (k > 0 && key == keys[k - 1]) {
                found = kindOf_[k - 1];
            } else if (mirror < k && key == keys[mirror]) {
                found = kindOf_[mirror];
            } else {
                std::size_t slot = std::size_t((key * 0x9E3779B97F4A7C15ull) >> 58);
                found = -1;
                for (; slots_[slot] >= 0; slot = (slot + 1) % kSlots) {
                    if (keys_[std::size_t(slots_[slot])] == key) {
                        found = slots_[slot];
                        break;
                    }
                }
                if (found < 0) {
                    slots_[slot] = std::int8_t(count);
                }
            }
            const double z1 = double(z[k + 1]);
            const double lo = z0 < z1 ? z0 : z1;
            const double hi = z1 > z0 ? z1 : z0;
            z0 = z1;
            if (found < 0) {
                found = count++;
                kinds_[std::size_t(found)] = {int(k), int(k), 1, plies[k].material, {lo, hi}};
                keys_[std::size_t(found)] = key;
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
        count_ = count;
    }

    int count() const { return count_; }
    const Kind& kind(int i) const { return kinds_[std::size_t(i)]; }
    int of(std::size_t ply) const { return kindOf_[ply]; }
    int next(int ply) const { return next_[std::size_t(ply)]; }  // of its kind, or -1

private:
    static constexpr std::size_t kSlots = 64;  // more than the plies
    static_assert(kSlots > std::size_t{kMaxPlies} && kMaxPlies < 128);
    std::array<Kind, kMaxPlies> kinds_;
    std::array<std::uint64_t, kMaxPlies> keys_;  // of each kind
    std::array<int, kMaxPlies> kindOf_;
    std::array<int, kMaxPlies> next_;
    std::array<std::int8_t, kSlots> slots_;  // a kind per slot, or -1
    int count_ = 0;
};

// What the response and the first-ply failure of a laminate under a load
// both form first: the mid-plane strains of the load and of the temperature
// change, the kinds of ply and the rotation of each kind's angle.
struct LoadedStack {
    LaminateStrains strains;
    KindIndex kinds;
    std::array<Rotation, kMaxPlies> rotations;  // by kind

    void form(const Laminate& laminate, const PlyLoad& load)
    {
        strains = laminateStrains(laminate, load);
        kinds.build(laminate);
        for (int i = 0; i < kinds.count(); ++i) {
            const Ply& ply = laminate.layup.plies[std::size_t(kinds.kind(i).first)];
            rotations[std::size_t(i)] = Rotation(direction(ply.angle));
        }
    }
};

// The last stack that plyResponse formed on this thread, with what it was
// formed from (the laminate's plies, z, [abd] and thermal resultants, and the
// load), for the first-ply failure of the same laminate under the same load:
// found only where every one of those is the same, bit for bit.
class StackMemo {
public:
    // The stack to form for the laminate under the load; found once done()
    // has marked it formed. checked: the laminate passed plyResponse's checks.
    LoadedStack& start(const Laminate& laminate, const PlyLoad& load, bool checked)
    {
        formed_ = false;
        const std::size_t plies = laminate.layup.plies.size();
        keyed_ = plies > 0 && plies <= std::size_t{kMaxPlies} && laminate.z.size() == plies + 1;
        if (keyed_) {
            checked_ = checked;
            plies_ = plies;
            materials_ = laminate.layup.materials.size();
            stiffnesses_ = laminate.Q.size();
            std::memcpy(ply_.data(), laminate.layup.plies.data(), plies * sizeof(Ply));
            std::memcpy(z_.data(), laminate.z.data(), (plies + 1) * sizeof(float));
            abd_ = laminate.abd;
            thermal_ = laminate.thermalResultants;
            load_ = load;
        }
        return stack_;
    }

    void done() { formed_ = keyed_; }

    // The stack formed from this laminate and load, or null; checked set to
    // whether the laminate passed plyResponse's checks.
    const LoadedStack* find(const Laminate& laminate, const PlyLoad& load, bool& checked) const
    {
        const std::size_t plies = laminate.layup.plies.size();
        if (!formed_ || plies != plies_ || laminate.z.size() != plies + 1 ||
            laminate.layup.materials.size() != materials_ || laminate.Q.size() != stiffnesses_ ||
            std::memcmp(&load, &load_, sizeof(PlyLoad)) != 0 ||
            std::memcmp(laminate.layup.plies.data(), ply_.data(), plies * sizeof(Ply)) != 0 ||
            std::memcmp(laminate.z.data(), z_.data(), (plies + 1) * sizeof(float)) != 0 ||
            std::memcmp(&laminate.abd, &abd_, sizeof(Matrix6)) != 0 ||
            std::memcmp(&laminate.thermalResultants, &thermal_, sizeof thermal_) != 0) {
            return nullptr;
        }
        checked = checked_;
        return &stack_;
    }

private:
    static_assert(sizeof(Ply) == sizeof(int) + sizeof(float), "compared byte for byte");
    static_assert(sizeof(PlyLoad) == 7 * sizeof(double), "compared byte for byte");
    bool formed_ = false;
    bool keyed_ = false;
    bool checked_ = false;
    std::size_t plies_ = 0, materials_ = 0, stiffnesses_ = 0;
    std::array<Ply, kMaxPlies> ply_;
    std::array<float, kMaxPlies + 1> z_;
    Matrix6 abd_;
    std::array<float, 6> thermal_;
    PlyLoad load_;
    LoadedStack stack_;
};

StackMemo& stackMemo();  // this thread's

// The fields of each kind of a loaded stack.
class PlyKinds {
public:
    PlyKinds(const Laminate& laminate, const LoadedStack& stack, double deltaT)
        : index_(stack.kinds)
    {
        MaterialTerms terms(laminate, deltaT);
        for (int i = 0; i < index_.count(); ++i) {
            terms.use(index_.kind(i).material);
            plyFields(stack.strains, stack.rotations[std::size_t(i)], terms,
                      fields_[std::size_t(i)]);
        }
    }

    const KindIndex& index() const { return index_; }
    const PlyFields& fields(int kind) const { return fields_[std::size_t(kind)]; }
    const PlyFields& operator()(std::size_t ply) const { return fields(index_.of(ply)); }

private:
    const KindIndex& index_;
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

// The failure criteria at every point of a response, and the first-ply
// failure: the smallest strength ratio of each criterion over the stack.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "failure/criteria.h"
#include "failure/first_ply.h"
#include "failure/ply_fields.h"
#include "failure/screen.h"

namespace keldrim {

namespace failure_detail {

// Evaluates five failure criteria at the bottom, middle and top of each ply and keeps the smallest
// strength ratio of each. The strengths are first tested and turned into limits per material,
// since the loops index those limits by a ply's material number. The load then becomes mid-plane
// strains, from which a shared cache forms ply-axis fields linear in z. Each point's ratios feed
// one running minimum, and the modes and failure loads are worked out from it after the last ply.
// One entry point also fills tables for all points; the others return the first-ply failure alone.
void requireAnalysed(const Laminate& laminate);
void requireFiniteLoad(const PlyLoad& load);

namespace {

std::string shown(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The number shown counts from 1, as Ply::material does: k = 0 gives "material 1".
std::string materialName(std::size_t k)
{
    return "material " + std::to_string(k + 1);
}

void requireStrengths(const Material& material, std::size_t k, Checks checks)
{
    // Tested even when checks are skipped, because materialLimits dereferences the strengths
    // straight after this call.
    if (!material.strengths) {
        throw InputError(materialName(k) +
                         ": a failure analysis needs its strengths (Xt, Xc, Yt, Yc, S), "
                         "and it has none");
    }
    if (checks == Checks::Skipped) {
        return;
    }
    const Strengths& s = *material.strengths;
    const std::pair<const char*, double> values[5] = {
        {"Xt", s.Xt}, {"Xc", s.Xc}, {"Yt", s.Yt}, {"Yc", s.Yc}, {"S", s.S}};
    for (const auto& [name, value] : values) {
        // The negated form also rejects NaN. Zero has to go too, since limitsOf divides by each of
        // these values.
        if (!(std::isfinite(value) && value > 0.0)) {
            throw InputError(materialName(k) + ": " + name +
                             " must be a finite value greater than zero, not " + shown(value));
        }
    }
    if (!(std::isfinite(s.ST) && s.ST >= 0.0)) {
        throw InputError(materialName(k) +
                         ": ST must be a finite value, zero (for S) or greater, not " +
                         shown(s.ST));
    }
}

// The limits of every material the stack uses.
struct MaterialLimits {
    std::array<Limits, kMaxMaterials> limits;
    std::array<ScreenLimits, kMaxMaterials> screens;  // formed for the first-ply failure
};

MaterialLimits materialLimits(const Laminate& laminate, const FailureOptions& options,
                              Checks checks)
{
    if (checks == Checks::Made) {
        requireAnalysed(laminate);
        if (!std::isfinite(options.tsaiWuF12Star)) {
            throw InputError("F12* must be finite, not " + shown(options.tsaiWuF12Star));
        }
    }
    const std::size_t materials = laminate.layup.materials.size();
    bool used[kMaxMaterials] = {};
    for (const Ply& ply : laminate.layup.plies) {
        // A material number of 0 wraps to a huge k and fails the bound test below, so used is not
        // indexed outside its array. Materials no ply uses may lack strengths.
        const std::size_t k = std::size_t(ply.material - 1);
        if (k < materials && k < std::size_t{kMaxMaterials}) {
            used[k] = true;
        }
    }
    MaterialLimits out;
    for (std::size_t k = 0; k < materials && k < std::size_t{kMaxMaterials}; ++k) {
        if (!used[k]) {
            continue;
        }
        const Material& material = laminate.layup.materials[k];
        requireStrengths(material, k, checks);
        out.limits[k] = limitsOf(material, *material.strengths, options.tsaiWuF12Star);
    }
    return out;
}

// The limits and bounds of a stack's materials, kept on each thread with what
// they were formed from: the laminates of a sweep, or one laminate loaded
// again and again, share their materials, whose limits are then formed once.
class LimitsMemo {
public:
    // The limits of every material of the laminate that has strengths (each
    // used one must: the checks of requireStrengths name the first that has
    // none, or, under Checks::Made, faulty ones).
    const MaterialLimits& of(const Laminate& laminate, const FailureOptions& options, Checks checks,
                             bool analysed)
    {
        if (checks == Checks::Made) {
            if (!analysed) {
                requireAnalysed(laminate);
            }
            if (!std::isfinite(options.tsaiWuF12Star)) {
                throw InputError("F12* must be finite, not " + shown(options.tsaiWuF12Star));
            }
        }
        const std::size_t materials = laminate.layup.materials.size();
        if (!matches(laminate, options, checks)) {
            count_ = std::min(materials, std::size_t{kMaxMaterials});
            f12Star_ = options.tsaiWuF12Star;
            checks_ = checks;
            everyOne_ = true;
            for (std::size_t k = 0; k < count_; ++k) {
                const Material& material = laminate.layup.materials[k];
                Key& key = keys_[k];
                key.material = material;
                key.Q = laminate.Q[k];
                ready_[k] = false;
                limits_.screens[k] = ScreenLimits();
                try {
                    requireStrengths(material, k, checks);
                    ready_[k] = true;
                } catch (const InputError&) {
                    everyOne_ = false;
                    continue;
                }
                limits_.limits[k] = limitsOf(material, *material.strengths, f12Star_);
                limits_.screens[k] =
                    screenLimitsOf(limits_.limits[k], *material.strengths, key.Q, f12Star_);
            }
        }
        if (!everyOne_) {
            for (const Ply& ply : laminate.layup.plies) {
                const std::size_t k = std::size_t(ply.material - 1);
                if (k < count_ && !ready_[k]) {
                    requireStrengths(laminate.layup.materials[k], k, checks);  // throws
                }
            }
        }
        return limits_;
    }

private:
    struct Key {
        Material material;
        Matrix3 Q;
    };

    static bool same(const Material& a, const Material& b)
    {
        if (std::memcmp(&a.E11, &b.E11, sizeof a.E11) != 0 ||
            std::memcmp(&a.E22, &b.E22, sizeof a.E22) != 0 ||
            std::memcmp(&a.G12, &b.G12, sizeof a.G12) != 0 ||
            a.strengths.has_value() != b.strengths.has_value()) {
            return false;
        }
        return !a.strengths || std::memcmp(&*a.strengths, &*b.strengths, sizeof(Strengths)) == 0;
    }

    bool matches(const Laminate& laminate, const FailureOptions& options, Checks checks) const
    {
        const std::size_t materials = laminate.layup.materials.size();
        if (count_ == 0 || materials != count_ || checks != checks_ ||
            std::memcmp(&options.tsaiWuF12Star, &f12Star_, sizeof f12Star_) != 0) {
            return false;
        }
        for (std::size_t k = 0; k < count_; ++k) {
            if (!same(laminate.layup.materials[k], keys_[k].material) ||
                std::memcmp(&laminate.Q[k], &keys_[k].Q, sizeof(Matrix3)) != 0) {
                return false;
            }
        }
        return true;
    }

    std::size_t count_ = 0;
    double f12Star_ = 0.0;
    Checks checks_ = Checks::Made;
    bool everyOne_ = false;
    std::array<Key, kMaxMaterials> keys_{};
    std::array<bool, kMaxMaterials> ready_{};
    MaterialLimits limits_;
};

PointState pointState(const PlyFields& f, double z)
{
    const Pairs3 s = f.stressAt(z);  // {load, thermal}
    const Pairs3 e = f.strainAt(z);
    return {{s[0][1], s[1][1], s[2][1]}, {s[0][0], s[1][0], s[2][0]}, {e[0][1], e[1][1], e[2][1]},
            {e[0][0], e[1][0], e[2][0]}};
}

Vector3d sum(const Vector3d& a, const Vector3d& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

// The indices at the load as given, thermal part included. The order of the entries is the c of
// the result tables, which pointRatios must share.
std::array<double, kCriteria> indices(const Limits& L, const PointState& p)
{
    const Vector3d s = sum(p.thermalStress, p.loadStress);
    const Vector3d e = sum(p.thermalStrain, p.loadStrain);
    return {maximumIndex(s, L.stressTension, L.stressCompression),
            maximumIndex(e, L.strainTension, L.strainCompression), tsaiHillIndex(L, s),
            tsaiWuIndex(L, s), hashinIndex(L, s)};
}

// The running smallest ratio of each criterion, where and how: the first
// point in the order ply 1 bottom, middle, top, ply 2 ... of those with that
// ratio, whatever the order the points are offered in.
struct Smallest {
    std::array<double, kCriteria> ratio{kNever, kNever, kNever, kNever, kNever};
    std::array<int, kCriteria> ply{};
    std::array<int, kCriteria> position{};
    std::array<FailureMode, kCriteria> mode{};
    unsigned never = (1u << kCriteria) - 1;  // the criteria whose ratio is kNever
    double reach = -1.0;                     // the largest finite ratio

    void consider(std::size_t c, double r, FailureMode m, int k, int p)
    {
        if (r < ratio[c] || (r == ratio[c] && 3 * k + p < 3 * ply[c] + position[c])) {
            const double before = ratio[c];
            ratio[c] = r;
            ply[c] = k;
            position[c] = p;
            mode[c] = m;
            never &= ~(1u << c);
            if (before != reach) {
                reach = r > reach ? r : reach;  // a first ratio, or one below the largest
                return;
            }
            reach = -1.0;  // the largest went down
            for (std::size_t i = 0; i < std::size_t{kCriteria}; ++i) {
                if (ratio[i] != kNever) {
                    reach = ratio[i] > reach ? ratio[i] : reach;
                }
            }
        }
    }

    FirstPlyFailure result(const PlyLoad& load) const
    {
        const Vector3d N = load.N;
        const Vector3d M = load.M;
        const auto failure = [&](std::size_t c) -> PlyFailure {
            const double factor = ratio[c];
            if (factor == kNever) {
                return {kNever, 0, Position::Bottom, FailureMode::None, {}, {}};
            }
            return {factor,
                    ply[c] + 1,
                    Position(position[c]),
                    mode[c],
                    {factor * N[0], factor * N[1], factor * N[2]},
                    {factor * M[0], factor * M[1], factor * M[2]}};
        };
        static_assert(kCriteria == 5);
        return {failure(0), failure(1), failure(2), failure(3), failure(4)};
    }
};

}  // namespace

Limits limitsOf(const Material& material, const Strengths& s, double f12Star)
{
    const double E11 = double(material.E11);
    const double E22 = double(material.E22);
    const double G12 = double(material.G12);
    // An ST of zero stands for S, as the message in requireStrengths says.
    const double ST = s.ST > 0.0 ? s.ST : s.S;
    Limits L;
    L.stressTension = {s.Xt, s.Yt, s.S};
    L.stressCompression = {s.Xc, s.Yc, s.S};
    // Strain limits are strength over modulus, as for a linear material under one stress: 40 MPa /
    // 10.3 GPa gives 0.00388.
    L.strainTension = {s.Xt / E11, s.Yt / E22, s.S / G12};
    L.strainCompression = {s.Xc / E11, s.Yc / E22, s.S / G12};
    L.iXt2 = 1.0 / (s.Xt * s.Xt);
    L.iXc2 = 1.0 / (s.Xc * s.Xc);
    L.iYt2 = 1.0 / (s.Yt * s.Yt);
    L.iYc2 = 1.0 / (s.Yc * s.Yc);
    L.iS2 = 1.0 / (s.S * s.S);
    // Compression strengths are positive magnitudes, so the linear terms vanish when both
    // strengths agree: Xt = Xc = 1500 MPa gives F1 = 0.
    L.F1 = 1.0 / s.Xt - 1.0 / s.Xc;
    L.F2 = 1.0 / s.Yt - 1.0 / s.Yc;
    L.F11 = 1.0 / (s.Xt * s.Xc);
    L.F22 = 1.0 / (s.Yt * s.Yc);
    L.F66 = L.iS2;
    // F12* is dimensionless; the Tsai-Wu surface is closed only while its magnitude is below 1.
    L.F12 = f12Star * std::sqrt(L.F11 * L.F22);
    const double twoST = 2.0 * ST;
    L.iTwoST2 = 1.0 / (twoST * twoST);
    // Chosen so that iTwoST2 Yc^2 - hashinLinear Yc = 1, that is, compression at Yc alone just
    // reaches failure. With Yc = 246 MPa and ST = 68 MPa the two terms are 3.272 and 2.272.
    L.hashinLinear = ((s.Yc / twoST) * (s.Yc / twoST) - 1.0) / s.Yc;
    return L;
}

}  // namespace failure_detail

using namespace failure_detail;

std::string_view criterionName(Criterion criterion)
{
    switch (criterion) {
    case Criterion::MaxStress: return "max_stress";
    case Criterion::MaxStrain: return "max_strain";
    case Criterion::TsaiHill: return "tsai_hill";
    case Criterion::TsaiWu: return "tsai_wu";
    case Criterion::Hashin: return "hashin";
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new one is left out.
    return "unknown";
}

std::string_view failureModeName(FailureMode mode)
{
    switch (mode) {
    case FailureMode::None: return "none";
    case FailureMode::FibreTension: return "fibre tension";
    case FailureMode::FibreCompression: return "fibre compression";
    case FailureMode::MatrixTension: return "matrix tension";
    case FailureMode::MatrixCompression: return "matrix compression";
    case FailureMode::Shear: return "shear";
    }
    return "unknown";
}

FailureAnalysis failureAnalysis(const Laminate& laminate, const PlyResponse& response,
                                const FailureOptions& options, Checks checks)
{
    const MaterialLimits limits = materialLimits(laminate, options, checks);
    LoadedStack stack;
    stack.form(laminate, response.load);
    FailureAnalysis out;
    const std::size_t plies = laminate.layup.plies.size();
    out.plies = int(plies);
    Smallest smallest;
    const PlyKinds fields(laminate, stack, response.load.deltaT);
    for (std::size_t k = 0; k < plies; ++k) {
        const Limits& L = limits.limits[std::size_t(laminate.layup.plies[k].material - 1)];
        const PlyFields& f = fields(k);
        const std::array<double, 3> z = positions(laminate, k);
        for (std::size_t p = 0; p < 3; ++p) {
            const PointState state = pointState(f, z[p]);
            std::array<FailureMode, kCriteria> modes;
            const std::array<double, kCriteria> r = pointRatios(L, state, &modes);
            const std::array<double, kCriteria> index = indices(L, state);
            for (std::size_t c = 0; c < std::size_t{kCriteria}; ++c) {
                out.index[c][k][p] = index[c];
                out.ratio[c][k][p] = r[c];
                out.mode[c][k][p] = modes[c];
            }
            for (std::size_t c = 0; c < std::size_t{kCriteria}; ++c) {
                smallest.consider(c, r[c], modes[c], int(k), int(p));
            }
        }
    }
    out.first = smallest.result(response.load);
    return out;
}

namespace {

// Whether every ply's stresses are below kBoundLimit^2 in size, as the
// bounds need (failure/screen.h): a ply-axis strain is at most 2 (|eps x| +
// |eps y| + |gam xy|) of the plate-axis one, a stress at most 2 max|Q| times
// the strains' sum, and along a ply at its values at z = 0 plus |z| times its
// slope's (|z| at most the largest of the kinds' spans).
bool stressesBounded(const Laminate& laminate, const KindIndex& kinds,
                     const LaminateStrains& strains, const PlyLoad& load,
                     const MaterialLimits& limits)
{
    double strain = 0.0;  // sums of magnitudes: NaN where one is NaN
    double slope = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
        const Pair e = strains.strain[i];
        const Pair k = strains.strain[i + 3];
        strain += std::fabs(e[0]) + std::fabs(e[1]);
        slope += std::fabs(k[0]) + std::fabs(k[1]);
    }
    double free = 0.0;
    double q = 0.0;
    const std::size_t materials = laminate.layup.materials.size();
    for (std::size_t k = 0; k < materials && k < std::size_t{kMaxMaterials}; ++k) {
        const Material& m = laminate.layup.materials[k];
        free = largerOf(free, (std::fabs(double(m.ALP11)) + std::fabs(double(m.ALP22))) *
                                  std::fabs(load.deltaT));
        q = largerOf(q, limits.screens[k].largestQ);
    }
    double z = 0.0;
    for (int i = 0; i < kinds.count(); ++i) {
        z = largerOf(z, largerOf(std::fabs(kinds.kind(i).z[0]), std::fabs(kinds.kind(i).z[1])));
    }
    const double bound = 2.0 * q * (2.0 * (strain + free) + 2.0 * z * slope);
    return bound < kBoundLimit * kBoundLimit;
}

// A kind's or a ply's span of z, from its fields.
[[gnu::always_inline]] inline Span spanOf(const PlyFields& f, double z0, double z1)
{
    const Pairs3 bottom = f.stressAt(z0);  // {load, thermal}
    const Pairs3 top = f.stressAt(z1);
    return {{highLanes(bottom[0], bottom[1]), highLanes(top[0], top[1])},
            {lowLanes(bottom[0], bottom[1]), lowLanes(top[0], top[1])},
            highLanes(bottom[2], top[2]),
            lowLanes(bottom[2], top[2])};
}

constexpr double kBelow = 1.0 - kScreenMargin;

// Of the criteria in `reaching`, those whose bound over the span's box to
// their own ratio, below the largest, still reaches 1. Out of line: the
// common case, no criterion reaching 1 to the largest ratio, keeps fewer
// values at hand.
[[gnu::noinline]] unsigned stillReaching(const Smallest& smallest, const ScreenLimits& S,
                                         const Span& span, unsigned reaching)
{
    unsigned criteria = 0;
    for (std::size_t i = 0; reaching != 0; ++i, reaching >>= 1) {
        if ((reaching & 1u) != 0 &&
            !(smallest.ratio[i] < smallest.reach &&
              IndexBounds(S, stressBox(span, smallest.ratio[i]))(Criterion(i)) < kBelow)) {
            criteria |= 1u << i;
        }
    }
    return criteria;
}

// The criteria that might fail in a span at or before the smallest ratio
// found so far, each criterion not yet failed anywhere among them.
unsigned mightFail(const Smallest& smallest, const ScreenLimits& S, const Span& span)
{
    constexpr unsigned kEvery = (1u << kCriteria) - 1;
    const unsigned criteria = smallest.never;
    const double reach = smallest.reach;
    if (reach < 0.0) {
        return criteria;
    }
    if (reach >= kBoundLimit) {
        return kEvery;
    }
    // One box for every criterion, to the largest ratio; a criterion whose
    // bound there reaches 1 tries the box to its own.
    const unsigned reaching = IndexBounds(S, stressBox(span, reach)).reaching(kBelow) & ~criteria;
    return reaching == 0 ? criteria : criteria | stillReaching(smallest, S, span, reaching);
}

// The first-ply failure under a load, without the response's tables: every
// point's ratios as failureAnalysis forms them (the same bits), but only of
// the criteria that the bounds of failure/screen.h say might fail there at or
// before the smallest ratio found so far. The point likely to fail first is
// examined first, so that its ratios pass over most of the others; then each
// kind of ply is bounded over the span of all its plies, and where that
// bound might reach 1, each ply of the kind over its own thickness (the
// likely ply over its middle and its other face); the points of a ply that
// might fail are examined for the criteria that might. (Bounding each point
// on its own costs more than the ratios it spares.) The strains, the kinds of
// ply and their rotations are those plyResponse formed (formed) or formed
// here.
FirstPlyFailure firstUnder(const Laminate& laminate, const PlyLoad& load,
                           const FailureOptions& options, Checks checks, bool analysed,
                           const LoadedStack* formed)
{
    constexpr unsigned kEvery = (1u << kCriteria) - 1;
    thread_local LimitsMemo memo;
    const MaterialLimits& limits = memo.of(laminate, options, checks, analysed);
    LoadedStack own;
    if (!formed) {
        own.form(laminate, load);
        formed = &own;
    }
    const LaminateStrains& strains = formed->strains;
    const std::size_t plies = laminate.layup.plies.size();
    const KindIndex& kinds = formed->kinds;
    const PlyKinds fields(laminate, *formed, load.deltaT);
    Smallest smallest;
    auto examine = [&](std::size_t k, std::size_t p, const PointState& state, unsigned criteria) {
        const Limits& L = limits.limits[std::size_t(laminate.layup.plies[k].material - 1)];
        const int ply = int(k);
        const int position = int(p);
        if (criteria == kEvery) {
            std::array<FailureMode, kCriteria> modes;
            const std::array<double, kCriteria> r = pointRatios(L, state, &modes);
            for (std::size_t c = 0; c < std::size_t{kCriteria}; ++c) {
                smallest.consider(c, r[c], modes[c], ply, position);
            }
            return;
        }
        // Each ratio formed before its mode is read.
        auto keep = [&](std::size_t c, double r, FailureMode mode) {
            smallest.consider(c, r, mode, ply, position);
        };
        FailureMode mode = FailureMode::None;
        if (criteria & (1u << 0)) {
            const double r = maxStressRatio(L, state, &mode);
            keep(0, r, mode);
        }
        if (criteria & (1u << 1)) {
            const double r = maxStrainRatio(L, state, &mode);
            keep(1, r, mode);
        }
        if (criteria & (7u << 2)) {  // the quadratic criteria
            const PathTerms t(state.thermalStress, state.loadStress);
            if (criteria & (1u << 2)) {
                const double r = tsaiHillRatio(L, state, t, &mode);
                keep(2, r, mode);
            }
            if (criteria & (1u << 3)) {
                const double r = tsaiWuRatio(L, state, t, &mode);
                keep(3, r, mode);
            }
            if (criteria & (1u << 4)) {
                const double r = hashinRatio(L, state, t, &mode);
                keep(4, r, mode);
            }
        }
    };
    auto screenOf = [&](int kind) -> const ScreenLimits& {
        return limits.screens[std::size_t(kinds.kind(kind).material - 1)];
    };
    auto examineAll = [&] {
        for (std::size_t k = 0; k < plies; ++k) {
            const PlyFields& f = fields(k);
            const std::array<double, 3> z = positions(laminate, k);
            for (std::size_t p = 0; p < 3; ++p) {
                examine(k, p, pointState(f, z[p]), kEvery);
            }
        }
        return smallest.result(load);
    };

    // The stresses of the temperature change (a) and of the load (b) at the
    // ends of each kind's span; the likely point: where the stresses of the
    // whole load are largest against the strengths.
    std::array<Span, kMaxPlies> spans;
    int likelyKind = 0;
    std::size_t likelyEnd = 0;
    double largest = -1.0;
    if (!stressesBounded(laminate, kinds, strains, load, limits)) {
        return examineAll();
    }
    for (int i = 0; i < kinds.count(); ++i) {
        const KindIndex::Kind& kind = kinds.kind(i);
        const ScreenLimits& S = screenOf(i);
        if (!S.usable) {
            return examineAll();
        }
        Span& span = spans[std::size_t(i)];
        span = spanOf(fields.fields(i), kind.z[0], kind.z[1]);
        const Pair bottom = span.a12[0] + span.b12[0];  // {sigma1, sigma2}
        const Pair top = span.a12[1] + span.b12[1];
        const Pair r6 = (span.a6 + span.b6) * S.iS;  // {bottom, top}
        const Pair rb = larger(bottom * S.iTension, -bottom * S.iCompression);
        const Pair rt = larger(top * S.iTension, -top * S.iCompression);
        const Pair b2 = rb * rb;
        const Pair t2 = rt * rt;
        const Pair score = (lowLanes(b2, t2) + highLanes(b2, t2)) + r6 * r6;  // {bottom, top}
        if (score[0] > largest || score[1] > largest) {
            likelyEnd = score[1] > score[0] ? 1 : 0;
            largest = score[likelyEnd];
            likelyKind = i;
        }
    }
    // The likely point: the ply of the likely kind at that end of its span,
    // its bottom or its top.
    const KindIndex::Kind& likely = kinds.kind(likelyKind);
    int likelyPly = likely.first;
    for (int k = likely.first; k >= 0; k = kinds.next(k)) {
        if (double(laminate.z[std::size_t(k) + likelyEnd]) == likely.z[likelyEnd]) {
            likelyPly = k;
            break;
        }
    }
    const std::size_t likelyPosition = likelyEnd == 0 ? 0 : 2;
    const double likelyZ = double(laminate.z[std::size_t(likelyPly) + likelyEnd]);
    examine(std::size_t(likelyPly), likelyPosition, pointState(fields.fields(likelyKind), likelyZ),
            kEvery);

    // Each kind as a whole (unless it holds the likely point, whose bound
    // reaches 1), then each ply of the kind that might fail, then each point
    // of the ply.
    for (int i = 0; i < kinds.count(); ++i) {
        const KindIndex::Kind& kind = kinds.kind(i);
        const ScreenLimits& S = screenOf(i);
        unsigned criteria = kEvery;
        if (i != likelyKind) {
            const Span& span = spans[std::size_t(i)];
            criteria = mightFail(smallest, S, span);
            if (criteria == 0) {
                continue;
            }
        }
        for (int k = kind.first; k >= 0; k = kinds.next(k)) {
            unsigned plyCriteria = criteria;
            const std::array<double, 3> z = positions(laminate, std::size_t(k));
            if (k == likelyPly) {
                // Its middle and its other face.
                const Span span = spanOf(fields.fields(i), z[1], z[2 - likelyPosition]);
                plyCriteria &= mightFail(smallest, S, span);
                if (plyCriteria == 0) {
                    continue;
                }
            } else if (kind.plies > 1 || i == likelyKind) {
                const Span span = spanOf(fields.fields(i), z[0], z[2]);
                plyCriteria &= mightFail(smallest, S, span);
                if (plyCriteria == 0) {
                    continue;
                }
            }
            for (std::size_t p = 0; p < 3; ++p) {
                if (k == likelyPly && p == likelyPosition) {
                    continue;
                }
                examine(std::size_t(k), p, pointState(fields.fields(i), z[p]), plyCriteria);
            }
        }
    }
    return smallest.result(load);
}

}  // namespace

namespace {

// The first-ply failure under a load, from the stack that plyResponse formed
// on this thread for the same laminate and load where there is one.
FirstPlyFailure firstAfterResponse(const Laminate& laminate, const PlyLoad& load,
                                   const FailureOptions& options, Checks checks)
{
    bool checked = false;
    const LoadedStack* formed = stackMemo().find(laminate, load, checked);
    return firstUnder(laminate, load, options, checks, formed && checked, formed);
}

}  // namespace

FirstPlyFailure firstPlyFailure(const Laminate& laminate, const PlyResponse& response,
                                const FailureOptions& options, Checks checks)
{
    return firstAfterResponse(laminate, response.load, options, checks);
}

FirstPlyFailure firstPlyFailure(const Laminate& laminate, const PlyLoad& load,
                                const FailureOptions& options, Checks checks)
{
    if (checks == Checks::Made) {
        requireFiniteLoad(load);
    }
    return firstAfterResponse(laminate, load, options, checks);
}

namespace failure_detail {

FirstPlyFailure firstPlyFailureOfAnalysed(const Laminate& laminate, const PlyLoad& load,
                                          const FailureOptions& options, Checks checks)
{
    if (checks == Checks::Made) {
        requireFiniteLoad(load);
    }
    return firstUnder(laminate, load, options, checks, true, nullptr);
}

}  // namespace failure_detail

}  // namespace keldrim

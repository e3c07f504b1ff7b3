// The failure criteria at every point of a response, and the first-ply
// failure: the smallest strength ratio of each criterion over the stack.

#include <cmath>
#include <cstdio>
#include <string>

#include "failure/criteria.h"
#include "failure/ply_fields.h"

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
    // Indexed by material number less one; only the entries of materials that some ply uses are
    // filled.
    std::array<Limits, kMaxMaterials> limits;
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

// Fills PointState by position, so this order must match its members: all four are vectors and a
// swap would still compile. Thermal and load parts stay apart here; indices adds them.
PointState pointState(const PlyFields& f, double z)
{
    return {f.thermalStress.at(z), f.loadStress.at(z), f.thermalStrain.at(z), f.loadStrain.at(z)};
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

// The running smallest ratio of each criterion.
struct Smallest {
    // Each entry is written out because an omitted one would start at 0, and no positive ratio
    // could then replace it.
    std::array<double, kCriteria> ratio{kNever, kNever, kNever, kNever, kNever};
    std::array<int, kCriteria> ply{};
    std::array<int, kCriteria> position{};

    void consider(const std::array<double, kCriteria>& r, int k, int p)
    {
        for (std::size_t c = 0; c < std::size_t{kCriteria}; ++c) {
            // The strict test keeps the first point on a tie: equal ratios of 1.8 at k = 0 and k =
            // 7 leave k = 0. A NaN ratio compares false and is passed over.
            if (r[c] < ratio[c]) {
                ratio[c] = r[c];
                ply[c] = k;
                position[c] = p;
            }
        }
    }

    // The result, each mode found at its point.
    FirstPlyFailure result(const PlyLoad& load, const MaterialLimits& limits,
                           const Laminate& laminate, FieldsCache& fields) const
    {
        FirstPlyFailure out;
        std::array<FailureMode, kCriteria> modes{};
        int modesAt = -1;  // the point (3 ply + position) whose modes are in modes
        for (std::size_t c = 0; c < std::size_t{kCriteria}; ++c) {
            PlyFailure& f = out[c];
            f.factor = ratio[c];
            if (f.factor == kNever) {
                continue;  // ply 0, FailureMode::None, N = M = 0
            }
            const auto k = std::size_t(ply[c]);
            // One pointRatios call gives the modes of all criteria at a point, so successive
            // criteria with the same critical point reuse them. Ply 4, position 2 has the key 14;
            // the initial -1 matches no point.
            if (modesAt != 3 * ply[c] + position[c]) {
                const Limits& L =
                    limits.limits[std::size_t(laminate.layup.plies[k].material - 1)];
                pointRatios(L, pointState(fields(k), positions(laminate, k)[std::size_t(position[c])]),
                            &modes);
                modesAt = 3 * ply[c] + position[c];
            }
            // Plies count from 1 in the result, which leaves 0 to mean that the criterion sets no
            // limit.
            f.ply = ply[c] + 1;
            f.position = Position(position[c]);
            f.mode = modes[c];
            for (std::size_t i = 0; i < 3; ++i) {
                // Only N and M are scaled; the temperature change stays as applied. A factor of
                // 2.5 on Nxx = 1e5 gives 2.5e5.
                f.N[i] = f.factor * load.N[i];
                f.M[i] = f.factor * load.M[i];
            }
        }
        return out;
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

// Only response.load is read; the stresses are formed again, split into thermal and load parts,
// which the response tables do not hold.
FailureAnalysis failureAnalysis(const Laminate& laminate, const PlyResponse& response,
                                const FailureOptions& options, Checks checks)
{
    // Comes first because its checks cover the table sizes and material numbers that the steps
    // below index with.
    const MaterialLimits limits = materialLimits(laminate, options, checks);
    const LaminateStrains strains = laminateStrains(laminate, response.load);
    FailureAnalysis out;
    const std::size_t plies = laminate.layup.plies.size();
    out.plies = int(plies);
    Smallest smallest;
    // The cache keeps references to laminate and strains, so strains must stay a named local that
    // outlives it.
    FieldsCache fields(laminate, strains, response.load.deltaT);
    for (std::size_t k = 0; k < plies; ++k) {
        const Limits& L = limits.limits[std::size_t(laminate.layup.plies[k].material - 1)];
        // Valid only until the next call of fields: beyond 16 kinds of ply it refers to a spare
        // entry that is overwritten.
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
            smallest.consider(r, int(k), int(p));
        }
    }
    out.first = smallest.result(response.load, limits, laminate, fields);
    return out;
}

namespace {

// The first-ply failure under a load, without the response's tables.
FirstPlyFailure firstUnder(const Laminate& laminate, const PlyLoad& load,
                           const FailureOptions& options, Checks checks)
{
    const MaterialLimits limits = materialLimits(laminate, options, checks);
    const LaminateStrains strains = laminateStrains(laminate, load);
    const std::size_t plies = laminate.layup.plies.size();
    Smallest smallest;
    FieldsCache fields(laminate, strains, load.deltaT);
    for (std::size_t k = 0; k < plies; ++k) {
        const Limits& L = limits.limits[std::size_t(laminate.layup.plies[k].material - 1)];
        const PlyFields& f = fields(k);
        const std::array<double, 3> z = positions(laminate, k);
        for (std::size_t p = 0; p < 3; ++p) {
            // No modes are asked for here; result finds them afterwards at no more than one point
            // per criterion.
            smallest.consider(pointRatios(L, pointState(f, z[p]), nullptr), int(k), int(p));
        }
    }
    return smallest.result(load, limits, laminate, fields);
}

}  // namespace

FirstPlyFailure firstPlyFailure(const Laminate& laminate, const PlyResponse& response,
                                const FailureOptions& options, Checks checks)
{
    return firstUnder(laminate, response.load, options, checks);
}

FirstPlyFailure firstPlyFailure(const Laminate& laminate, const PlyLoad& load,
                                const FailureOptions& options, Checks checks)
{
    // Tested here because a bare load has not been through plyResponse, and consider would pass
    // over NaN ratios silently.
    if (checks == Checks::Made) {
        requireFiniteLoad(load);
    }
    return firstUnder(laminate, load, options, checks);
}

}  // namespace keldrim

// The strains and stresses of every ply at its bottom, middle and top.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "failure/ply_fields.h"

namespace keldrim {

namespace failure_detail {

void requireAnalysed(const Laminate& laminate)
{
    const std::size_t plies = laminate.layup.plies.size();
    if (plies == 0 || plies > std::size_t{kMaxPlies} || laminate.z.size() != plies + 1 ||
        laminate.Q.size() != laminate.layup.materials.size()) {
        throw InputError("the laminate must be one that analyseLaminate has analysed");
    }
    // Every ply's material number names a material: m - 1 < materials, where
    // 0 and below wrap round to large numbers. Four plies at a time.
    const std::size_t materials = laminate.Q.size();
    const Ply* ply = laminate.layup.plies.data();
    auto named = [materials](const Ply& p) {
        return unsigned(std::size_t(std::uint32_t(p.material) - 1u) < materials);
    };
    unsigned all = 1;
    std::size_t k = 0;
    for (; k + 4 <= plies; k += 4) {
        all &= named(ply[k]) & named(ply[k + 1]) & named(ply[k + 2]) & named(ply[k + 3]);
    }
    for (; k < plies; ++k) {
        all &= named(ply[k]);
    }
    if (!all) {
        throw InputError("the laminate must be one that analyseLaminate has analysed");
    }
}

void requireFiniteLoad(const PlyLoad& load)
{
    static const char* const names[6] = {"Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"};
    for (std::size_t i = 0; i < 6; ++i) {
        // Entries 0 to 2 come from N and 3 to 5 from M: i = 4 reads M[1], named Myy.
        const double value = i < 3 ? load.N[i] : load.M[i - 3];
        if (!std::isfinite(value)) {
            throw InputError(std::string(names[i]) + " must be finite, not " +
                             std::to_string(value));
        }
    }
    if (!std::isfinite(load.deltaT)) {
        throw InputError("the temperature change must be finite, not " +
                         std::to_string(load.deltaT));
    }
}

StackMemo& stackMemo()
{
    thread_local StackMemo memo;
    return memo;
}

}  // namespace failure_detail

using namespace failure_detail;

namespace {

// A field linear in z, {value at z = 0, slope} of each of its components
// (a, s), laid out for a ply's table of nine values, bottom, middle and top
// of components 1, 2, 3: pairs {a1, a2}, {a3, a1}, {a2, a3}, and the same
// of the slopes.
struct TableField {
    Pair a[3], s[3];
};

TableField tableField(const Pairs3& f)
{
    return {{lowLanes(f[0], f[1]), lowLanes(f[2], f[0]), lowLanes(f[1], f[2])},
            {highLanes(f[0], f[1]), highLanes(f[2], f[0]), highLanes(f[1], f[2])}};
}

// The z of a ply's bottom, middle and top (positions()) laid out as the
// table's values take them.
struct TableZ {
    Pair z[4];  // {bottom, bottom}, {bottom, middle}, {middle, middle}, {top, top}
    double top;

    TableZ(const Laminate& laminate, std::size_t ply)
    {
        const std::array<double, 3> p = positions(laminate, ply);
        z[0] = Pair{p[0], p[0]};
        z[1] = Pair{p[0], p[1]};
        z[2] = Pair{p[1], p[1]};
        z[3] = Pair{p[2], p[2]};
        top = p[2];
    }
};

// A ply's table of a field: each value a + z s.
inline void fillTable(std::array<Vector3d, 3>& table, const TableField& f, const TableZ& z)
{
    static_assert(sizeof table == 9 * sizeof(double));
    unsigned char* out = reinterpret_cast<unsigned char*>(&table);
    storePair(out, f.a[0] + z.z[0] * f.s[0]);
    storePair(out + 16, f.a[1] + z.z[1] * f.s[1]);
    storePair(out + 32, f.a[2] + z.z[2] * f.s[2]);
    storePair(out + 48, f.a[0] + z.z[3] * f.s[0]);
    const double last = f.a[1][0] + z.top * f.s[1][0];
    std::memcpy(out + 64, &last, sizeof last);
}

}  // namespace

PlyResponse plyResponse(const Laminate& laminate, const PlyLoad& load, Checks checks)
{
    if (checks == Checks::Made) {
        requireAnalysed(laminate);
        requireFiniteLoad(load);
    }
    PlyResponse out;
    const std::size_t plies = laminate.layup.plies.size();
    out.plies = int(plies);
    out.load = load;
    // Formed where the first-ply failure of the same laminate and load finds it.
    StackMemo& memo = stackMemo();
    LoadedStack& stack = memo.start(laminate, load, checks == Checks::Made);
    stack.form(laminate, load);
    // The total strain in plate axes, {at z = 0, slope} of each component:
    // the load's and the temperature change's summed.
    const std::array<Pair, 6>& e = stack.strains.strain;
    const Pairs3 plate{lowLanes(e[0], e[3]) + highLanes(e[0], e[3]),
                       lowLanes(e[1], e[4]) + highLanes(e[1], e[4]),
                       lowLanes(e[2], e[5]) + highLanes(e[2], e[5])};
    for (std::size_t i = 0; i < 3; ++i) {
        out.midplaneStrain[i] = plate[i][0];
        out.curvature[i] = plate[i][1];
    }

    // Each kind of ply (material and angle) formed once: its total strain,
    // stress and plate-axis stress, linear in z, laid out for the tables.
    struct Kind {
        TableField strain, stress, plateStress;
    };
    const KindIndex& index = stack.kinds;
    std::array<Kind, kMaxPlies> kinds;
    MaterialTerms terms(laminate, load.deltaT);
    for (int i = 0; i < index.count(); ++i) {
        Kind& kind = kinds[std::size_t(i)];
        terms.use(index.kind(i).material);
        const Rotation& r = stack.rotations[std::size_t(i)];
        const Pairs3 strain = r.strainToPly(plate[0], plate[1], plate[2]);
        // The mechanical strain: less the free expansion at z = 0 (x - 0 is
        // x in the slope's lane).
        const Pairs3 mechanical{strain[0] - Pair{terms.free1, 0.0},
                                strain[1] - Pair{terms.free2, 0.0}, strain[2]};
        const Pairs3 stress = terms.Q.stress(mechanical);
        kind.strain = tableField(strain);
        kind.stress = tableField(stress);
        kind.plateStress = tableField(r.stressToPlate(stress));
    }
    const TableField plateStrain = tableField(plate);
    for (std::size_t k = 0; k < plies; ++k) {
        const Kind& kind = kinds[std::size_t(index.of(k))];
        const TableZ z(laminate, k);
        fillTable(out.strainPlate[k], plateStrain, z);
        fillTable(out.strainPly[k], kind.strain, z);
        fillTable(out.stressPly[k], kind.stress, z);
        fillTable(out.stressPlate[k], kind.plateStress, z);
    }
    memo.done();
    return out;
}

}  // namespace keldrim

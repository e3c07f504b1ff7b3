// The strains and stresses of every ply at its bottom, middle and top.

#include <cmath>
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
    for (const Ply& ply : laminate.layup.plies) {
        if (ply.material < 1 || std::size_t(ply.material) > laminate.Q.size()) {
            throw InputError("the laminate must be one that analyseLaminate has analysed");
        }
    }
}

void requireFiniteLoad(const PlyLoad& load)
{
    static const char* const names[6] = {"Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"};
    for (std::size_t i = 0; i < 6; ++i) {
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

}  // namespace failure_detail

using namespace failure_detail;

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
    const LaminateStrains strains = laminateStrains(laminate, load);
    std::array<double, 6> total;
    for (std::size_t i = 0; i < 6; ++i) {
        total[i] = strains.load[i] + strains.thermal[i];
    }
    const Linear plate{{total[0], total[1], total[2]}, {total[3], total[4], total[5]}};
    out.midplaneStrain = plate.at0;
    out.curvature = plate.slope;

    // Each kind of ply (material and angle) formed once: its total strain,
    // stress and plate-axis stress, linear in z.
    struct Kind {
        Linear strain, stress, plateStress;
    };
    const KindIndex index(laminate);
    std::array<Kind, kMaxPlies> kinds;
    for (int i = 0; i < index.count(); ++i) {
        Kind& kind = kinds[std::size_t(i)];
        const Ply& ply = laminate.layup.plies[std::size_t(index.kind(i).first)];
        const std::size_t m = std::size_t(ply.material - 1);
        const Material& material = laminate.layup.materials[m];
        const Rotation r(direction(ply.angle));
        const Stiffness Q(laminate.Q[m]);
        kind.strain = toPly(r, total);
        const Vector3d mechanical{kind.strain.at0[0] - double(material.ALP11) * load.deltaT,
                                  kind.strain.at0[1] - double(material.ALP22) * load.deltaT,
                                  kind.strain.at0[2]};
        kind.stress = {Q.stress(mechanical), Q.stress(kind.strain.slope)};
        kind.plateStress = {r.stressToPlate(kind.stress.at0), r.stressToPlate(kind.stress.slope)};
    }
    for (std::size_t k = 0; k < plies; ++k) {
        const Kind& kind = kinds[std::size_t(index.of(k))];
        const std::array<double, 3> z = positions(laminate, k);
        // A field's values at the ply's bottom, middle and top.
        auto fill = [z0 = z[0], z1 = z[1], z2 = z[2]](std::array<Vector3d, 3>& table,
                                                     const Linear& f) {
            const double a0 = f.at0[0], a1 = f.at0[1], a2 = f.at0[2];
            const double s0 = f.slope[0], s1 = f.slope[1], s2 = f.slope[2];
            table[0] = {a0 + z0 * s0, a1 + z0 * s1, a2 + z0 * s2};
            table[1] = {a0 + z1 * s0, a1 + z1 * s1, a2 + z1 * s2};
            table[2] = {a0 + z2 * s0, a1 + z2 * s1, a2 + z2 * s2};
        };
        fill(out.strainPlate[k], plate);
        fill(out.strainPly[k], kind.strain);
        fill(out.stressPly[k], kind.stress);
        fill(out.stressPlate[k], kind.plateStress);
    }
    return out;
}

}  // namespace keldrim

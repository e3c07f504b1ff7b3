// The strains and stresses of every ply at its bottom, middle and top.

#include <cmath>
#include <string>

#include "failure/ply_fields.h"

namespace keldrim {

namespace failure_detail {

// Computes the strains and stresses at three heights of each ply, in plate and ply axes, and holds
// the input tests that the failure analysis shares. The tests come first because later steps index
// by ply and material without bounds checks. Load and thermal strains are summed, turned to ply
// axes, freed of thermal expansion, multiplied by the stiffness and turned back. As every step is
// linear in z, each works on a mid-plane value and a slope, evaluated per point at the end.
void requireAnalysed(const Laminate& laminate)
{
    const std::size_t plies = laminate.layup.plies.size();
    // Ply k spans z[k] to z[k + 1], hence one more z than plies.
    if (plies == 0 || plies > std::size_t{kMaxPlies} || laminate.z.size() != plies + 1 ||
        laminate.Q.size() != laminate.layup.materials.size()) {
        throw InputError("the laminate must be one that analyseLaminate has analysed");
    }
    for (const Ply& ply : laminate.layup.plies) {
        // The test for less than 1 comes first, so the cast sees only positive numbers.
        if (ply.material < 1 || std::size_t(ply.material) > laminate.Q.size()) {
            throw InputError("the laminate must be one that analyseLaminate has analysed");
        }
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

}  // namespace failure_detail

using namespace failure_detail;

PlyResponse plyResponse(const Laminate& laminate, const PlyLoad& load, Checks checks)
{
    // With the checks skipped, both tests become the caller's duty.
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
    // Strain at z is the mid-plane strain plus z times curvature: 0.001 + 0.00025 * 2 = 0.0015.
    const Linear plate{{total[0], total[1], total[2]}, {total[3], total[4], total[5]}};
    out.midplaneStrain = plate.at0;
    out.curvature = plate.slope;

    // Each kind of ply (material and angle) formed once: its total strain,
    // stress and plate-axis stress, linear in z.
    struct Kind {
        int material;
        float angle;
        Linear strain, stress, plateStress;
    };
    constexpr int kKinds = 16;
    std::array<Kind, kKinds> kinds;
    Kind spare;
    int count = 0;
    auto kindOf = [&](const Ply& ply) -> const Kind& {
        for (int i = 0; i < count; ++i) {
            const Kind& kind = kinds[std::size_t(i)];
            // Angles are compared exactly, so 90 and -90 are separate kinds, which costs work but
            // changes no result.
            if (kind.material == ply.material && kind.angle == ply.angle) {
                return kind;
            }
        }
        // Once the table is full each new kind overwrites spare, so a returned reference holds
        // only until the next call.
        Kind& kind = count < kKinds ? kinds[std::size_t(count++)] : spare;
        const std::size_t m = std::size_t(ply.material - 1);
        const Material& material = laminate.layup.materials[m];
        const Rotation r(direction(ply.angle));
        const Stiffness Q(laminate.Q[m]);
        kind.material = ply.material;
        kind.angle = ply.angle;
        kind.strain = toPly(r, total);
        // Only strain beyond free expansion causes stress. With ALP22 = 22.5e-6 and deltaT = -100,
        // a ply held at zero strain carries 0.00225 across the fibres. The temperature is uniform
        // through the thickness, so the slope needs no such term.
        const Vector3d mechanical{kind.strain.at0[0] - double(material.ALP11) * load.deltaT,
                                  kind.strain.at0[1] - double(material.ALP22) * load.deltaT,
                                  kind.strain.at0[2]};
        kind.stress = {Q.stress(mechanical), Q.stress(kind.strain.slope)};
        kind.plateStress = {r.stressToPlate(kind.stress.at0), r.stressToPlate(kind.stress.slope)};
        return kind;
    };
    for (std::size_t k = 0; k < plies; ++k) {
        const Kind& kind = kindOf(laminate.layup.plies[k]);
        const std::array<double, 3> z = positions(laminate, k);
        for (std::size_t p = 0; p < 3; ++p) {
            out.strainPlate[k][p] = plate.at(z[p]);
            out.strainPly[k][p] = kind.strain.at(z[p]);
            out.stressPly[k][p] = kind.stress.at(z[p]);
            out.stressPlate[k][p] = kind.plateStress.at(z[p]);
        }
    }
    return out;
}

}  // namespace keldrim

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
    Linear plate;
    for (std::size_t i = 0; i < 3; ++i) {
        plate.at0[i] = strains.load[i] + strains.thermal[i];
        plate.slope[i] = strains.load[i + 3] + strains.thermal[i + 3];
    }
    out.midplaneStrain = plate.at0;
    out.curvature = plate.slope;

    FieldsCache fields(laminate, strains, load.deltaT);
    for (std::size_t k = 0; k < plies; ++k) {
        const PlyFields& f = fields(k);
        const Rotation r(fields.directionOf(k));
        Linear strain, stress;
        for (std::size_t i = 0; i < 3; ++i) {
            strain.at0[i] = f.loadStrain.at0[i] + f.thermalStrain.at0[i] + f.freeStrain[i];
            strain.slope[i] = f.loadStrain.slope[i] + f.thermalStrain.slope[i];
            stress.at0[i] = f.loadStress.at0[i] + f.thermalStress.at0[i];
            stress.slope[i] = f.loadStress.slope[i] + f.thermalStress.slope[i];
        }
        const Linear plateStress{r.stressToPlate(stress.at0), r.stressToPlate(stress.slope)};
        const std::array<double, 3> z = positions(laminate, k);
        for (std::size_t p = 0; p < 3; ++p) {
            out.strainPlate[k][p] = plate.at(z[p]);
            out.strainPly[k][p] = strain.at(z[p]);
            out.stressPly[k][p] = stress.at(z[p]);
            out.stressPlate[k][p] = plateStress.at(z[p]);
        }
    }
    return out;
}

}  // namespace keldrim

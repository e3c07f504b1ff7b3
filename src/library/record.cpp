// The dialogue's record handed to the library and the library's results
// stored back into it: the console program runs the library's entry points,
// unchecked, like any other caller.

#include <cstddef>

#include "library/record.h"

namespace keldrim {

Layup layupOf(const MaterialTable& m, const PlyStack& p)
{
    Layup layup;
    for (int k = 1; k <= m.materialCount; ++k) {
        layup.materials.push_back(
            {m.E11(k), m.E22(k), m.NU12(k), m.G12(k), m.ALP11(k), m.ALP22(k), m.THICKNESS(k)});
    }
    for (int i = 1; i <= p.plyCount; ++i) {
        layup.plies.push_back({p.plyMaterial(i), p.plyAngle(i)});
    }
    return layup;
}

Plate plateOf(const PlateSize& plate)
{
    return {plate.a, plate.b};
}

Loading loadingOf(const LoadCase& c)
{
    Loading loading;
    loading.kind = static_cast<Case>(c.kind);
    // Any buckling option other than the first two is taken as the third.
    loading.growth = c.bucklingOption == NxxGrows   ? Growth::Nxx
                     : c.bucklingOption == NyyGrows ? Growth::Nyy
                                                    : Growth::BothInRatio;
    loading.seriesSize = c.maxTerms;
    loading.Nxx = c.loadValues(LoadSlot::Nxx);
    loading.Nyy = c.loadValues(LoadSlot::Nyy);
    loading.ratioK = c.loadValues(LoadSlot::RatioK);
    loading.transverse = c.loadValues(LoadSlot::Transverse);
    loading.temperatures = {c.tStressFree, c.tAssembly, c.tService};
    return loading;
}

void storeLaminate(const Laminate& laminate, AnalysisState& state)
{
    StiffnessSet& k = state.stiffness;
    ExpansionSet& e = state.expansion;
    for (std::size_t m = 0; m < laminate.Q.size(); ++m) {
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                k.Q(i, j, int(m) + 1) = laminate.Q[m][std::size_t(i - 1)][std::size_t(j - 1)];
            }
        }
    }
    for (std::size_t p = 0; p < laminate.QBAR.size(); ++p) {
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                k.QBAR(i, j, int(p) + 1) = laminate.QBAR[p][std::size_t(i - 1)][std::size_t(j - 1)];
            }
            e.plyAlphaXY(i, int(p) + 1) = laminate.plyAlpha[p][std::size_t(i - 1)];
        }
    }
    for (std::size_t i = 0; i < laminate.z.size(); ++i) {
        state.laminate.plyZ[i] = laminate.z[i];
    }
    state.laminate.totalThickness = laminate.totalThickness;
    for (int i = 1; i <= kLaminateOrder; ++i) {
        for (int j = 1; j <= kLaminateOrder; ++j) {
            k.ABD(i, j) = laminate.ABD[std::size_t(i - 1)][std::size_t(j - 1)];
            k.abd(i, j) = laminate.abd[std::size_t(i - 1)][std::size_t(j - 1)];
        }
        e.thermalResultants(i) = laminate.thermalResultants[std::size_t(i - 1)];
    }
    e.alphaX = laminate.alphaX;
    e.alphaY = laminate.alphaY;
}

void storeSolution(const Solution& solution, const Loading& loading, ResultSet& r)
{
    for (std::size_t j = 0; j < solution.centreDeflection.size(); ++j) {
        r.centerDeflection(int(j) + 1) = solution.centreDeflection[j];
    }
    if (solution.kind == Case::Buckling) {
        const Buckling& b = solution.buckling;
        r.criticalLoad1 = loading.growth == Growth::Nyy ? b.critical1.Nyy : b.critical1.Nxx;
        r.modeM1 = b.critical1.m;
        r.modeN1 = b.critical1.n;
        r.criticalLoad2 = b.critical2.Nxx;
        r.modeM2 = b.critical2.m;
        r.modeN2 = b.critical2.n;
    } else if (solution.kind == Case::ThermalBuckling) {
        r.criticalTemperature = solution.thermal.criticalTemperature;
        r.modeM1 = solution.thermal.m;
        r.modeN1 = solution.thermal.n;
    }
}

ComputedRun computeResults(AnalysisState& state)
{
    ComputedRun run;
    run.laminate = analyseLaminate(layupOf(state.materials, state.laminate), Checks::Skipped);
    storeLaminate(run.laminate, state);
    run.plate = plateOf(state.plate);
    run.loading = loadingOf(state.loadCase);
    run.solution = solve(run.laminate, run.plate, run.loading, Checks::Skipped);
    storeSolution(run.solution, run.loading, state.results);
    return run;
}

}  // namespace keldrim

// A run of the program read out of its record as the library's values.

#include <cstddef>

#include "library/exact_arithmetic.h"
#include "library/record.h"

namespace keldrim {

namespace {

// Turns a finished record into library values without solving the plate again. runResults fills
// the laminate first, because the special orthotropy taken from it goes to every reader of a
// solution, then the plate and the loading, whose kind picks the one reader that fits.
Layup layupOf(const MaterialTable& m, const PlyStack& p)
{
    Layup layup;
    // The record's tables count from 1, so material k lands at index k - 1 of the vector; a ply's
    // material number is copied unshifted.
    for (int k = 1; k <= m.materialCount; ++k) {
        // Values are matched by position, so two swapped entries could still compile.
        layup.materials.push_back(
            {m.E11(k), m.E22(k), m.NU12(k), m.G12(k), m.ALP11(k), m.ALP22(k), m.THICKNESS(k)});
    }
    for (int i = 1; i <= p.plyCount; ++i) {
        layup.plies.push_back({p.plyMaterial(i), p.plyAngle(i)});
    }
    return layup;
}

// The loading of a record, with the members the dialogue did not ask for as
// the record holds them.
Loading loadingOf(const LoadCase& c)
{
    Loading loading;
    loading.kind = c.kind;
    loading.growth = growthOf(c.bucklingOption);
    loading.seriesSize = c.maxTerms;
    loading.Nxx = c.loadValues(LoadSlot::Nxx);
    loading.Nyy = c.loadValues(LoadSlot::Nyy);
    loading.ratioK = c.loadValues(LoadSlot::RatioK);
    loading.transverse = c.loadValues(LoadSlot::Transverse);
    loading.temperatures = {c.tStressFree, c.tAssembly, c.tService};
    return loading;
}

}  // namespace

RunResults runResults(const AnalysisState& s)
{
    using namespace library_detail;
    // Named so that it lives until the return, spanning every call below.
    const ExactArithmetic exact;
    RunResults run;
    run.laminate = laminateOf(s, layupOf(s.materials, s.laminate));
    run.plate = {s.plate.a, s.plate.b};
    run.loading = loadingOf(s.loadCase);
    const Loading& loading = run.loading;
    const SpecialOrthotropy o = specialOrthotropy(run.laminate);
    // There is no default: a kind not listed leaves run.solution as constructed.
    switch (loading.kind) {
    case Case::SinusoidalS1:
    case Case::SinusoidalS4:
    case Case::SinusoidalS2S1:
        run.solution = solutionOf(loading.kind, deflectionOf(s, loading, o));
        break;
    case Case::UniformPressure:
    case Case::PatchLoad:
    case Case::PointLoad:
        run.solution = solutionOf(loading.kind, convergenceOf(s, loading, o));
        break;
    case Case::Buckling:
        // These limits equal forEveryMode's defaults, m and n = 1..50.
        run.solution = solutionOf(bucklingOf(s, loading, o, kModeRange, kModeRange));
        break;
    case Case::ThermalBuckling:
        run.solution = solutionOf(thermalBucklingOf(s, o, kModeRange, kModeRange));
        break;
    }
    return run;
}

}  // namespace keldrim

// The library's plate solutions: the engine's one dispatch on the loading
// case, run on a record of its own that holds the laminate's [ABD] and
// expansion coefficients, the plate and the loading.

#include <algorithm>
#include <cstddef>

#include "library/caveats.h"
#include "library/checks.h"
#include "library/record.h"
#include "library/exact_arithmetic.h"
#include "keldrim/plate.h"
#include "plate/solutions.h"

namespace keldrim {

namespace {

bool isNavier(Case kind)
{
    return isNavierKind(static_cast<std::int32_t>(kind));
}

// The sub-menu answer a case is stored with: the buckling option, or which
// transverse load a Navier series represents.
std::int32_t subMenuAnswer(const Loading& loading)
{
    switch (loading.kind) {
    case Case::Buckling:
        return static_cast<std::int32_t>(loading.growth);
    case Case::UniformPressure:
        return UniformOption;
    case Case::PatchLoad:
        return PatchOption;
    case Case::PointLoad:
        return PointOption;
    default:
        return kNoSubMenuAnswer;
    }
}

LoadCase loadCaseOf(const Loading& loading)
{
    LoadCase c;
    c.kind = static_cast<std::int32_t>(loading.kind);
    c.bucklingOption = subMenuAnswer(loading);
    c.maxTerms = isNavier(loading.kind) ? loading.seriesSize : 0;
    const bool ratio = loading.kind == Case::Buckling && loading.growth != Growth::Nxx &&
                       loading.growth != Growth::Nyy;
    c.loadValues(LoadSlot::Nxx) = loading.Nxx;
    c.loadValues(LoadSlot::Nyy) = ratio ? loading.ratioK : loading.Nyy;
    c.loadValues(LoadSlot::Transverse) = loading.transverse;
    c.tStressFree = loading.temperatures.stressFree;
    c.tAssembly = loading.temperatures.assembly;
    c.tService = loading.temperatures.service;
    return c;
}

// Nyy = k Nxx at a critical Nxx, formed as the report forms it.
float timesRatio(float Nxx, float k)
{
    return static_cast<float>(static_cast<double>(Nxx) * static_cast<double>(k));
}

Buckling bucklingOf(const ResultSet& r, const Loading& loading)
{
    Buckling out;
    out.critical1 = {r.criticalLoad1, 0.0f, r.modeM1, r.modeN1};
    out.critical2 = {r.criticalLoad2, 0.0f, r.modeM2, r.modeN2};
    if (loading.growth == Growth::Nxx) {
        out.critical1.Nyy = loading.Nyy;
    } else if (loading.growth == Growth::Nyy) {
        out.critical1 = {loading.Nxx, r.criticalLoad1, r.modeM1, r.modeN1};
    } else {
        out.critical1.Nyy = timesRatio(r.criticalLoad1, loading.ratioK);
        out.critical2.Nyy = timesRatio(r.criticalLoad2, loading.ratioK);
    }
    return out;
}

}  // namespace

float aspectRatio(const Plate& plate)
{
    const library_detail::ExactArithmetic exact;
    return static_cast<float>(static_cast<double>(plate.a) / static_cast<double>(plate.b));
}

Solution solve(const Laminate& laminate, const Plate& plate, const Loading& loading, Checks checks,
               ModeRange modes)
{
    const library_detail::ExactArithmetic exact;
    if (checks == Checks::Made) {
        library_detail::checkPlate(plate);
        library_detail::checkLoading(loading);
        library_detail::requireSymmetric(laminate.layup);
        if (modes.modes < 1 || modes.modes > kMaxExtendedModes) {
            throw InputError("the mode range must be from 1 to " +
                             std::to_string(kMaxExtendedModes) + ", not " +
                             std::to_string(modes.modes));
        }
    }
    AnalysisState s;
    s.pi = kPi;
    s.plate.a = plate.a;
    s.plate.b = plate.b;
    s.loadCase = loadCaseOf(loading);
    s.stiffness.ABD = library_detail::laminateMatrix(laminate.ABD);
    s.expansion.alphaX = laminate.alphaX;
    s.expansion.alphaY = laminate.alphaY;

    // The searches over m, n = 1..modes; extended, a range is doubled in the
    // direction whose edge holds a smallest candidate, and searched again.
    const bool searches = loading.kind == Case::Buckling || loading.kind == Case::ThermalBuckling;
    int modesM = std::max(modes.modes, 1);
    int modesN = modesM;
    const auto onEdge = [&](const ResultSet& r, bool alongM) {
        const int last = alongM ? modesM : modesN;
        const auto at = [&](std::int32_t m, std::int32_t n) { return (alongM ? m : n) == last; };
        return at(r.modeM1, r.modeN1) || (loading.kind == Case::Buckling && at(r.modeM2, r.modeN2));
    };
    solveLoadCase(s, modesM, modesN);
    while (searches && modes.extend) {
        const bool growM = onEdge(s.results, true) && modesM < kMaxExtendedModes;
        const bool growN = onEdge(s.results, false) && modesN < kMaxExtendedModes;
        if (!growM && !growN) {
            break;
        }
        modesM = growM ? std::min(2 * modesM, kMaxExtendedModes) : modesM;
        modesN = growN ? std::min(2 * modesN, kMaxExtendedModes) : modesN;
        s.results = {};
        solveLoadCase(s, modesM, modesN);
    }

    Solution out;
    out.kind = loading.kind;
    out.orthotropy = specialOrthotropy(laminate);
    const ResultSet& r = s.results;
    Caveats& caveats = out.caveats;
    if (searches) {
        caveats.modesM = modesM;
        caveats.modesN = modesN;
        caveats.modeAtSearchEdge = onEdge(r, true) || onEdge(r, false);
    }
    if (isNavier(loading.kind)) {
        const int steps = std::clamp(loading.seriesSize, 0, kMaxSeriesSteps);
        for (int j = 1; j <= steps; ++j) {
            out.centreDeflection.push_back(r.centerDeflection(j));
        }
    } else if (isSinusoidalKind(static_cast<std::int32_t>(loading.kind))) {
        out.centreDeflection.push_back(r.centerDeflection(1));
    } else if (loading.kind == Case::Buckling) {
        library_detail::findHeldLoadBuckling(s, loading, modesM, modesN, caveats);
        out.buckling = bucklingOf(r, loading);
        out.buckling.orthotropy = out.orthotropy;
        out.buckling.caveats = caveats;
    } else if (loading.kind == Case::ThermalBuckling) {
        out.thermal = {r.criticalTemperature, r.modeM1, r.modeN1, out.orthotropy, caveats};
    } else {
        // A code outside the list, run unchecked: the engine takes it as a
        // point load, with no series size to show.
    }
    if (!out.centreDeflection.empty()) {
        library_detail::findPastBuckling(s, loading, out.centreDeflection.front(), caveats);
    }
    return out;
}

Deflection sinusoidalS1(const Laminate& laminate, const Plate& plate, float q0,
                        const Temperatures& temperatures, Checks checks)
{
    Loading loading;
    loading.kind = Case::SinusoidalS1;
    loading.transverse = q0;
    loading.temperatures = temperatures;
    const Solution s = solve(laminate, plate, loading, checks);
    return {s.centreDeflection.front(), s.orthotropy, s.caveats};
}

Deflection sinusoidalS4(const Laminate& laminate, const Plate& plate, float q0, float Nxx,
                        float Nyy, Checks checks)
{
    Loading loading;
    loading.kind = Case::SinusoidalS4;
    loading.transverse = q0;
    loading.Nxx = Nxx;
    loading.Nyy = Nyy;
    const Solution s = solve(laminate, plate, loading, checks);
    return {s.centreDeflection.front(), s.orthotropy, s.caveats};
}

Deflection sinusoidalS2S1(const Laminate& laminate, const Plate& plate, float q0, float Nxx,
                          const Temperatures& temperatures, Checks checks)
{
    Loading loading;
    loading.kind = Case::SinusoidalS2S1;
    loading.transverse = q0;
    loading.Nxx = Nxx;
    loading.temperatures = temperatures;
    const Solution s = solve(laminate, plate, loading, checks);
    return {s.centreDeflection.front(), s.orthotropy, s.caveats};
}

Convergence navierSeries(const Laminate& laminate, const Plate& plate, Case kind, float load,
                         float Nxx, float Nyy, int seriesSize, Checks checks)
{
    if (!isNavier(kind)) {
        throw InputError("the case of a Navier series must be the uniform pressure (4), the patch "
                         "load (7) or the point load (8), not " +
                         std::to_string(static_cast<int>(kind)));
    }
    Loading loading;
    loading.kind = kind;
    loading.transverse = load;
    loading.Nxx = Nxx;
    loading.Nyy = Nyy;
    loading.seriesSize = seriesSize;
    Solution s = solve(laminate, plate, loading, checks);
    return {std::move(s.centreDeflection), s.orthotropy, s.caveats};
}

Buckling buckling(const Laminate& laminate, const Plate& plate, Growth growth, float held,
                  Checks checks, ModeRange modes)
{
    Loading loading;
    loading.kind = Case::Buckling;
    loading.growth = growth;
    loading.Nxx = held;
    loading.Nyy = held;
    loading.ratioK = held;
    return solve(laminate, plate, loading, checks, modes).buckling;
}

ThermalBuckling thermalBuckling(const Laminate& laminate, const Plate& plate,
                                float assemblyTemperature, Checks checks, ModeRange modes)
{
    Loading loading;
    loading.kind = Case::ThermalBuckling;
    loading.temperatures.assembly = assemblyTemperature;
    return solve(laminate, plate, loading, checks, modes).thermal;
}

}  // namespace keldrim

// The library's plate solutions: each typed call loads a record with the
// laminate's [ABD] and expansion coefficients, the plate and its loads, runs
// its engine routine on it and reads its results out; solve() chooses the
// typed call of its case.

#include <algorithm>
#include <cstddef>
#include <utility>

#include "library/caveats.h"
#include "library/checks.h"
#include "library/exact_arithmetic.h"
#include "library/record.h"
#include "keldrim/plate.h"
#include "plate/solutions.h"

namespace keldrim {

namespace library_detail {

namespace {

// The sub-menu answer a case is stored with: the buckling option, or which
// transverse load a Navier series represents.
std::int32_t subMenuAnswer(const Loading& loading)
{
    switch (loading.kind) {
    case Case::Buckling:
        // The Growth value itself is stored as the answer, so renumbering that enumeration would
        // change what the record says.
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

// Nyy = k Nxx at a critical Nxx, formed as the report forms it.
float timesRatio(float Nxx, float k)
{
    // The product of two floats fits a double exactly, so the only rounding is the one back to
    // float.
    return static_cast<float>(static_cast<double>(Nxx) * static_cast<double>(k));
}

}  // namespace

// Translates a Loading into the record's load case. It checks nothing: values that were not
// checked earlier are stored as they come.
void loadLoading(const Loading& loading, LoadCase& c)
{
    c.kind = loading.kind;
    c.bucklingOption = subMenuAnswer(loading);
    // Only a Navier case carries a series size; for the others the record says 0, whatever
    // loading.seriesSize holds.
    c.maxTerms = isNavier(loading.kind) ? loading.seriesSize : 0;
    const bool ratio = loading.kind == Case::Buckling && loading.growth != Growth::Nxx &&
                       loading.growth != Growth::Nyy;
    c.loadValues(LoadSlot::Nxx) = loading.Nxx;
    // The Nyy slot has two meanings. When the loads grow in proportion it holds the ratio k,
    // otherwise a load: with ratioK = 0.5 the slot holds 0.5, and loading.Nyy is not stored at
    // all.
    c.loadValues(LoadSlot::Nyy) = ratio ? loading.ratioK : loading.Nyy;
    c.loadValues(LoadSlot::Transverse) = loading.transverse;
    c.tStressFree = loading.temperatures.stressFree;
    c.tAssembly = loading.temperatures.assembly;
    c.tService = loading.temperatures.service;
}

// Builds a fresh record for one solution. From the laminate it takes only [ABD], alphaX and
// alphaY; the ply tables, Q, QBAR and [abd] are not loaded, so a routine run on this record cannot
// count on them.
AnalysisState plateRecord(const Laminate& laminate, const Plate& plate, const Loading& loading)
{
    AnalysisState s;
    s.pi = kPi;
    s.plate.a = plate.a;
    s.plate.b = plate.b;
    loadLoading(loading, s.loadCase);
    s.stiffness.ABD = laminateMatrix(laminate.ABD);
    s.expansion.alphaX = laminate.alphaX;
    s.expansion.alphaY = laminate.alphaY;
    return s;
}

Deflection deflectionOf(const AnalysisState& s, const Loading& loading, SpecialOrthotropy o)
{
    // A closed form has a single deflection, read from the first entry of the same table that a
    // Navier series fills step by step.
    Deflection out{s.results.centerDeflection(1), o, {}};
    findPastBuckling(s, loading, out.centreDeflection, out.caveats);
    return out;
}

Convergence convergenceOf(const AnalysisState& s, const Loading& loading, SpecialOrthotropy o)
{
    Convergence out;
    out.orthotropy = o;
    // Checks may have been skipped, so the size is clamped before it is used as an index range: a
    // negative size reads nothing, and one that is too large stops at kMaxSeriesSteps.
    const int steps = std::clamp(loading.seriesSize, 0, kMaxSeriesSteps);
    for (int j = 1; j <= steps; ++j) {
        out.centreDeflection.push_back(s.results.centerDeflection(j));
    }
    // front() on an empty vector is undefined, so a series of no steps returns without looking for
    // past-buckling caveats. Otherwise the first step's deflection is the one passed on.
    if (!out.centreDeflection.empty()) {
        findPastBuckling(s, loading, out.centreDeflection.front(), out.caveats);
    }
    return out;
}

namespace {

// Whether a search's smallest candidate lies on the edge of the modes it
// tried, along m (alongM) or n.
bool onEdge(const ResultSet& r, Case kind, int modesM, int modesN, bool alongM)
{
    const int last = alongM ? modesM : modesN;
    const auto at = [&](std::int32_t m, std::int32_t n) { return (alongM ? m : n) == last; };
    // The second mode pair counts for Buckling only, since the thermal search yields a single
    // candidate. With a 10 by 10 range and a smallest mode of m = 10, n = 1, the result is true
    // along m and false along n.
    return at(r.modeM1, r.modeN1) || (kind == Case::Buckling && at(r.modeM2, r.modeN2));
}

// Takes the range of the last search, not the one asked for: a mode that sat on the edge at first
// is not marked if a wider search then found its smallest candidates inside.
void markSearch(const ResultSet& r, Case kind, int modesM, int modesN, Caveats& caveats)
{
    caveats.modesM = modesM;
    caveats.modesN = modesN;
    caveats.modeAtSearchEdge =
        onEdge(r, kind, modesM, modesN, true) || onEdge(r, kind, modesM, modesN, false);
}

// A buckling search over m, n = 1..modes; extended, a range is doubled in
// the direction whose edge holds a smallest candidate, and searched again.
template <typename Search>
std::pair<int, int> searchModes(AnalysisState& s, Case kind, ModeRange modes, Search search)
{
    // An unchecked range of 0 or less becomes 1, so at least the mode m = n = 1 is tried. The
    // search starts square, and the two directions can part only by extension.
    int modesM = std::max(modes.modes, 1);
    int modesN = modesM;
    search(modesM, modesN);
    while (modes.extend) {
        // A direction that has reached kMaxExtendedModes no longer grows, even with a candidate on
        // its edge. This is what ends the loop when the edge keeps moving outwards.
        const bool growM = onEdge(s.results, kind, modesM, modesN, true) && modesM < kMaxExtendedModes;
        const bool growN = onEdge(s.results, kind, modesM, modesN, false) && modesN < kMaxExtendedModes;
        if (!growM && !growN) {
            break;
        }
        // Only the direction at its edge is widened: from 10 by 10 with an edge along m, the next
        // search is 20 by 10. The minimum makes the last doubling stop at the limit instead of
        // passing it.
        modesM = growM ? std::min(2 * modesM, kMaxExtendedModes) : modesM;
        modesN = growN ? std::min(2 * modesN, kMaxExtendedModes) : modesN;
        // Clears the candidates of the narrower search before the next one. This assigns into the
        // existing object, so the references to s.results held by the callers' search lambdas stay
        // valid.
        s.results = {};
        search(modesM, modesN);
    }
    // The range actually searched last, which callers need for the edge caveat.
    return {modesM, modesN};
}

}  // namespace

Buckling bucklingOf(const AnalysisState& s, const Loading& loading, SpecialOrthotropy o,
                    int modesM, int modesN)
{
    const ResultSet& r = s.results;
    Buckling out;
    out.orthotropy = o;
    // Each critical point is Nxx, Nyy, m, n. The engine returns one number for a point, and the
    // branches below decide which of the two loads it stands for.
    out.critical1 = {r.criticalLoad1, 0.0f, r.modeM1, r.modeN1};
    out.critical2 = {r.criticalLoad2, 0.0f, r.modeM2, r.modeN2};
    if (loading.growth == Growth::Nxx) {
        // Nxx grew, so the number found is Nxx, and the held Nyy is reported beside it.
        out.critical1.Nyy = loading.Nyy;
    } else if (loading.growth == Growth::Nyy) {
        // Nyy grew, so the number found belongs in second place: with Nxx held at 30 and a result
        // of 120, the point reads Nxx = 30, Nyy = 120.
        out.critical1 = {loading.Nxx, r.criticalLoad1, r.modeM1, r.modeN1};
    } else {
        // Both loads grew together, so Nyy follows from the result: 200 with k = 0.5 gives Nyy =
        // 100.
        out.critical1.Nyy = timesRatio(r.criticalLoad1, loading.ratioK);
        out.critical2.Nyy = timesRatio(r.criticalLoad2, loading.ratioK);
    }
    markSearch(r, Case::Buckling, modesM, modesN, out.caveats);
    findHeldLoadBuckling(s, loading, modesM, modesN, out.caveats);
    return out;
}

// The thermal counterpart of bucklingOf: one temperature with one mode pair, and a caveat if that
// pair lies on the edge of the range.
ThermalBuckling thermalBucklingOf(const AnalysisState& s, SpecialOrthotropy o, int modesM,
                                  int modesN)
{
    const ResultSet& r = s.results;
    ThermalBuckling out{r.criticalTemperature, r.modeM1, r.modeN1, o, {}};
    markSearch(r, Case::ThermalBuckling, modesM, modesN, out.caveats);
    return out;
}

Solution solutionOf(Case kind, Deflection d)
{
    Solution out;
    out.kind = kind;
    // The single deflection becomes a list of one, so closed forms and series are read from a
    // Solution in the same way.
    out.centreDeflection = {d.centreDeflection};
    out.orthotropy = d.orthotropy;
    out.caveats = d.caveats;
    return out;
}

Solution solutionOf(Case kind, Convergence c)
{
    Solution out;
    out.kind = kind;
    out.centreDeflection = std::move(c.centreDeflection);
    out.orthotropy = c.orthotropy;
    out.caveats = c.caveats;
    return out;
}

Solution solutionOf(Buckling b)
{
    Solution out;
    out.kind = Case::Buckling;
    out.orthotropy = b.orthotropy;
    out.caveats = b.caveats;
    // Moved last: the orthotropy and caveats above are copied out of b, and nothing may read b
    // after this.
    out.buckling = std::move(b);
    return out;
}

Solution solutionOf(ThermalBuckling t)
{
    Solution out;
    out.kind = Case::ThermalBuckling;
    out.orthotropy = t.orthotropy;
    out.caveats = t.caveats;
    // As for buckling, the move follows the copies that read t.
    out.thermal = std::move(t);
    return out;
}

}  // namespace library_detail

using library_detail::plateRecord;

namespace {

// The checks throw on failure, so the first one that fails decides the message: the plate, then
// the loading, then the symmetry of the layup.
void checkPlateInputs(const Laminate& laminate, const Plate& plate, const Loading& loading)
{
    library_detail::checkPlate(plate);
    library_detail::checkLoading(loading);
    library_detail::requireSymmetric(laminate.layup);
}

void checkModes(ModeRange modes)
{
    // Both ends are allowed. The upper bound is the limit that extension stops at, so a checked
    // range never starts beyond it.
    if (modes.modes < 1 || modes.modes > kMaxExtendedModes) {
        throw InputError("the mode range must be from 1 to " + std::to_string(kMaxExtendedModes) +
                         ", not " + std::to_string(modes.modes));
    }
}

// A sinusoidal closed form: its loading checked, its record loaded, its
// routine run.
Deflection sinusoidal(const Laminate& laminate, const Plate& plate, const Loading& loading,
                      Checks checks, void (*routine)(AnalysisState&))
{
    const library_detail::ExactArithmetic exact;
    if (checks == Checks::Made) {
        checkPlateInputs(laminate, plate, loading);
    }
    AnalysisState s = plateRecord(laminate, plate, loading);
    // The routine works only through the record: it finds its inputs there and leaves the
    // deflection in s.results for deflectionOf.
    routine(s);
    // specialOrthotropy holds a guard of its own. Nested guards are harmless to each other: the
    // inner one saves the setting made here and puts it back.
    return library_detail::deflectionOf(s, loading, specialOrthotropy(laminate));
}

// The engine's Navier routine of a case.
void runNavier(AnalysisState& s)
{
    const LoadCase& load = s.loadCase;
    SeriesTable& w = s.results.centerDeflection;
    switch (load.kind) {
    case Case::UniformPressure:
        UNIF(load.maxTerms, s.plate.a, s.plate.b, s.stiffness.ABD, load.loadValues, w);
        return;
    case Case::PatchLoad:
        INTERN(load.maxTerms, s.plate.a, s.plate.b, s.stiffness.ABD, load.loadValues, w);
        return;
    // The point load is the default branch, so any other kind would be solved as one. navierSeries
    // turns such kinds away before the record is built.
    default:
        POINT(load.maxTerms, s.plate.a, s.plate.b, s.stiffness.ABD, load.loadValues, w);
        return;
    }
}

}  // namespace

float aspectRatio(const Plate& plate)
{
    const library_detail::ExactArithmetic exact;
    // Naming PlateSize selects the other overload; passing plate itself would call this function
    // again without end.
    return aspectRatio(PlateSize{plate.a, plate.b});
}

Deflection sinusoidalS1(const Laminate& laminate, const Plate& plate, float q0,
                        const Temperatures& temperatures, Checks checks)
{
    // Members not assigned here, such as the in-plane loads, keep the defaults of Loading and are
    // loaded into the record with them.
    Loading loading;
    loading.kind = Case::SinusoidalS1;
    loading.transverse = q0;
    loading.temperatures = temperatures;
    return sinusoidal(laminate, plate, loading, checks, sinusoidalDeflectionS1);
}

Deflection sinusoidalS4(const Laminate& laminate, const Plate& plate, float q0, float Nxx,
                        float Nyy, Checks checks)
{
    Loading loading;
    loading.kind = Case::SinusoidalS4;
    loading.transverse = q0;
    loading.Nxx = Nxx;
    loading.Nyy = Nyy;
    return sinusoidal(laminate, plate, loading, checks, sinusoidalDeflectionS4);
}

Deflection sinusoidalS2S1(const Laminate& laminate, const Plate& plate, float q0, float Nxx,
                          const Temperatures& temperatures, Checks checks)
{
    Loading loading;
    loading.kind = Case::SinusoidalS2S1;
    loading.transverse = q0;
    loading.Nxx = Nxx;
    loading.temperatures = temperatures;
    return sinusoidal(laminate, plate, loading, checks, sinusoidalDeflectionS2S1);
}

Convergence navierSeries(const Laminate& laminate, const Plate& plate, Case kind, float load,
                         float Nxx, float Nyy, int seriesSize, Checks checks)
{
    const library_detail::ExactArithmetic exact;
    // Made even when checks are skipped, because the choice of routine depends on it.
    if (!isNavier(kind)) {
        throw InputError("the case of a Navier series must be the uniform pressure (4), the patch "
                         "load (7) or the point load (8), not " +
                         std::to_string(caseNumber(kind)));
    }
    Loading loading;
    loading.kind = kind;
    loading.transverse = load;
    loading.Nxx = Nxx;
    loading.Nyy = Nyy;
    // Travels to the engine as maxTerms and is used again by convergenceOf to know how many steps
    // to read back.
    loading.seriesSize = seriesSize;
    if (checks == Checks::Made) {
        checkPlateInputs(laminate, plate, loading);
    }
    AnalysisState s = plateRecord(laminate, plate, loading);
    runNavier(s);
    return library_detail::convergenceOf(s, loading, specialOrthotropy(laminate));
}

Buckling buckling(const Laminate& laminate, const Plate& plate, const BucklingLoads& loads,
                  Checks checks, ModeRange modes)
{
    const library_detail::ExactArithmetic exact;
    Loading loading;
    loading.kind = Case::Buckling;
    loading.growth = loads.growth;
    // The load that is held and the one that grows share these members; loading.growth tells
    // bucklingOf which of them to report as given.
    loading.Nxx = loads.heldNxx;
    loading.Nyy = loads.heldNyy;
    loading.ratioK = loads.ratioK;
    if (checks == Checks::Made) {
        checkPlateInputs(laminate, plate, loading);
        library_detail::checkBucklingLoads(loads);
        checkModes(modes);
    }
    AnalysisState s = plateRecord(laminate, plate, loading);
    // These references, and the lambda's use of them, point into s. searchModes receives the same
    // s by reference, so it sees the modes that each search writes.
    const LoadCase& load = s.loadCase;
    ResultSet& r = s.results;
    // The bound names are the final range, which may be wider than modes.modes; bucklingOf needs
    // these for its caveats.
    const auto [modesM, modesN] = library_detail::searchModes(s, Case::Buckling, modes, [&](int m, int n) {
        BUCK1(s.plate.a, s.plate.b, s.stiffness.ABD, load.loadValues, loads.growth, r.criticalLoad1,
              r.modeM1, r.modeN1, r.criticalLoad2, r.modeM2, r.modeN2, m, n);
    });
    return library_detail::bucklingOf(s, loading, specialOrthotropy(laminate), modesM, modesN);
}

ThermalBuckling thermalBuckling(const Laminate& laminate, const Plate& plate,
                                float assemblyTemperature, Checks checks, ModeRange modes)
{
    const library_detail::ExactArithmetic exact;
    Loading loading;
    loading.kind = Case::ThermalBuckling;
    loading.temperatures.assembly = assemblyTemperature;
    if (checks == Checks::Made) {
        checkPlateInputs(laminate, plate, loading);
        checkModes(modes);
    }
    AnalysisState s = plateRecord(laminate, plate, loading);
    ResultSet& r = s.results;
    const auto [modesM, modesN] = library_detail::searchModes(s, Case::ThermalBuckling, modes, [&](int m, int n) {
        // Only the first mode pair is filled here, which is why onEdge ignores the second one for
        // this case.
        THERM(s.plate.a, s.plate.b, s.stiffness.ABD, s.expansion.alphaX, s.expansion.alphaY,
              s.loadCase.tAssembly, r.criticalTemperature, r.modeM1, r.modeN1, m, n);
    });
    return library_detail::thermalBucklingOf(s, specialOrthotropy(laminate), modesM, modesN);
}

Solution solve(const Laminate& laminate, const Plate& plate, const Loading& loading, Checks checks,
               ModeRange modes)
{
    using library_detail::solutionOf;
    if (checks == Checks::Made) {
        // The guard covers the checks alone and ends with this block; the typed calls below each
        // hold their own.
        const library_detail::ExactArithmetic exact;
        checkPlateInputs(laminate, plate, loading);
        // The range is checked for every case, although only the two buckling cases go on to use
        // it.
        checkModes(modes);
    }
    // Keeps the typed calls from repeating the checks. If the caller asked for none, that choice
    // is passed on as well.
    const Checks made = Checks::Skipped;  // checked above
    const Temperatures& t = loading.temperatures;
    switch (loading.kind) {
    case Case::SinusoidalS1:
        return solutionOf(loading.kind, sinusoidalS1(laminate, plate, loading.transverse, t, made));
    case Case::SinusoidalS4:
        return solutionOf(loading.kind, sinusoidalS4(laminate, plate, loading.transverse,
                                                     loading.Nxx, loading.Nyy, made));
    case Case::SinusoidalS2S1:
        return solutionOf(loading.kind, sinusoidalS2S1(laminate, plate, loading.transverse,
                                                       loading.Nxx, t, made));
    case Case::UniformPressure:
    case Case::PatchLoad:
    case Case::PointLoad:
        return solutionOf(loading.kind,
                          navierSeries(laminate, plate, loading.kind, loading.transverse,
                                       loading.Nxx, loading.Nyy, loading.seriesSize, made));
    case Case::Buckling:
        return solutionOf(buckling(laminate, plate,
                                   {loading.growth, loading.Nyy, loading.Nxx, loading.ratioK},
                                   made, modes));
    case Case::ThermalBuckling:
        return solutionOf(thermalBuckling(laminate, plate, t.assembly, made, modes));
    }
    // A number outside the list, run unchecked: no solution is chosen for it.
    Solution out;
    out.kind = loading.kind;
    // Such a result carries its kind and the orthotropy ratios, with no deflection or buckling
    // result assigned.
    out.orthotropy = specialOrthotropy(laminate);
    return out;
}

}  // namespace keldrim

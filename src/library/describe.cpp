// A solution described for a caller that shows it: the program's words for
// the case, each number beside its text in the field the report writes it in
// (leading blanks trimmed), and the warnings that go with the result.

#include "keldrim/describe.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "library/exact_arithmetic.h"
#include "state/case_words.h"
#include "text/fields.h"

namespace keldrim {

namespace {

// The test for npos is needed because substr throws when its start lies past the end; a text of
// blanks alone becomes empty.
std::string trimmed(std::string text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The report's fields: Ew.d for loads and results, Fw.d for temperatures,
// angles and thicknesses.
Value exponent(float v, int width = 12, int digits = 6)
{
    // The text is rounded to the field, while the number beside it stays the float as given, so a
    // caller can compute with it without reading the text back.
    std::string text;
    appendExponent(text, width, digits, v);
    return {trimmed(text), v};
}

Value fixed(float v, int width, int decimals)
{
    std::string text;
    appendFixed(text, width, decimals, v);
    return {trimmed(text), v};
}

// Loads, stack coordinates, plate sizes and results share this one form, 12 wide with 6 digits.
Value result(float v)
{
    return exponent(v);
}

// One decimal in a field of 7, so 21.06 shows as "21.1" while the value beside it stays 21.06.
Value temperature(float v)
{
    return fixed(v, 7, 1);
}

NamedValue named(std::string key, std::string label, Value value)
{
    return {std::move(key), std::move(label), std::move(value)};
}

// Pieces of the program's text on one line, a blank between two.
template <typename Pieces>
std::string oneLine(const Pieces& pieces)
{
    std::string line;
    for (std::string_view piece : pieces) {
        // Empty pieces are passed over so that they leave no second blank: "a", "" and "b" give "a
        // b".
        if (piece.empty()) {
            continue;
        }
        // A piece that already ends in a blank gets no other after it.
        if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
        line += piece;
    }
    return line;
}

// The dialogue's angle warning on one line.
std::string angleWarningText()
{
    return oneLine(words::kAngleWarning);
}

// Works on layups that were never checked: stack coordinates and thicknesses are looked up only
// where they exist, and a line without them keeps its default values.
LaminateDescription describeLaminate(const Laminate& laminate)
{
    LaminateDescription d;
    const Layup& layup = laminate.layup;
    d.plyCount = static_cast<int>(layup.plies.size());
    d.totalThickness = fixed(laminate.totalThickness, 9, 6);
    for (std::size_t k = 0; k < layup.materials.size(); ++k) {
        d.materials.push_back({static_cast<int>(k + 1), fixed(layup.materials[k].thickness, 8, 6)});
    }
    for (std::size_t i = 0; i < layup.plies.size(); ++i) {
        const Ply& ply = layup.plies[i];
        PlyLine line;
        line.number = static_cast<int>(i + 1);
        line.material = ply.material;
        line.angle = fixed(ply.angle, 8, 2);
        // A stack of N plies has N + 1 interfaces, ply i lying between z[i] and z[i + 1]. The
        // guard leaves both fields alone when the coordinates are fewer than that.
        if (i + 1 < laminate.z.size()) {
            line.zBottom = result(laminate.z[i]);
            line.zTop = result(laminate.z[i + 1]);
        }
        // Material 0 wraps round to a huge index here, which does no harm because the next test
        // rejects it before the list is read.
        const auto m = static_cast<std::size_t>(ply.material - 1);
        if (ply.material >= 1 && m < layup.materials.size()) {
            line.thickness = fixed(layup.materials[m].thickness, 8, 6);
        }
        d.plies.push_back(line);
    }
    const SpecialOrthotropy o = specialOrthotropy(laminate);
    OrthotropyLine& line = d.specialOrthotropy;
    line.d16OverD11 = result(o.d16OverD11);
    line.d26OverD22 = result(o.d26OverD22);
    line.angleWarning = o.angleWarning;
    // The sentence is put together from the texts already stored in the line, so the ratios in it
    // cannot differ from the fields beside it.
    line.text = "D16/D11 = " + line.d16OverD11.text + ", D26/D22 = " + line.d26OverD22.text +
                (o.angleWarning ? ": plies at angles other than 0 and 90 degrees; the solutions "
                                  "ignore D16 and D26 and may be in error"
                                : ": plies at 0 and 90 degrees only");
    return d;
}

// Fills the words first and then the loads, in the order they are to be shown. The sinusoidal and
// buckling cases return from the switch with their own drawing; the series cases break out of it
// and share the in-plane loads, the series size and the convergence drawing added after it.
void describeCase(const Loading& loading, const Plate& plate, CaseDescription& c)
{
    // A number outside the list is described as the program's engine takes
    // it: as the point load.
    const Case kind = isKnownCase(caseNumber(loading.kind)) ? loading.kind : Case::PointLoad;
    // The pointer is followed without a test, which relies on the kind having been narrowed to a
    // known case just above.
    const words::CaseWords& w = *words::caseWords(kind);
    c.title = oneLine(std::array{w.title, w.titleMore});
    c.supports = w.supports;
    c.supportsText = w.supportsText;
    const Temperatures& t = loading.temperatures;
    // The labels and keys are written once here for the cases that list the stress-free
    // temperature; thermal buckling reads the assembly temperature alone and adds it directly.
    const auto temperatures = [&](bool service) {
        c.loads.push_back(named("tStressFree", "stress-free temperature", temperature(t.stressFree)));
        c.loads.push_back(named("tAssembly", "assembly temperature", temperature(t.assembly)));
        if (service) {
            c.loads.push_back(named("tService", "service temperature", temperature(t.service)));
        }
    };
    const auto sinusoidalLoad = [&] {
        c.drawing = "deflected-shape";
        c.loads.push_back(named("q0", "q0 of q(x,y) = q0 sin(pi x/a) sin(pi y/b)", result(loading.transverse)));
    };
    switch (kind) {
    case Case::SinusoidalS1:
        sinusoidalLoad();
        temperatures(true);
        return;
    case Case::SinusoidalS4:
        sinusoidalLoad();
        c.loads.push_back(named("nxx", "Nxx", result(loading.Nxx)));
        c.loads.push_back(named("nyy", "Nyy", result(loading.Nyy)));
        return;
    case Case::SinusoidalS2S1:
        sinusoidalLoad();
        // Nyy is not listed because this case does not read it, as in checkLoading.
        c.loads.push_back(named("nxx", "Nxx along the edges x = 0, a", result(loading.Nxx)));
        temperatures(true);
        return;
    case Case::Buckling:
        c.drawing = "buckling-mode";
        // Lists only the load that is held, or the ratio; the growing load is the answer and
        // appears among the results. Each branch also adds its own words to the title.
        if (loading.growth == Growth::Nxx) {
            c.title += ": " + std::string(words::kNxxGrows);
            c.loads.push_back(named("nyy", "Nyy, held constant", result(loading.Nyy)));
        } else if (loading.growth == Growth::Nyy) {
            c.title += ": " + std::string(words::kNyyGrows);
            c.loads.push_back(named("nxx", "Nxx, held constant", result(loading.Nxx)));
        } else {
            // Any growth other than the two single loads is taken as growth in ratio, the same
            // reading as in describeBuckling and shownConditions.
            c.title += ": " + oneLine(std::array<std::string_view, 2>{words::kBothGrow, words::kBothGrowMore});
            c.loads.push_back(named("ratioK", "k of Nyy = k Nxx", result(loading.ratioK)));
        }
        return;
    case Case::ThermalBuckling:
        c.drawing = "thermal-mode";
        c.loads.push_back(named("tAssembly", "assembly temperature", temperature(t.assembly)));
        return;
    case Case::UniformPressure:
        c.loads.push_back(named("pressure", "uniform transverse load q (force/area)", result(loading.transverse)));
        break;
    case Case::PatchLoad: {
        c.loads.push_back(named("load", "load P (force)", result(loading.transverse)));
        // The patch covers half the plate each way, so a plate with a = 10 and b = 6 shows a patch
        // of 5 by 3. The sides are derived from the plate and are not inputs of their own.
        const auto half = [](float x) { return static_cast<float>(static_cast<double>(x) / 2.0); };
        c.loads.push_back(named("patchA", "patch length along x, a/2", result(half(plate.a))));
        c.loads.push_back(named("patchB", "patch width along y, b/2", result(half(plate.b))));
        break;
    }
    // Unknown numbers also arrive here, since they were replaced by the point load at the top.
    default:  // Case::PointLoad
        c.loads.push_back(named("load", "load P (force)", result(loading.transverse)));
        break;
    }
    // The Navier series.
    c.drawing = "convergence";
    c.loads.push_back(named("nxx", "Nxx", result(loading.Nxx)));
    c.loads.push_back(named("nyy", "Nyy", result(loading.Nyy)));
    // The size is written as a plain whole number, "25" and not in the exponent form of the loads,
    // so it bypasses result().
    c.loads.push_back(named("seriesSize", "maximum value of m = n",
                            {std::to_string(loading.seriesSize), static_cast<float>(loading.seriesSize)}));
}

// Picks the search that answers the question asked: critical1 for a single growing load, critical2
// for growth in ratio, and both when the ratio is negative. The same choice stands in
// shownConditions, and the two have to change together or the warnings would speak of a condition
// that is not shown.
void describeBuckling(const Loading& loading, const Buckling& b, Description& d)
{
    const auto mode = [&](std::string label, const CriticalLoad& c, float load) {
        d.modes.push_back({std::move(label), c.m, c.n, result(load)});
    };
    // The report shows one condition, or two when k < 0 (shownConditions);
    // the unused search keeps its starting value.
    if (loading.growth == Growth::Nxx) {
        d.results.push_back(named("criticalLoad1", "critical buckling load Nxx", result(b.critical1.Nxx)));
        mode("critical Nxx", b.critical1, b.critical1.Nxx);
    } else if (loading.growth == Growth::Nyy) {
        d.results.push_back(named("criticalLoad1", "critical buckling load Nyy", result(b.critical1.Nyy)));
        // A negative k gives the two loads opposite signs (k = -0.5 makes Nyy = -0.5 Nxx), and
        // each search then gives a condition of its own. The modes are labelled by their Nxx in
        // both.
        mode("critical Nyy", b.critical1, b.critical1.Nyy);
    } else if (loading.ratioK < 0.0f) {
        d.results.push_back(named("criticalLoad1", "first condition: Nxx", result(b.critical1.Nxx)));
        d.results.push_back(named("criticalNyy1", "first condition: Nyy", result(b.critical1.Nyy)));
        d.results.push_back(named("criticalLoad2", "second condition: Nxx", result(b.critical2.Nxx)));
        d.results.push_back(named("criticalNyy2", "second condition: Nyy", result(b.critical2.Nyy)));
        mode("first condition, Nxx", b.critical1, b.critical1.Nxx);
        mode("second condition, Nxx", b.critical2, b.critical2.Nxx);
    } else {
        // The key follows the search and not the place in the list, so a single condition in ratio
        // is criticalLoad2 with no criticalLoad1 before it. A ratio of 0 belongs here.
        d.results.push_back(named("criticalLoad2", "critical buckling load Nxx", result(b.critical2.Nxx)));
        d.results.push_back(named("criticalNyy2", "critical buckling load Nyy", result(b.critical2.Nyy)));
        mode("critical Nxx", b.critical2, b.critical2.Nxx);
    }
}

// The conditions shown for a buckling case: one, or two when k < 0.
std::vector<const CriticalLoad*> shownConditions(const Loading& loading, const Buckling& b)
{
    if (loading.growth == Growth::Nxx || loading.growth == Growth::Nyy) {
        // The pointers refer into the Buckling passed in and hold only while it lives.
        return {&b.critical1};
    }
    if (loading.ratioK < 0.0f) {
        return {&b.critical1, &b.critical2};
    }
    return {&b.critical2};
}

std::string modeText(int m, int n)
{
    return "[" + std::to_string(m) + ", " + std::to_string(n) + "]";
}

std::string loadsText(float Nxx, float Nyy)
{
    return "Nxx = " + result(Nxx).text + ", Nyy = " + result(Nyy).text;
}

// Called for the two buckling cases only, which is why the branch that is not mechanical can read
// the thermal result without testing the kind. The three warnings are independent and may appear
// together.
void warnAboutBuckling(const Loading& loading, const Solution& solution, std::vector<Warning>& w)
{
    const Caveats& c = solution.caveats;
    if (loading.kind == Case::Buckling) {
        const Buckling& b = solution.buckling;
        if (c.heldLoadBuckles) {
            // The held load is the one that does not grow. When Nxx grows, Nyy is held and the
            // message gives both the Nyy the caller set and the Nyy at which it buckles the plate
            // alone.
            const bool heldNyy = loading.growth == Growth::Nxx;
            const char* held = heldNyy ? "Nyy" : "Nxx";
            const char* grows = heldNyy ? "Nxx" : "Nyy";
            const float own = heldNyy ? c.heldAlone.Nyy : c.heldAlone.Nxx;
            w.push_back({"held-load-buckles",
                         std::string(held) + " held at " +
                             result(heldNyy ? loading.Nyy : loading.Nxx).text +
                             " buckles the plate alone, in mode " +
                             modeText(c.heldAlone.m, c.heldAlone.n) + " at " + held + " = " +
                             result(own).text + ": the plate has buckled before " + grows +
                             " grows, and the critical load shown is not the plate's"});
        }
        for (const CriticalLoad* shown : shownConditions(loading, b)) {
            // Half-waves count from 1, so m = 0 marks a search that found no mode.
            if (shown->m == 0) {
                w.push_back({"no-buckling", "no mode buckles under this loading: the critical "
                                            "load shown is the search's starting value"});
                // One warning is enough, even when both conditions came back empty.
                break;
            }
        }
    } else if (solution.thermal.m == 0) {
        w.push_back({"no-buckling", "no mode buckles as the temperature changes: the "
                                    "temperature shown is the search's starting value"});
    }
    if (c.modeAtSearchEdge) {
        const bool thermal = loading.kind == Case::ThermalBuckling;
        int m = thermal ? solution.thermal.m : 0;
        int n = thermal ? solution.thermal.n : 0;
        if (!thermal) {
            for (const CriticalLoad* shown : shownConditions(loading, solution.buckling)) {
                // Reaching either limit counts. With modes searched to 10 by 10, mode [10, 1]
                // qualifies through m alone. If both conditions lie on the edge, the later one is
                // named.
                if (shown->m == c.modesM || shown->n == c.modesN) {
                    m = shown->m;
                    n = shown->n;
                }
            }
        }
        w.push_back({"mode-at-search-edge",
                     std::string(thermal ? "the critical temperature" : "the critical load") +
                         " lies in mode " + modeText(m, n) +
                         ", on the edge of the modes searched (m = 1 to " +
                         std::to_string(c.modesM) + ", n = 1 to " + std::to_string(c.modesN) +
                         "): a mode with more half-waves may buckle " +
                         (thermal ? "at a smaller temperature change" : "at a lower load")});
    }
}

// Judges the layup anew instead of reading it from the solution, so a laminate solved without
// checks still gets its warnings. The order is fixed: materials, symmetry, ply angles, buckling,
// then in-plane loads past buckling.
std::vector<Warning> warningsOf(const Laminate& laminate, const Plate& plate,
                                const Loading& loading, const Solution& solution)
{
    (void)plate;
    std::vector<Warning> w;
    const Layup& layup = laminate.layup;
    for (const std::string& fault : materialFaults(layup)) {
        w.push_back({"material", fault + ": the results do not hold for such a material"});
    }
    if (const int ply = firstUnsymmetricPly(layup); ply != 0) {
        const std::size_t count = layup.plies.size();
        const Ply& p = layup.plies[std::size_t(ply - 1)];
        // The index and the number shown differ by one: in a stack of 8, ply 2 has its mirror at
        // index 6, shown as ply 7 by the count + 1 - ply below.
        const Ply& mirror = layup.plies[count - std::size_t(ply)];
        const auto plyText = [](std::size_t number, const Ply& q) {
            return "ply " + std::to_string(number) + " (material " + std::to_string(q.material) +
                   " at " + fixed(q.angle, 8, 2).text + " degrees)";
        };
        w.push_back({"unsymmetric",
                     plyText(std::size_t(ply), p) + " differs from its mirror, " +
                         plyText(count + 1 - std::size_t(ply), mirror) +
                         ": the laminate is not symmetric ([B] is not zero), and the plate "
                         "solutions take it as if it were"});
    }
    if (specialOrthotropy(laminate).angleWarning) {
        w.push_back({"special-orthotropy", angleWarningText()});
    }
    if (loading.kind == Case::Buckling || loading.kind == Case::ThermalBuckling) {
        warnAboutBuckling(loading, solution, w);
    }
    const Caveats& c = solution.caveats;
    // Tested for every kind of case; the flag alone decides, and the mode beside it supplies the
    // loads at which the plate buckles.
    if (c.pastBuckling) {
        const CriticalLoad& mode = c.pastBucklingMode;
        w.push_back({"past-buckling",
                     "the in-plane loads reach or exceed what the plate carries: mode " +
                         modeText(mode.m, mode.n) + " buckles at " + loadsText(mode.Nxx, mode.Nyy) +
                         "; the plate has buckled, and the deflection shown is not the plate's"});
    }
    return w;
}

}  // namespace

std::string resultText(float value)
{
    // The guard is a named local so that it lasts until the return and covers the formatting. The
    // public functions here each create one, and the helpers above rely on their caller's.
    const library_detail::ExactArithmetic exact;
    return result(value).text;
}

Description describe(const Laminate& laminate, const Plate& plate, const Loading& loading,
                     const Solution& solution)
{
    const library_detail::ExactArithmetic exact;
    Description d;
    d.laminate = describeLaminate(laminate);
    d.plate = {result(plate.a), result(plate.b), result(aspectRatio(plate))};
    describeCase(loading, plate, d.loadingCase);

    d.warnings = warningsOf(laminate, plate, loading, solution);
    const std::vector<float>& w = solution.centreDeflection;
    if (isNavier(loading.kind)) {
        // Entry j - 1 is the deflection with the series cut at m = n = j. For j = 3 the line holds
        // 3, 9, 5 and w[2].
        for (std::size_t j = 1; j <= w.size(); ++j) {
            const int size = static_cast<int>(j);
            d.series.push_back({size, size * size, 2 * size - 1, result(w[j - 1])});
        }
        // The longest series gives the result, so it is the last entry. An empty list adds neither
        // lines nor a result.
        if (!w.empty()) {
            d.results.push_back(named("maxDeflection",
                                      "maximum transverse displacement (centre), m = n = " +
                                          std::to_string(w.size()),
                                      result(w.back())));
        }
    } else if (loading.kind == Case::Buckling) {
        describeBuckling(loading, solution.buckling, d);
    } else if (loading.kind == Case::ThermalBuckling) {
        const ThermalBuckling& t = solution.thermal;
        d.results.push_back(named("criticalTemperature", "thermal buckling temperature",
                                  result(t.criticalTemperature)));
        // The mode is added even when none was found; m is then 0 and warnAboutBuckling explains
        // the temperature.
        d.modes.push_back({"thermal buckling", t.m, t.n, result(t.criticalTemperature)});
    } else if (!w.empty()) {
        // The sinusoidal cases need no series, and their deflection is the first entry.
        d.results.push_back(named("maxDeflection", "maximum transverse displacement (centre)",
                                  result(w.front())));
    }
    return d;
}

// Gives the same list that describe() stores, without building the rest of the description.
std::vector<Warning> warnings(const Laminate& laminate, const Plate& plate,
                              const Loading& loading, const Solution& solution)
{
    const library_detail::ExactArithmetic exact;
    return warningsOf(laminate, plate, loading, solution);
}

}  // namespace keldrim

// The page's entry: one run of the program on a state of its own, ended the
// way the console program ends it, and the run's values for the page's
// drawing of the result.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "api/engine.h"
#include "keldrim/describe.h"
#include "run/driver.h"
#include "state/analysis_state.h"

namespace {

std::unique_ptr<keldrim::AnalysisState> runState;
int runStatus = 1;
std::string resultText;

class ResultWriter {
public:
    void key(const char* name)
    {
        text_ += first_ ? "" : ",";
        first_ = false;
        text_ += '"';
        text_ += name;
        text_ += "\":";
    }
    // A float written with 9 significant digits names it exactly; the
    // values JSON cannot hold are written as strings.
    void number(float value)
    {
        if (std::isnan(value)) {
            text_ += "\"NaN\"";
        } else if (std::isinf(value)) {
            text_ += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        } else {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.9g", double(value));
            text_ += buffer;
        }
    }
    void number(std::int32_t value) { text_ += std::to_string(value); }
    void field(const char* name, float value) { key(name); number(value); }
    void field(const char* name, std::int32_t value) { key(name); number(value); }
    template <typename Get>
    void list(const char* name, int count, Get get)
    {
        key(name);
        text_ += '[';
        for (int i = 1; i <= count; ++i) {
            if (i > 1) {
                text_ += ',';
            }
            number(get(i));
        }
        text_ += ']';
    }
    void open() { text_ = "{"; first_ = true; }
    void openObject(const char* name) { key(name); text_ += '{'; first_ = true; }
    void close() { text_ += '}'; first_ = false; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    bool first_ = true;
};

}  // namespace

extern "C" {

// One whole run: 0 when it ended normally, 1 when it ended early (the reason
// on standard error).
int keldrim_run()
{
    runState = std::make_unique<keldrim::AnalysisState>();
    runStatus = keldrim::runSession(*runState, 0, 1, 2);
    return runStatus;
}

// The last run's values as a JSON object: the library's description of its
// solution (laminate, plate, case, results, series, modes, warnings; every
// number with the text the report writes for it), computed again through the
// library from what the run acquired. "null" before a run and after a run that
// ended early. The run's raw record follows the description for the page's
// drawing code of before, which reads it until it moves to the description.
const char* keldrim_result()
{
    if (!runState || runStatus != 0) {
        return "null";
    }
    const keldrim::AnalysisState& s = *runState;
    const keldrim::Laminate laminate = keldrim::analyseLaminate(
        keldrim::layupOf(s.materials, s.laminate), keldrim::Checks::Skipped);
    const keldrim::Plate plate = keldrim::plateOf(s.plate);
    const keldrim::Loading loading = keldrim::loadingOf(s.loadCase);
    const keldrim::Solution solution =
        keldrim::solve(laminate, plate, loading, keldrim::Checks::Skipped);
    std::string description = keldrim::toJson(keldrim::describe(laminate, plate, loading, solution));

    ResultWriter w;
    w.open();
    const int materials = std::min<int>(std::max<int>(s.materials.materialCount, 0), keldrim::kMaxMaterials);
    w.list("thickness", materials, [&](int k) { return s.materials.THICKNESS(k); });
    const int plies = std::min<int>(std::max<int>(s.laminate.plyCount, 0), keldrim::kMaxPlies);
    w.field("plyCount", std::int32_t{plies});
    w.list("plyMaterial", plies, [&](int k) { return s.laminate.plyMaterial(k); });
    w.list("plyAngle", plies, [&](int k) { return s.laminate.plyAngle(k); });
    w.list("plyZ", plies + 1, [&](int k) { return s.laminate.plyZ[static_cast<std::size_t>(k - 1)]; });
    w.field("totalThickness", s.laminate.totalThickness);
    w.field("a", s.plate.a);
    w.field("b", s.plate.b);
    w.field("kind", s.loadCase.kind);
    w.field("bucklingOption", s.loadCase.bucklingOption);
    w.field("maxTerms", s.loadCase.maxTerms);
    w.list("loadValues", keldrim::kLoadSlots, [&](int k) { return s.loadCase.loadValues(k); });
    const int steps = std::min<int>(std::max<int>(s.loadCase.maxTerms, 1), keldrim::kMaxSeriesSteps);
    w.list("centerDeflection", steps, [&](int k) { return s.results.centerDeflection(k); });
    w.field("criticalLoad1", s.results.criticalLoad1);
    w.field("modeM1", s.results.modeM1);
    w.field("modeN1", s.results.modeN1);
    w.field("criticalLoad2", s.results.criticalLoad2);
    w.field("modeM2", s.results.modeM2);
    w.field("modeN2", s.results.modeN2);
    w.field("criticalTemperature", s.results.criticalTemperature);
    w.close();
    // The two objects' members in one object.
    description.pop_back();
    resultText = description + "," + w.text().substr(1);
    return resultText.c_str();
}

}  // extern "C"

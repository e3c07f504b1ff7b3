// The page's workbench: the library's analyses beside the program's report,
// for the last run's problem (web/run_problem.h), each answer a JSON text of
// the library's descriptions (keldrim/describe.h): the stiffness matrices,
// the general solution beside the closed form with its mode drawn, the ply
// stresses and first-ply failure, and a sweep of one parameter.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "keldrim/describe.h"
#include "keldrim/failure.h"
#include "keldrim/ritz.h"
#include "run_problem.h"

namespace {

using namespace keldrim;

std::string answer;

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        if (static_cast<unsigned char>(c) >= 0x20) {
            out += c;
        }
    }
    return out + "\"";
}

// A drawing's number (a mode's height at a point): four digits are plenty.
std::string drawn(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", std::isfinite(v) ? v : 0.0);
    return text;
}

// A mode over the plate, sampled on a grid for its contours: w[j][i] at
// x = a i / (nx - 1), y = b j / (ny - 1).
std::string modeGrid(const std::vector<double>& shape, int terms, const Plate& plate)
{
    constexpr int nx = 41;
    constexpr int ny = 41;
    std::string out = "{\"nx\":" + std::to_string(nx) + ",\"ny\":" + std::to_string(ny) + ",\"w\":[";
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const double x = double(plate.a) * i / (nx - 1);
            const double y = double(plate.b) * j / (ny - 1);
            out += (i || j ? "," : "") + drawn(ritzValueAt(shape, terms, plate, x, y));
        }
    }
    return out + "]}";
}

// The strengths of each material as the page's form gives them: "Xt Xc Yt Yc
// S" for material 1, then ";" and those of material 2 ...; a material whose
// five are not all given has none.
void setStrengths(std::vector<Material>& materials, const char* text)
{
    std::string all = text ? text : "";
    std::size_t start = 0;
    for (Material& m : materials) {
        const std::size_t end = std::min(all.find(';', start), all.size());
        const std::string part = start <= all.size() ? all.substr(start, end - start) : "";
        start = end + 1;
        double v[5];
        const char* p = part.c_str();
        int n = 0;
        for (; n < 5; ++n) {
            char* after = nullptr;
            v[n] = std::strtod(p, &after);
            if (after == p) {
                break;
            }
            p = after;
        }
        if (n == 5) {
            m.strengths = Strengths{v[0], v[1], v[2], v[3], v[4]};
        }
    }
}

bool hasStrengths(const Layup& layup)
{
    for (const Material& m : layup.materials) {
        if (!m.strengths) {
            return false;
        }
    }
    return !layup.materials.empty();
}

// The ply stresses of the run's result: at the plate's centre for the
// deflection cases (beside it for the point load, where the moments are
// unbounded), under the critical in-plane load for mechanical buckling.
std::string plyStresses(const Laminate& laminate, const Plate& plate, const Loading& loading)
{
    PlyLoad load;
    std::string where;
    if (loading.kind == Case::ThermalBuckling) {
        return "{\"note\":\"No ply stresses for thermal buckling.\"}";
    }
    if (loading.kind == Case::Buckling) {
        const Buckling b = solve(laminate, plate, loading).buckling;
        if (std::fabs(b.critical1.Nxx) >= 1.0E30f) {
            return "{\"note\":\"No buckling load was found.\"}";
        }
        load.N = {double(b.critical1.Nxx), double(b.critical1.Nyy), 0.0};
        where = "under the first critical load (Nxx, Nyy), before it buckles";
    } else {
        double x = double(plate.a) / 2.0;
        double y = double(plate.b) / 2.0;
        where = "at the centre of the plate";
        if (loading.kind == Case::PointLoad) {
            x = double(plate.a) * 0.45;
            where = "at x = 0.45 a, y = b / 2 (the moments are unbounded under the point load)";
        }
        load = plateLoad(plateMoments(laminate, plate, loading, x, y));
    }
    const PlyResponse response = plyResponse(laminate, load);
    std::vector<PlyFailure> failure;
    if (hasStrengths(laminate.layup)) {
        const FirstPlyFailure first = firstPlyFailure(laminate, response);
        failure.assign(first.begin(), first.end());
    }
    std::string json = toJson(describePlyStresses(laminate, response, failure));
    json.pop_back();
    return json + ",\"where\":" + quoted(where) +
           ",\"strengths\":" + (failure.empty() ? "false" : "true") + "}";
}

std::optional<web::RunProblem> problem(const char* strengths)
{
    std::optional<web::RunProblem> p = web::lastRunProblem();
    if (p) {
        setStrengths(p->layup.materials, strengths);
    }
    return p;
}

}  // namespace

extern "C" {

// The material library, as the page's form offers it.
const char* keldrim_bench_presets()
{
    answer = toJson(materialPresets());
    return answer.c_str();
}

// Beside the last run's result: {"stiffness", "general", "mode", "plies"},
// each part {"note": why} where it cannot be had; "null" before a run and
// after one that ended early. strengths: as setStrengths reads them.
const char* keldrim_bench_result(const char* strengths)
{
    const std::optional<web::RunProblem> p = problem(strengths);
    if (!p) {
        answer = "null";
        return answer.c_str();
    }
    const Laminate laminate = analyseLaminate(p->layup, Checks::Skipped);
    answer = "{\"stiffness\":" + toJson(describeStiffness(laminate));
    try {
        const RitzComparison r = compareWithRitz(laminate, p->plate, p->loading);
        answer += ",\"general\":" + toJson(describeGeneralSolution(laminate, p->loading, r));
        answer += ",\"mode\":";
        answer += r.first.shape.empty() ? "null" : modeGrid(r.first.shape, r.terms, p->plate);
    } catch (const InputError& e) {
        answer += ",\"general\":{\"note\":" + quoted(e.what()) + "},\"mode\":null";
    }
    try {
        answer += ",\"plies\":" + plyStresses(laminate, p->plate, p->loading);
    } catch (const InputError& e) {
        answer += ",\"plies\":{\"note\":" + quoted(e.what()) + "}";
    }
    answer += "}";
    return answer.c_str();
}

// The last run's problem with one parameter swept over count values from
// `from` to `to`: 1 the angle of typed ply `ply` (and of its mirror), 2 the
// angle theta of every ply at neither 0 nor 90 degrees (its sign kept: the
// theta of [+-theta]ns), 3 the aspect ratio a / b (b kept), 4 the case's
// load (the transverse load; the held load or k of buckling; the assembly
// temperature of thermal buckling). Each point: the closed form's value and
// the general solution's (the library's sweepCompareWithRitz, described).
// {"note"} for a parameter the problem does not have, or a point the library
// refuses.
const char* keldrim_bench_sweep(int parameter, int ply, double from, double to, int count,
                                const char* strengths)
{
    std::optional<web::RunProblem> p = problem(strengths);
    if (!p || count < 2 || count > 1001) {
        answer = "null";
        return answer.c_str();
    }
    std::vector<Ply>& plies = p->layup.plies;
    const int n = int(plies.size());
    if (parameter == 1 && (ply < 1 || ply > n)) {
        answer = "{\"note\":\"There is no such ply.\"}";
        return answer.c_str();
    }
    std::vector<bool> swept(plies.size(), false);
    if (parameter == 2) {
        bool any = false;
        for (std::size_t k = 0; k < plies.size(); ++k) {
            swept[k] = !isNearlyCrossPly(plies[k].angle);
            any = any || swept[k];
        }
        if (!any) {
            answer = "{\"note\":\"Every ply is at 0 or 90 degrees: there is no angle theta.\"}";
            return answer.c_str();
        }
    }
    // Every point's problem, then the library's sweep of them (one thread:
    // the page's WebAssembly has no other).
    Stacks stacks;
    std::vector<Plate> plates;
    std::vector<Loading> loadings;
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        const float v = float(from + (to - from) * i / (count - 1));
        web::RunProblem q = *p;
        switch (parameter) {
        case 1:
            q.layup.plies[std::size_t(ply - 1)].angle = v;
            q.layup.plies[std::size_t(n - ply)].angle = v;
            break;
        case 2:
            for (std::size_t k = 0; k < plies.size(); ++k) {
                if (swept[k]) {
                    q.layup.plies[k].angle = plies[k].angle < 0.0f ? -v : v;
                }
            }
            break;
        case 3:
            q.plate.a = float(double(v) * double(q.plate.b));
            break;
        default:
            switch (q.loading.kind) {
            case Case::Buckling:
                (q.loading.growth == Growth::Nxx   ? q.loading.Nyy
                 : q.loading.growth == Growth::Nyy ? q.loading.Nxx
                                                   : q.loading.ratioK) = v;
                break;
            case Case::ThermalBuckling:
                q.loading.temperatures.assembly = v;
                break;
            default:
                q.loading.transverse = v;
            }
        }
        values.push_back(v);
        stacks.layups.push_back(q.layup);
        plates.push_back(q.plate);
        loadings.push_back(q.loading);
    }
    if (parameter != 1 && parameter != 2) {
        stacks.layups.resize(1);  // one laminate for every point
    }
    std::vector<RitzComparison> results;
    try {
        results = sweepCompareWithRitz(stacks, plates, loadings, 0, 1);
    } catch (const InputError& e) {
        answer = "{\"note\":" + quoted(e.what()) + "}";
        return answer.c_str();
    }
    answer = "{\"points\":[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Laminate laminate =
            analyseLaminate(stacks.layups[stacks.layups.size() == 1 ? 0 : i]);
        answer += std::string(i ? "," : "") + "{\"x\":{\"text\":" + quoted(inputText(values[i])) +
                  ",\"value\":" + drawn(double(values[i])) + "},\"result\":" +
                  toJson(describeGeneralSolution(laminate, loadings[i], results[i])) + "}";
    }
    answer += "]}";
    return answer.c_str();
}

}  // extern "C"

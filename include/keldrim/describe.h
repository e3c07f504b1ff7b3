// A solution described in words and in the program's own number texts, for a
// caller that shows results (the web page, a script's summary) without
// formatting a number or knowing a loading case's code: every number comes
// with its text as the report writes it (the report's field for that value,
// leading blanks trimmed) beside the value itself.
#pragma once

#include <string>
#include <vector>

#include "keldrim/laminate.h"
#include "keldrim/plate.h"

namespace keldrim {

// A number and its text.
struct Value {
    std::string text;
    float value = 0.0f;
};

// A number with a stable key (for example "nxx", "criticalLoad1") and words.
struct NamedValue {
    std::string key;
    std::string label;
    Value value;
};

struct MaterialLine {
    int number = 0;
    Value thickness;
};

struct PlyLine {
    int number = 0;  // 1 at the bottom
    int material = 0;
    Value angle;
    Value zBottom;
    Value zTop;
    Value thickness;
};

struct OrthotropyLine {
    Value d16OverD11;
    Value d26OverD22;
    bool angleWarning = false;
    std::string text;
};

struct LaminateDescription {
    int plyCount = 0;
    Value totalThickness;
    std::vector<MaterialLine> materials;
    std::vector<PlyLine> plies;
    OrthotropyLine specialOrthotropy;
};

struct PlateDescription {
    Value a;
    Value b;
    Value aspect;  // a / b
};

struct CaseDescription {
    std::string title;     // the program's words for the loading case
    std::string supports;  // "S1", "S4" or "S2/S1"
    std::string supportsText;
    // What shows the result: "deflected-shape", "convergence",
    // "buckling-mode" or "thermal-mode".
    std::string drawing;
    std::vector<NamedValue> loads;
};

// One row of a Navier convergence table.
struct SeriesLine {
    int size = 0;             // j
    int terms = 0;            // j * j
    int largestHalfWave = 0;  // 2 j - 1
    Value deflection;
};

// A buckling mode and the load (or temperature) at which it appears.
struct ModeLine {
    std::string label;
    int m = 0;
    int n = 0;
    Value load;
};

// Something to tell beside the result. Keys:
//   "special-orthotropy"  plies at angles other than 0 and 90 degrees;
//   "material"            a material value the laminate cannot have (one
//                         warning per material: a modulus or thickness not
//                         above zero, |NU12| >= sqrt(E11 / E22), ...);
//   "unsymmetric"         a ply differs from its mirror ([B] is not zero);
//   "held-load-buckles"   a buckling case's held load alone buckles the plate;
//   "mode-at-search-edge" the critical mode lies on the edge of the modes
//                         searched;
//   "past-buckling"       a deflection case's in-plane loads reach or exceed
//                         what the plate carries in some mode;
//   "no-buckling"         no mode buckles: the search kept its starting value.
// Each text is one sentence in the program's words, with the numbers it
// names as the report writes them.
struct Warning {
    std::string key;
    std::string text;
};

struct Description {
    LaminateDescription laminate;
    PlateDescription plate;
    CaseDescription loadingCase;
    std::vector<NamedValue> results;
    std::vector<SeriesLine> series;
    std::vector<ModeLine> modes;
    std::vector<Warning> warnings;
};

// A result as the report writes it: the E12.6 field, leading blanks trimmed
// ("0.138320E-03", "-.151853E+05").
std::string resultText(float value);

Description describe(const Laminate& laminate, const Plate& plate, const Loading& loading,
                     const Solution& solution);

// The warnings of a description alone (the same list, in the same order).
std::vector<Warning> warnings(const Laminate& laminate, const Plate& plate,
                              const Loading& loading, const Solution& solution);


// The description as one JSON object: {"laminate", "plate", "case",
// "results", "series", "modes", "warnings"}, each number as {"text": ...,
// "value": ...} (a value JSON cannot hold as the string "NaN", "Infinity" or
// "-Infinity"; finite values with 9 significant digits, which name the float).
std::string toJson(const Description& description);

}  // namespace keldrim

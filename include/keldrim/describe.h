// A solution described in words and in the program's own number texts, for a
// caller that shows results (the web page, a script's summary) without
// formatting a number or knowing a loading case's code: every number comes
// with its text as the report writes it (the report's field for that value,
// leading blanks trimmed) beside the value itself.
#pragma once

#include <span>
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

// ---- the library's analyses beyond the program's -----------------------------
// Descriptions of what the program's report does not hold (the general
// solution, the ply stresses, the stiffness matrices, a material from the
// library), each number with its text: the report's E12.6 field (resultText)
// for results, or the shortest text that reads back as the same float for an
// input a caller types again.

struct RitzComparison;  // keldrim/ritz.h
struct PlyResponse;     // keldrim/failure.h
struct PlyFailure;

// The shortest decimal text that reads back (as the dialogue reads a number)
// as exactly this float, plain where that is no longer: "1.81e+11", "0.28",
// "-2000", "181000". "NaN", "Infinity" or "-Infinity" for a value that is
// not finite.
std::string inputText(float value);

// A relative difference in per cent with one decimal and its sign
// ("+3.2 %"); "NaN %" where it is not a number.
std::string percentText(double relative);

// A relative change in per cent with two significant digits ("0.012 %",
// "3.1e-05 %"); "infinite" where it is not finite.
std::string changeText(double relative);

// A 6 x 6 matrix of the laminate ([ABD] or [abd]) in the report's field for
// it (E12.5), row by row.
struct MatrixDescription {
    std::string name;                         // "[ABD]" or "[abd]"
    std::vector<std::vector<Value>> rows;     // 6 rows of 6
};
std::vector<MatrixDescription> describeStiffness(const Laminate& laminate);

// The general solution beside each value the closed form prints
// (compareWithRitz). A value that does not exist has an empty text.
struct ComparedLine {
    std::string label;       // "critical Nxx", "critical Nxx, first condition", ...
    Value generalSolution;   // at `terms`
    Value coarse;            // at `coarseTerms`
    Value printed;           // the closed form's, as the report prints it
    std::string difference;  // (general - printed) / |printed| in per cent, or ""
    std::string change;      // |v(M) - v(M - 2)| / |v(M)| in per cent
};
struct GeneralSolutionDescription {
    std::string quantity;  // "the critical Nxx", "the centre deflection", ...
    int terms = 0;
    int coarseTerms = 0;
    std::vector<ComparedLine> lines;
    // Whether the closed form holds exactly (every ply within the dialogue's
    // angle rule: D16 and D26 small), so that the general solution only
    // approaches it.
    bool closedFormHolds = false;
    std::vector<std::string> notes;  // S4-type supports assumed, past buckling
};
GeneralSolutionDescription describeGeneralSolution(const Laminate& laminate,
                                                   const Loading& loading,
                                                   const RitzComparison& comparison);

// The stresses in every ply at its bottom, middle and top (ply axes), and
// the first-ply failure of each criterion when the materials have strengths.
struct PlyStressLine {
    int ply = 0;           // 1 at the bottom
    std::string position;  // "bottom", "middle", "top"
    Value z;
    Value sigma1;
    Value sigma2;
    Value tau12;
};
struct FirstPlyFailureLine {
    std::string criterion;  // "maximum stress", "maximum strain", "Tsai-Hill", "Tsai-Wu", "Hashin"
    Value factor;           // the strength ratio: the load times it fails the ply
    int ply = 0;            // 0 where no factor fails a ply
    std::string position;
    std::string mode;
};
struct PlyStressDescription {
    std::vector<NamedValue> load;  // Nxx, Nyy, Nxy, Mxx, Myy, Mxy, dT
    std::vector<PlyStressLine> points;
    std::vector<FirstPlyFailureLine> firstPlyFailure;  // empty without strengths
    // The first-ply failure of the smallest factor (the first criterion of
    // the list where several are equal), or 0.
    int criticalPly = 0;
};
// `failure` holds the five criteria (keldrim/failure.h's FirstPlyFailure,
// by Criterion) or is empty.
PlyStressDescription describePlyStresses(const Laminate& laminate, const PlyResponse& response,
                                         std::span<const PlyFailure> failure);

// A material of the library (keldrim/failure.h, materials::byName) as the
// dialogue would be given it: in SI units (Pa, m) and in N, mm and MPa, each
// value the text that reads back as the value (the conversion formed in
// double from the shortest text of the library's float, the figure it was
// given, and rounded once).
struct MaterialPreset {
    std::string name;  // "T300_5208"
    std::string title; // "T300/5208 carbon/epoxy"
    // E11, E22, NU12, G12, ALP11, ALP22, thickness; then Xt, Xc, Yt, Yc, S.
    std::vector<std::string> si;
    std::vector<std::string> millimetres;
};
std::vector<MaterialPreset> materialPresets();

std::string toJson(const GeneralSolutionDescription& description);
std::string toJson(const PlyStressDescription& description);
std::string toJson(const std::vector<MatrixDescription>& matrices);
std::string toJson(const std::vector<MaterialPreset>& presets);

}  // namespace keldrim

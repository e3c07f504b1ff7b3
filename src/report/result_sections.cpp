// The result section of each loading case: supports, loads, temperatures and
// the result, as blocks written to the report file and the console.

#include <cstddef>

#include "report/banner.h"
#include "report/report.h"

namespace keldrim {

namespace {

constinit const RecordLayout kSupportsS1{
    R"L((//'   THE PLATE IS SUBJECT TO SIMPLE-SUPPORTS'/'   OF TYPE S1 ALONG ALL FOUR EDGES'//))L"};
constinit const RecordLayout kSupportsS4{
    R"L((//'   THE PLATE IS SUBJECT TO SIMPLE-SUPPORTS'/'   OF TYPE S4 ALONG ALL FOUR EDGES'//))L"};
constinit const RecordLayout kSupportsS2S1{
    R"L((//'   THE PLATE IS SUBJECT TO:'/'     SIMPLE SUPPORTS OF TYPE S2 ALONG THE EDGE x = 0,a'/'     SIMPLE SUPPORTS OF TYPE S1 ALONG THE EDGE y = 0,b'//))L"};
// Takes stress-free, assembly and service temperature in that order. F7.1 has seven columns with
// one decimal, enough for 99999.9 or -9999.9.
constinit const RecordLayout kTemperatures{
    R"L((/'   THE STRESS-FREE TEMPERATURE = ',F7.1/'   THE TEMPERATURE AT WHICH THE PLATE'/'   IS ASSEMBLED IN A SURROUNDING STRUCTURE'/'   THAT PROVIDES SIMPLE SUPPORTS = ',F7.1/'   THE SERVICE TEMPERATURE = ',F7.1/))L"};
constinit const RecordLayout kSinusoidalLoad{
    R"L((/'   A TRANSVERSE LOAD GIVEN BY:'//'     q(x,y) = (',E12.6,')*sin(Pi*x/a)*sin(Pi*y/b)'//'   IS APPLIED TO THE PLATE'//))L"};
constinit const RecordLayout kResultants{
    R"L((/'   THE FOLLOWING STRESS RESULTANTS ARE APPLIED:'//'      Nxx = ',E12.6/'      Nyy = ',E12.6//))L"};
// A tab stands between RESULTANT and Nxx.
constinit const RecordLayout kEdgeResultant{
    "('   UNIFORM STRESS RESULTANT\tNxx = ',E12.6/'   IS APPLIED ALONG THE EDGES x = 0,a'//)"};
constinit const RecordLayout kDeflection{
    R"L((//'   THE MAXIMUM TRANSVERSE DISPLACEMENT = ',E12.6//'   THIS DISPLACEMENT OCCURS AT THE CENTER OF THE PLATE'))L"};
// The heading of a Navier convergence table: the load's own lines (ending
// with an empty line), then the account of the convergence study with the
// series size. `nAgrees` is the verb after "AS m = n": ARE, or IS in the
// patch load's heading.
template <std::size_t N, std::size_t M>
consteval auto navierHeading(const char (&loadLines)[N], const char (&nAgrees)[M])
{
    // The opening parenthesis is added here and the closing one ends the last literal, so
    // loadLines carries neither. nAgrees lands inside a quoted text and must hold no apostrophe.
    // The I2 for the series size follows the codes in loadLines, so maxTerms is the last value
    // printed.
    return joinLayout("(", loadLines,
            "'   THE TRANSVERSE DEFLECTION WAS OBTAINED USING THE NAVIER'/"
            "'   SOLUTION (SEE SECTION 10.6).  SINCE THE TRANSVERSE LOADING'/"
            "'   IS REPRESENTED USING A FOURIER SERIES EXPANSION, A'/"
            "'   CONVERGENCE STUDY HAS BEEN PERFORMED, BASED ON A MAXIMUM'/"
            "'   VALUE OF m = n = ',I2//"
            "'   RESULTS OF THE STUDY ARE SHOWN BELOW.  IF THE PREDICTED'/"
            "'   DISPLACEMENT HAS NOT BECOME (ESSENTIALLY) CONSTANT AS'/"
            "'   THE NUMBER OF TERMS INCREASED (I.E., AS m = n ",
            nAgrees,
            "'/'   INCREASED), THEN CONVERGENCE HAS NOT BEEN OBTAINED AND A'/"
            "'   NEW ANALYSIS SHOULD BE PERFORMED'///"
            "'  MAX VALUE    NUMBER    MAX TRANSVERSE'/"
            "'  OF M & N    OF TERMS     DEFLECTION')");
}

// The joined text is a named constant with static storage, so it stays valid as long as the layout
// built from it.
constexpr auto kUniformHeadingText = navierHeading(
    R"L('   A UNIFORM TRANSVERSE LOAD GIVEN BY:'//'     q(x,y) = ',E12.6,' (FORCE/AREA)'//'   IS APPLIED TO THE PLATE'//)L",
    "ARE");
constinit const RecordLayout kUniformHeading{kUniformHeadingText.text};
// Three E12.6 codes come before the series size: the total force, then the two side lengths of the
// loaded region.
constexpr auto kPatchHeadingText = navierHeading(
    R"L('   A TRANSVERSE LOAD GIVEN BY:'//'     P = ',E12.6,' (FORCE)'//'   IS UNIFORMLY DISTRIBUTED OVER A CENTERED INTERIOR'/'   REGION WITH DIMENSIONS (',E12.6,')x(',E12.6,')'//)L",
    "IS");
constinit const RecordLayout kPatchHeading{kPatchHeadingText.text};
constexpr auto kPointHeadingText = navierHeading(
    R"L('   A CONCENTRATED TRANSVERSE LOAD:'//'     P = ',E12.6,' (FORCE)'//'   IS APPLIED AT THE CENTER OF THE PLATE'//)L",
    "ARE");
constinit const RecordLayout kPointHeading{kPointHeadingText.text};
// The columns line up with the last two heading lines: the series size in columns 6-7, the term
// count in 16-19, the deflection in 26-37. I4 is wide enough because 50 x 50 gives 2500.
constinit const RecordLayout kSeriesRow{R"L((5X,I2,8X,I4,6X,E12.6))L"};
constinit const RecordLayout kBucklingHeading{
    R"L((//'   BUCKLING OF A PLATE SUBJECTED TO SIMPLE SUPPORTS'/'   OF TYPE S4 ALONG ALL FOUR EDGES IS CONSIDERED'//))L"};
// Value order: the load held constant, m, n, then the critical load. The Nyy layout below has the
// same order with the two loads exchanged.
constinit const RecordLayout kBucklingByNxx{
    R"L(('   A CONSTANT LOAD:'//'      Nyy = ',E12.6//'   IS APPLIED AND HELD CONSTANT. LOAD Nxx IS THEN APPLIED'/'   AND INCREASED UNTIL BUCKLING OCCURS'//'   BUCKLING WILL OCCUR IN MODE [',I2,',',I2,']'//'   AT A CRITICAL BUCKLING LOAD Nxx = ',E12.6))L"};
constinit const RecordLayout kBucklingByNyy{
    R"L(('   A CONSTANT LOAD:'//'      Nxx = ',E12.6//'   IS APPLIED AND HELD CONSTANT. LOAD Nyy IS THEN APPLIED'/'   AND INCREASED UNTIL BUCKLING OCCURS'//'   BUCKLING WILL OCCUR IN MODE [',I2,',',I2,']'//'   AT A CRITICAL BUCKLING LOAD Nyy = ',E12.6))L"};
// Nine values: the ratio, then Nxx, Nyy, m, n for the first condition and the same four for the
// second.
constinit const RecordLayout kBucklingTwoConditions{
    R"L(('   BUCKLING IS CAUSED BY THE SIMULTANEOUS INCREASE'/'   IN BOTH Nxx AND Nyy, WHERE:'//'    Nyy = (',E12.6,')*Nxx'//'   TWO CONDITIONS WILL CAUSE BUCKLING.  FIRST, IF:'//'            Nxx = ',E12.6/'            Nyy = ',E12.6//'   BUCKLING WILL OCCUR IN MODE [',I2,',',I2,']'//'   SECOND, IF:'//'            Nxx = ',E12.6/'            Nyy = ',E12.6//'   BUCKLING WILL OCCUR IN MODE [',I2,',',I2,']'))L"};
// Here the mode precedes the loads, unlike in the layout for two conditions, so the two value
// lists cannot be exchanged.
constinit const RecordLayout kBucklingOneCondition{
    R"L(('   BUCKLING IS CAUSED BY THE SIMULTANEOUS INCREASE'/'   IN BOTH Nxx AND Nyy, WHERE:'//'    Nyy = (',E12.6,')*Nxx'//'   BUCKLING WILL OCCUR IN MODE [',I2,',',I2,']'//'   WHEN:     Nxx = ',E12.6/'             Nyy = ',E12.6))L"};
constinit const RecordLayout kThermalHeading{
    R"L((//'   THERMAL BUCKLING OF A PLATE SUBJECTED TO SIMPLE'/'   SUPPORTS OF TYPE S1 ALONG ALL FOUR EDGES IS CONSIDERED'//))L"};
constinit const RecordLayout kThermalResult{
    R"L(('   THE TEMPERATURE AT WHICH THE PLATE IS'/'   ASSEMBLED IN A SURROUNDING STRUCTURE THAT'/'   PROVIDES SIMPLE SUPPORTS = ',F7.1//'   THERMAL BUCKLING WILL OCCUR IN MODE [',I2,',',I2,']'/'   AT A TEMPERATURE OF ',E12.6))L"};

// A product formed in single precision at the time of printing.
float product(float x, float y)
{
    // The double product of two floats is exact, so the only rounding is the conversion back. A
    // load of 200 with ratio -0.5 gives -100.
    return static_cast<float>(static_cast<double>(x) * static_cast<double>(y));
}

float half(float x)
{
    // Gives the patch sides for the heading: a 10 by 6 plate prints a 5 by 3 region, a quarter of
    // its area.
    return static_cast<float>(static_cast<double>(x) / 2.0);
}

void writeTemperatures(const LoadCase& load, ReportWriter& report)
{
    report.print(kTemperatures, {load.tStressFree, load.tAssembly, load.tService});
}

void writeNavierHeading(const AnalysisState& s, ReportWriter& report)
{
    const LoadCase& load = s.loadCase;
    const float transverse = load.loadValues(LoadSlot::Transverse);
    if (load.kind == Case::UniformPressure) {
        report.print(kUniformHeading, {transverse, load.maxTerms});
    } else if (load.kind == Case::PatchLoad) {
        report.print(kPatchHeading, {transverse, half(s.plate.a), half(s.plate.b), load.maxTerms});
    } else {
        // Reached for the point load, since the caller comes here with only the three Navier
        // cases.
        report.print(kPointHeading, {transverse, load.maxTerms});
    }
}

void writeConvergenceTable(const AnalysisState& s, ReportWriter& report)
{
    // Row j shows the deflection from j x j terms, so j = 3 prints 3, 9 and entry 3. The table
    // counts from 1, and maxTerms must not exceed the number of entries the solution filled. With
    // maxTerms below 1 no row is printed.
    for (int j = 1; j <= s.loadCase.maxTerms; ++j) {
        report.print(kSeriesRow, {j, j * j, s.results.centerDeflection(j)});
    }
}

void writeBuckling(const AnalysisState& s, ReportWriter& report)
{
    const LoadCase& load = s.loadCase;
    const ResultSet& r = s.results;
    report.print(kBucklingHeading);
    // Derived from the same option that solveLoadCase passes to BUCK1, so the wording chosen here
    // matches the kind of search that produced the results.
    const Growth growth = growthOf(load.bucklingOption);
    if (growth == Growth::Nxx) {
        report.print(kBucklingByNxx, {load.loadValues(LoadSlot::Nyy), r.modeM1, r.modeN1, r.criticalLoad1});
        return;
    }
    if (growth == Growth::Nyy) {
        report.print(kBucklingByNyy, {load.loadValues(LoadSlot::Nxx), r.modeM1, r.modeN1, r.criticalLoad1});
        return;
    }
    const float k = load.loadValues(LoadSlot::RatioK);
    // The sign of the ratio decides which results are read: a negative one prints both conditions,
    // while zero, a positive value or a not-a-number prints the second load and mode alone. The
    // stored critical loads are values of Nxx; Nyy is formed here as ratio times Nxx.
    if (k < 0.0f) {
        report.print(kBucklingTwoConditions,
                     {k, r.criticalLoad1, product(r.criticalLoad1, k), r.modeM1, r.modeN1,
                      r.criticalLoad2, product(r.criticalLoad2, k), r.modeM2, r.modeN2});
    } else {
        report.print(kBucklingOneCondition,
                     {k, r.modeM2, r.modeN2, r.criticalLoad2, product(k, r.criticalLoad2)});
    }
}

}  // namespace

// Reads stored results and solves nothing, so solveLoadCase must have run on this state first.
void writeResultSection(const AnalysisState& s, ReportWriter& report)
{
    const LoadCase& load = s.loadCase;
    const LoadSlots& v = load.loadValues;
    const float transverse = v(LoadSlot::Transverse);
    // The sinusoidal solutions store their single answer in entry 1. In the Navier cases that
    // entry is merely the one-term result, so they print the whole table instead.
    const float deflection = s.results.centerDeflection(1);
    switch (load.kind) {
    case Case::SinusoidalS1:
        report.print(kSupportsS1);
        // S1 prints temperatures and no applied resultants, because its in-plane loads come from
        // the temperature change alone.
        writeTemperatures(load, report);
        report.print(kSinusoidalLoad, {transverse});
        report.print(kDeflection, {deflection});
        return;
    case Case::SinusoidalS4:
        report.print(kSupportsS4);
        report.print(kResultants, {v(LoadSlot::Nxx), v(LoadSlot::Nyy)});
        report.print(kSinusoidalLoad, {transverse});
        report.print(kDeflection, {deflection});
        return;
    case Case::SinusoidalS2S1:
        report.print(kSupportsS2S1);
        // This case needs both blocks: the temperatures and the applied Nxx each contribute to the
        // stiffness in its denominator.
        writeTemperatures(load, report);
        report.print(kSinusoidalLoad, {transverse});
        report.print(kEdgeResultant, {v(LoadSlot::Nxx)});
        report.print(kDeflection, {deflection});
        return;
    case Case::UniformPressure:
    case Case::PatchLoad:
    case Case::PointLoad:
        report.print(kSupportsS4);
        report.print(kResultants, {v(LoadSlot::Nxx), v(LoadSlot::Nyy)});
        writeNavierHeading(s, report);
        writeConvergenceTable(s, report);
        return;
    case Case::Buckling:
        writeBuckling(s, report);
        return;
    default:  // Case::ThermalBuckling
        report.print(kThermalHeading);
        // The last value is already a temperature, not a change: THERM adds tAssembly to the
        // change it finds, so 20 at assembly and a change of 85 print as 105.
        report.print(kThermalResult,
                     {load.tAssembly, s.results.modeM1, s.results.modeN1,
                      s.results.criticalTemperature});
        return;
    }
}

}  // namespace keldrim

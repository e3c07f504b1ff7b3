// The result section of each loading case: supports, loads, temperatures and
// the result, as blocks written to the report file and the console.

#include "report/report.h"

namespace keldrim {

namespace {

const RecordLayout kSupportsS1{
    R"L((//'   THE PLATE IS SUBJECT TO SIMPLE-SUPPORTS'/'   OF TYPE S1 ALONG ALL FOUR EDGES'//))L"};
const RecordLayout kSupportsS4{
    R"L((//'   THE PLATE IS SUBJECT TO SIMPLE-SUPPORTS'/'   OF TYPE S4 ALONG ALL FOUR EDGES'//))L"};
const RecordLayout kSupportsS2S1{
    R"L((//'   THE PLATE IS SUBJECT TO:'/'     SIMPLE SUPPORTS OF TYPE S2 ALONG THE EDGE x = 0,a'/'     SIMPLE SUPPORTS OF TYPE S1 ALONG THE EDGE y = 0,b'//))L"};
const RecordLayout kTemperatures{
    R"L((/'   THE STRESS-FREE TEMPERATURE = ',F7.1/'   THE TEMPERATURE AT WHICH THE PLATE'/'   IS ASSEMBLED IN A SURROUNDING STRUCTURE'/'   THAT PROVIDES SIMPLE SUPPORTS = ',F7.1/'   THE SERVICE TEMPERATURE = ',F7.1/))L"};
const RecordLayout kSinusoidalLoad{
    R"L((/'   A TRANSVERSE LOAD GIVEN BY:'//'     q(x,y) = (',E12.6,')*sin(Pi*x/a)*sin(Pi*y/b)'//'   IS APPLIED TO THE PLATE'//))L"};
const RecordLayout kResultants{
    R"L((/'   THE FOLLOWING STRESS RESULTANTS ARE APPLIED:'//'      Nxx = ',E12.6/'      Nyy = ',E12.6//))L"};
// A tab stands between RESULTANT and Nxx.
const RecordLayout kEdgeResultant{
    "('   UNIFORM STRESS RESULTANT\tNxx = ',E12.6/'   IS APPLIED ALONG THE EDGES x = 0,a'//)"};
const RecordLayout kDeflection{
    R"L((//'   THE MAXIMUM TRANSVERSE DISPLACEMENT = ',E12.6//'   THIS DISPLACEMENT OCCURS AT THE CENTER OF THE PLATE'))L"};
const RecordLayout kUniformHeading{
    R"L(('   A UNIFORM TRANSVERSE LOAD GIVEN BY:'//'     q(x,y) = ',E12.6,' (FORCE/AREA)'//'   IS APPLIED TO THE PLATE'//'   THE TRANSVERSE DEFLECTION WAS OBTAINED USING THE NAVIER'/'   SOLUTION (SEE SECTION 10.6).  SINCE THE TRANSVERSE LOADING'/'   IS REPRESENTED USING A FOURIER SERIES EXPANSION, A'/'   CONVERGENCE STUDY HAS BEEN PERFORMED, BASED ON A MAXIMUM'/'   VALUE OF m = n = ',I2//'   RESULTS OF THE STUDY ARE SHOWN BELOW.  IF THE PREDICTED'/'   DISPLACEMENT HAS NOT BECOME (ESSENTIALLY) CONSTANT AS'/'   THE NUMBER OF TERMS INCREASED (I.E., AS m = n ARE'/'   INCREASED), THEN CONVERGENCE HAS NOT BEEN OBTAINED AND A'/'   NEW ANALYSIS SHOULD BE PERFORMED'///'  MAX VALUE    NUMBER    MAX TRANSVERSE'/'  OF M & N    OF TERMS     DEFLECTION'))L"};
const RecordLayout kPatchHeading{
    R"L(('   A TRANSVERSE LOAD GIVEN BY:'//'     P = ',E12.6,' (FORCE)'//'   IS UNIFORMLY DISTRIBUTED OVER A CENTERED INTERIOR'/'   REGION WITH DIMENSIONS (',E12.6,')x(',E12.6,')'//'   THE TRANSVERSE DEFLECTION WAS OBTAINED USING THE NAVIER'/'   SOLUTION (SEE SECTION 10.6).  SINCE THE TRANSVERSE LOADING'/'   IS REPRESENTED USING A FOURIER SERIES EXPANSION, A'/'   CONVERGENCE STUDY HAS BEEN PERFORMED, BASED ON A MAXIMUM'/'   VALUE OF m = n = ',I2//'   RESULTS OF THE STUDY ARE SHOWN BELOW.  IF THE PREDICTED'/'   DISPLACEMENT HAS NOT BECOME (ESSENTIALLY) CONSTANT AS'/'   THE NUMBER OF TERMS INCREASED (I.E., AS m = n IS'/'   INCREASED), THEN CONVERGENCE HAS NOT BEEN OBTAINED AND A'/'   NEW ANALYSIS SHOULD BE PERFORMED'///'  MAX VALUE    NUMBER    MAX TRANSVERSE'/'  OF M & N    OF TERMS     DEFLECTION'))L"};
const RecordLayout kPointHeading{
    R"L(('   A CONCENTRATED TRANSVERSE LOAD:'//'     P = ',E12.6,' (FORCE)'//'   IS APPLIED AT THE CENTER OF THE PLATE'//'   THE TRANSVERSE DEFLECTION WAS OBTAINED USING THE NAVIER'/'   SOLUTION (SEE SECTION 10.6).  SINCE THE TRANSVERSE LOADING'/'   IS REPRESENTED USING A FOURIER SERIES EXPANSION, A'/'   CONVERGENCE STUDY HAS BEEN PERFORMED, BASED ON A MAXIMUM'/'   VALUE OF m = n = ',I2//'   RESULTS OF THE STUDY ARE SHOWN BELOW.  IF THE PREDICTED'/'   DISPLACEMENT HAS NOT BECOME (ESSENTIALLY) CONSTANT AS'/'   THE NUMBER OF TERMS INCREASED (I.E., AS m = n ARE'/'   INCREASED), THEN CONVERGENCE HAS NOT BEEN OBTAINED AND A'/'   NEW ANALYSIS SHOULD BE PERFORMED'///'  MAX VALUE    NUMBER    MAX TRANSVERSE'/'  OF M & N    OF TERMS     DEFLECTION'))L"};
const RecordLayout kSeriesRow{R"L((5X,I2,8X,I4,6X,E12.6))L"};
const RecordLayout kBucklingHeading{
    R"L((//'   BUCKLING OF A PLATE SUBJECTED TO SIMPLE SUPPORTS'/'   OF TYPE S4 ALONG ALL FOUR EDGES IS CONSIDERED'//))L"};
const RecordLayout kBucklingByNxx{
    R"L(('   A CONSTANT LOAD:'//'      Nyy = ',E12.6//'   IS APPLIED AND HELD CONSTANT. LOAD Nxx IS THEN APPLIED'/'   AND INCREASED UNTIL BUCKLING OCCURS'//'   BUCKLING WILL OCCUR IN MODE [',I2,',',I2,']'//'   AT A CRITICAL BUCKLING LOAD Nxx = ',E12.6))L"};
const RecordLayout kBucklingByNyy{
    R"L(('   A CONSTANT LOAD:'//'      Nxx = ',E12.6//'   IS APPLIED AND HELD CONSTANT. LOAD Nyy IS THEN APPLIED'/'   AND INCREASED UNTIL BUCKLING OCCURS'//'   BUCKLING WILL OCCUR IN MODE [',I2,',',I2,']'//'   AT A CRITICAL BUCKLING LOAD Nyy = ',E12.6))L"};
const RecordLayout kBucklingTwoConditions{
    R"L(('   BUCKLING IS CAUSED BY THE SIMULTANEOUS INCREASE'/'   IN BOTH Nxx AND Nyy, WHERE:'//'    Nyy = (',E12.6,')*Nxx'//'   TWO CONDITIONS WILL CAUSE BUCKLING.  FIRST, IF:'//'            Nxx = ',E12.6/'            Nyy = ',E12.6//'   BUCKLING WILL OCCUR IN MODE [',I2,',',I2,']'//'   SECOND, IF:'//'            Nxx = ',E12.6/'            Nyy = ',E12.6//'   BUCKLING WILL OCCUR IN MODE [',I2,',',I2,']'))L"};
const RecordLayout kBucklingOneCondition{
    R"L(('   BUCKLING IS CAUSED BY THE SIMULTANEOUS INCREASE'/'   IN BOTH Nxx AND Nyy, WHERE:'//'    Nyy = (',E12.6,')*Nxx'//'   BUCKLING WILL OCCUR IN MODE [',I2,',',I2,']'//'   WHEN:     Nxx = ',E12.6/'             Nyy = ',E12.6))L"};
const RecordLayout kThermalHeading{
    R"L((//'   THERMAL BUCKLING OF A PLATE SUBJECTED TO SIMPLE'/'   SUPPORTS OF TYPE S1 ALONG ALL FOUR EDGES IS CONSIDERED'//))L"};
const RecordLayout kThermalResult{
    R"L(('   THE TEMPERATURE AT WHICH THE PLATE IS'/'   ASSEMBLED IN A SURROUNDING STRUCTURE THAT'/'   PROVIDES SIMPLE SUPPORTS = ',F7.1//'   THERMAL BUCKLING WILL OCCUR IN MODE [',I2,',',I2,']'/'   AT A TEMPERATURE OF ',E12.6))L"};

// A product formed in single precision at the time of printing.
float product(float x, float y)
{
    return static_cast<float>(static_cast<double>(x) * static_cast<double>(y));
}

float half(float x)
{
    return static_cast<float>(static_cast<double>(x) / 2.0);
}

void writeTemperatures(const LoadCase& load, ReportWriter& report)
{
    report.block(kTemperatures, {load.tStressFree, load.tAssembly, load.tService});
}

void writeConvergenceTable(const AnalysisState& s, ReportWriter& report)
{
    for (int j = 1; j <= s.loadCase.maxTerms; ++j) {
        report.block(kSeriesRow, {j, j * j, s.results.centerDeflection(j)});
    }
}

void writeBuckling(const AnalysisState& s, ReportWriter& report)
{
    const LoadCase& load = s.loadCase;
    const ResultSet& r = s.results;
    report.block(kBucklingHeading);
    if (load.bucklingOption == 1) {
        report.block(kBucklingByNxx, {load.loadValues(2), r.modeM1, r.modeN1, r.criticalLoad1});
        return;
    }
    if (load.bucklingOption == 2) {
        report.block(kBucklingByNyy, {load.loadValues(1), r.modeM1, r.modeN1, r.criticalLoad1});
        return;
    }
    const float k = load.loadValues(2);
    if (k < 0.0f) {
        report.block(kBucklingTwoConditions,
                     {k, r.criticalLoad1, product(r.criticalLoad1, k), r.modeM1, r.modeN1,
                      r.criticalLoad2, product(r.criticalLoad2, k), r.modeM2, r.modeN2});
    } else {
        report.block(kBucklingOneCondition,
                     {k, r.modeM2, r.modeN2, r.criticalLoad2, product(k, r.criticalLoad2)});
    }
}

}  // namespace

void writeResultSection(const AnalysisState& s, ReportWriter& report)
{
    const LoadCase& load = s.loadCase;
    const Array1<float, kLoadSlots>& v = load.loadValues;
    const float deflection = s.results.centerDeflection(1);
    switch (load.kind) {
    case SinusoidalS1:
        report.block(kSupportsS1);
        writeTemperatures(load, report);
        report.block(kSinusoidalLoad, {v(6)});
        report.block(kDeflection, {deflection});
        return;
    case SinusoidalS4:
        report.block(kSupportsS4);
        report.block(kResultants, {v(1), v(2)});
        report.block(kSinusoidalLoad, {v(6)});
        report.block(kDeflection, {deflection});
        return;
    case SinusoidalS2S1:
        report.block(kSupportsS2S1);
        writeTemperatures(load, report);
        report.block(kSinusoidalLoad, {v(6)});
        report.block(kEdgeResultant, {v(1)});
        report.block(kDeflection, {deflection});
        return;
    case UniformPressure:
        report.block(kSupportsS4);
        report.block(kResultants, {v(1), v(2)});
        report.block(kUniformHeading, {v(6), load.maxTerms});
        writeConvergenceTable(s, report);
        return;
    case PatchLoad:
        report.block(kSupportsS4);
        report.block(kResultants, {v(1), v(2)});
        report.block(kPatchHeading, {v(6), half(s.plate.a), half(s.plate.b), load.maxTerms});
        writeConvergenceTable(s, report);
        return;
    case PointLoad:
        report.block(kSupportsS4);
        report.block(kResultants, {v(1), v(2)});
        report.block(kPointHeading, {v(6), load.maxTerms});
        writeConvergenceTable(s, report);
        return;
    case BucklingS4:
        writeBuckling(s, report);
        return;
    default:  // ThermalBucklingS1
        report.block(kThermalHeading);
        report.block(kThermalResult,
                     {load.tAssembly, s.results.modeM1, s.results.modeN1,
                      s.results.criticalTemperature});
        return;
    }
}

}  // namespace keldrim

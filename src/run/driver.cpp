#include "run/driver.h"

#include "input/input.h"
#include "laminate/laminate.h"
#include "plate/plate.h"
#include "report/report.h"
#include "run/banner.h"

namespace keldrim {

namespace {

const RecordLayout kBanner{bannerLayout(
    R"L('   THE SOLUTIONS FOR SYMMETRIC SPECIALLY-ORTHOTROPIC '/'   LAMINATES SUBJECT TO SIMPLY-SUPPORTED BOUNDARY'/'   CONDITIONS (DESCRIBED IN CHAPTER 10) ARE IMPLEMENTED'/'   IN THIS PROGRAM'//)L")};

}  // namespace

void computeLaminate(AnalysisState& s)
{
    MaterialTable& m = s.materials;
    PlyStack& p = s.laminate;
    StiffnessSet& k = s.stiffness;
    ExpansionSet& e = s.expansion;
    const int order = kLaminateOrder;
    QUEW(m.E11, m.E22, m.NU12, m.G12, k.Q, m.materialCount);
    QBAR(k.Q, k.QBAR, p.plyAngleRad, p.plyMaterial, p.plyCount);
    EXPANS(m.ALP11, m.ALP22, p.plyAngleRad, e.plyAlphaXY, p.plyMaterial, p.plyCount);
    ABDMATR(p.plyCount, p.totalThickness, p.plyZ, k.QBAR, k.ABD, m.THICKNESS, p.plyMaterial);
    INVERT(order, k.ABD, k.abd);
    THERMAL(p.plyCount, k.QBAR, e.plyAlphaXY, p.plyZ, e.thermalResultants);
    EFFECT(k.abd, e.thermalResultants, e.alphaX, e.alphaY);
}

void solvePlate(AnalysisState& s)
{
    const LoadCase& load = s.loadCase;
    const PlateSize& plate = s.plate;
    const LaminateMatrix& ABD = s.stiffness.ABD;
    ResultSet& r = s.results;
    switch (load.kind) {
    case SinusoidalS1:
        sinusoidalDeflectionS1(s);
        return;
    case SinusoidalS4:
        sinusoidalDeflectionS4(s);
        return;
    case SinusoidalS2S1:
        sinusoidalDeflectionS2S1(s);
        return;
    case UniformPressure:
        UNIF(load.maxTerms, plate.a, plate.b, ABD, load.loadValues, r.centerDeflection);
        return;
    case BucklingS4:
        BUCK1(plate.a, plate.b, ABD, load.loadValues, load.bucklingOption, r.criticalLoad1,
              r.modeM1, r.modeN1, r.criticalLoad2, r.modeM2, r.modeN2);
        return;
    case ThermalBucklingS1:
        THERM(plate.a, plate.b, ABD, s.expansion.alphaX, s.expansion.alphaY, load.tAssembly,
              r.criticalTemperature, r.modeM1, r.modeN1);
        return;
    case PatchLoad:
        INTERN(load.maxTerms, plate.a, plate.b, ABD, load.loadValues, r.centerDeflection);
        return;
    default:  // PointLoad
        POINT(load.maxTerms, plate.a, plate.b, ABD, load.loadValues, r.centerDeflection);
        return;
    }
}

void runProgram(AnalysisState& state, Console& console)
{
    state.pi = kPi;
    console.print(kBanner);
    INPUT(state, console);
    computeLaminate(state);
    solvePlate(state);
    OUTPUT(state, console);
    console.printFree({"  "});
    console.printFree({"  "});
    console.printFree({"JOB ENDED NORMALLY"});
    console.printFree({R"(RESULTS SAVED IN FILE "Answer.txt")"});
    console.pause();
}

}  // namespace keldrim

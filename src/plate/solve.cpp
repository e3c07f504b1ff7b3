#include "plate/solutions.h"

namespace keldrim {

void solveLoadCase(AnalysisState& s, int modesM, int modesN)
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
              r.modeM1, r.modeN1, r.criticalLoad2, r.modeM2, r.modeN2, modesM, modesN);
        return;
    case ThermalBucklingS1:
        THERM(plate.a, plate.b, ABD, s.expansion.alphaX, s.expansion.alphaY, load.tAssembly,
              r.criticalTemperature, r.modeM1, r.modeN1, modesM, modesN);
        return;
    case PatchLoad:
        INTERN(load.maxTerms, plate.a, plate.b, ABD, load.loadValues, r.centerDeflection);
        return;
    default:  // PointLoad, and any code an edited PLOADS may hold
        POINT(load.maxTerms, plate.a, plate.b, ABD, load.loadValues, r.centerDeflection);
        return;
    }
}

}  // namespace keldrim

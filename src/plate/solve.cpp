/*
 * Picks the routine that solves the loading case and forms the aspect ratio. The three sinusoidal
 * solutions take the whole state, while the others get plate size, ABD and loads as arguments and
 * store through references into the results. Only the two buckling searches use modesM and modesN.
 */
#include "plate/solutions.h"

namespace keldrim {

float aspectRatio(const PlateSize& plate)
{
    // One double division rounded once to float, the same steps that form R in the sinusoidal
    // solutions, so both hold the same value.
    return static_cast<float>(static_cast<double>(plate.a) / static_cast<double>(plate.b));
}

void solveLoadCase(AnalysisState& s, int modesM, int modesN)
{
    const LoadCase& load = s.loadCase;
    const PlateSize& plate = s.plate;
    const LaminateMatrix& ABD = s.stiffness.ABD;
    ResultSet& r = s.results;
    switch (load.kind) {
    case Case::SinusoidalS1:
        sinusoidalDeflectionS1(s);
        return;
    case Case::SinusoidalS4:
        sinusoidalDeflectionS4(s);
        return;
    case Case::SinusoidalS2S1:
        sinusoidalDeflectionS2S1(s);
        return;
    case Case::UniformPressure:
        UNIF(load.maxTerms, plate.a, plate.b, ABD, load.loadValues, r.centerDeflection);
        return;
    case Case::Buckling:
        BUCK1(plate.a, plate.b, ABD, load.loadValues, growthOf(load.bucklingOption), r.criticalLoad1,
              r.modeM1, r.modeN1, r.criticalLoad2, r.modeM2, r.modeN2, modesM, modesN);
        return;
    case Case::ThermalBuckling:
        THERM(plate.a, plate.b, ABD, s.expansion.alphaX, s.expansion.alphaY, load.tAssembly,
              r.criticalTemperature, r.modeM1, r.modeN1, modesM, modesN);
        return;
    case Case::PatchLoad:
        INTERN(load.maxTerms, plate.a, plate.b, ABD, load.loadValues, r.centerDeflection);
        return;
    default:  // Case::PointLoad, and any number an edited PLOADS may hold
        POINT(load.maxTerms, plate.a, plate.b, ABD, load.loadValues, r.centerDeflection);
        return;
    }
}

}  // namespace keldrim

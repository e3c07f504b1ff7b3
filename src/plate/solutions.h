// The plate solutions of a simply supported, specially orthotropic plate:
// sinusoidal-load closed forms, Navier series for uniform, patch and point
// loads, mechanical buckling (S4 supports) and thermal buckling (S1 supports).
//
// Pure computation in single precision: every named value is a float, each
// formula is evaluated in double in the order its parentheses give. Nothing
// here tests its inputs; infinities and not-a-number values are stored as
// they come.
#pragma once

#include <cstdint>

#include "state/analysis_state.h"

namespace keldrim {

// a / b, as the dialogue shows it and the solutions form it.
float aspectRatio(const PlateSize& plate);

// The one plate solution that the loading case chooses; it writes only its
// members of the results. The buckling searches try m = 1..modesM,
// n = 1..modesN (the program's 50 each).
void solveLoadCase(AnalysisState& state, int modesM = kModeRange, int modesN = kModeRange);

// Centre deflection under q0 sin(pi x / a) sin(pi y / b), into centerDeflection(1).
void sinusoidalDeflectionS1(AnalysisState& state);    // S1 supports, thermal in-plane loads
void sinusoidalDeflectionS4(AnalysisState& state);    // S4 supports, Nxx and Nyy
void sinusoidalDeflectionS2S1(AnalysisState& state);  // S2 on x = 0, a; S1 on y = 0, b

// Navier convergence study: entry j of centerDeflection from the j x j odd
// terms, for j = 1..maxTerms (at most the 50 entries of the table).
void UNIF(std::int32_t maxTerms, float a, float b, const LaminateMatrix& ABD,
          const LoadSlots& loadValues, SeriesTable& centerDeflection);
void INTERN(std::int32_t maxTerms, float a, float b, const LaminateMatrix& ABD,
            const LoadSlots& loadValues, SeriesTable& centerDeflection);
void POINT(std::int32_t maxTerms, float a, float b, const LaminateMatrix& ABD,
           const LoadSlots& loadValues, SeriesTable& centerDeflection);

// Critical in-plane load and mode over the 50 x 50 modes (m = 1..modesM,
// n = 1..modesN where a library caller asks for another range).
void BUCK1(float a, float b, const LaminateMatrix& ABD, const LoadSlots& loadValues,
           Growth growth, float& criticalLoad1, std::int32_t& modeM1,
           std::int32_t& modeN1, float& criticalLoad2, std::int32_t& modeM2,
           std::int32_t& modeN2, int modesM = kModeRange, int modesN = kModeRange);

// Thermal buckling temperature and mode over the 50 x 50 modes (or the range
// asked for).
void THERM(float a, float b, const LaminateMatrix& ABD, float alphaX, float alphaY,
           float tAssembly, float& criticalTemperature, std::int32_t& modeM1,
           std::int32_t& modeN1, int modesM = kModeRange, int modesN = kModeRange);

}  // namespace keldrim

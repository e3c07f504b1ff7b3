// The run: banner, the problem input, the laminate stage, one plate solution,
// the report, the closing lines and the pause.
#pragma once

#include "run/console.h"
#include "state/analysis_state.h"

namespace keldrim {

// One whole run on the given state (all zero at the start). Throws RunEnded
// when a plain read fails or a file cannot be written.
void runProgram(AnalysisState& state, Console& console);

// The laminate stage: [Q], [QBAR], ply expansion, [ABD], [abd] and the
// laminate's expansion coefficients, in that order.
void computeLaminate(AnalysisState& state);

// The one plate solution that the case code chooses.
void solvePlate(AnalysisState& state);

}  // namespace keldrim

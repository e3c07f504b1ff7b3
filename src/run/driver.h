// The run: banner, the problem input, the laminate stage, one plate solution,
// the report, the closing lines and the pause.
#pragma once

#include "state/analysis_state.h"
#include "text/console.h"

namespace keldrim {

// One whole run on the given state (all zero at the start). Throws RunEnded
// when a plain read fails or a file cannot be written.
void runProgram(AnalysisState& state, Console& console);

}  // namespace keldrim

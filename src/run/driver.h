// The run: banner, the problem input, the laminate stage, one plate solution,
// the report, the closing lines and the pause.
#pragma once

#include "state/analysis_state.h"
#include "text/console.h"

namespace keldrim {

// One whole run on the given state (all zero at the start). Throws RunEnded
// when a plain read fails or a file or the console cannot be written. What
// keeps the results from holding goes to `errors` (a descriptor; -1: nowhere)
// after the report, one line each, "keldrim: warning: ...": standard output
// and the files are the same with or without it.
void runProgram(AnalysisState& state, Console& console, int errors = -1);

// A whole run as a program's entry point makes it, on the given state (all
// zero at the start) and the file descriptors of standard input, output and
// error: returns the exit status, 0 after a normal end. Whatever ends the run
// early (a failed plain read, a file or the console that cannot be read or
// written, memory exhaustion, any other exception) leaves one line
// "keldrim: ..." on `errors` and status 1; the files written before keep what
// they hold.
int runSession(AnalysisState& state, int input, int output, int errors);

}  // namespace keldrim

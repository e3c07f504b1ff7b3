// The run: banner, the problem input, the laminate stage, one plate solution,
// the report, the closing lines and the pause.
#pragma once

#include <iosfwd>

#include "state/analysis_state.h"
#include "text/console.h"

namespace keldrim {

// One whole run on the given state (all zero at the start). Throws RunEnded
// when a plain read fails or a file or the console cannot be written.
void runProgram(AnalysisState& state, Console& console);

// A whole run as a program's entry point makes it, on the given state (all
// zero at the start) and console streams: returns the exit status, 0 after a normal end. Whatever ends the
// run early (a failed plain read, a file or stream that cannot be read or
// written, memory exhaustion, any other exception) leaves one line
// "keldrim: ..." on `errors` and status 1; the files written before keep what
// they hold.
int runSession(AnalysisState& state, std::istream& in, std::ostream& out, std::ostream& errors);
// The same on file descriptors (standard input, output and error), without
// streams: what a run costs to start is mostly its streams' set-up.
int runSession(AnalysisState& state, int input, int output, int errors);

namespace run_detail {

// Where the one line that ends a failed run goes: "keldrim: <what><detail>".
class FailureLine {
public:
    virtual void write(const char* what, const char* detail) = 0;

protected:
    FailureLine() = default;
    FailureLine(const FailureLine&) = default;
    FailureLine& operator=(const FailureLine&) = default;
    ~FailureLine() = default;
};

// A whole run on `console`, its failure reported on `failure`: the status.
int runGuarded(AnalysisState& state, Console& console, FailureLine& failure);

}  // namespace run_detail

}  // namespace keldrim

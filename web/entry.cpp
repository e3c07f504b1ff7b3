// The page's entry: one run of the program on a state of its own, ended the
// way the console program ends it, and the run's values for the page's
// drawing of the result.

#include <memory>
#include <string>

#include "library/record.h"
#include "keldrim/describe.h"
#include "run_problem.h"
#include "run/driver.h"
#include "state/analysis_state.h"

namespace {

std::unique_ptr<keldrim::AnalysisState> runState;
int runStatus = 1;
std::string resultText;

}  // namespace

extern "C" {

// One whole run: 0 when it ended normally, 1 when it ended early (the reason
// on standard error).
int keldrim_run()
{
    runState = std::make_unique<keldrim::AnalysisState>();
    runStatus = keldrim::runSession(*runState, 0, 1, 2);
    return runStatus;
}

// The last run's values as a JSON object: the library's description of its
// solution (laminate, plate, case, results, series, modes, warnings; every
// number with the text the report writes for it), read from the run's record.
// "null" before a run and after a run that ended early.
const char* keldrim_result()
{
    if (!runState || runStatus != 0) {
        return "null";
    }
    const keldrim::RunResults run = keldrim::runResults(*runState);
    resultText =
        keldrim::toJson(keldrim::describe(run.laminate, run.plate, run.loading, run.solution));
    return resultText.c_str();
}

}  // extern "C"

namespace keldrim::web {

std::optional<RunProblem> lastRunProblem()
{
    if (!runState || runStatus != 0) {
        return std::nullopt;
    }
    const RunResults run = runResults(*runState);
    return RunProblem{run.laminate.layup, run.plate, run.loading};
}

}  // namespace keldrim::web

#include "run/driver.h"

#include <exception>
#include <new>
#include <utility>
#include <vector>

#include "input/input.h"
#include "keldrim/describe.h"
#include "keldrim/ritz.h"
#include "laminate/lamination.h"
#include "library/record.h"
#include "plate/solutions.h"
#include "report/banner.h"
#include "report/report.h"
#include "system/system.h"
#include "text/run_ended.h"

namespace keldrim {

namespace {

constexpr auto kBannerText = bannerLayout(
    R"L('   THE SOLUTIONS FOR SYMMETRIC SPECIALLY-ORTHOTROPIC '/'   LAMINATES SUBJECT TO SIMPLY-SUPPORTED BOUNDARY'/'   CONDITIONS (DESCRIBED IN CHAPTER 10) ARE IMPLEMENTED'/'   IN THIS PROGRAM'//)L");
constinit const RecordLayout kBanner{kBannerText.text};

// The one line that ends a failed run, "keldrim: <what><detail>", written to
// `errors` in one call; nothing here allocates, so it can follow memory
// exhaustion.
void writeFailureLine(int errors, const char* what, const char* detail)
{
    sys::writeLine(errors, {"keldrim: ", what, detail, "\n"});
}

// The warnings of a run's results that the dialogue has not given already
// (it gives the angle rule's own), after what the console has printed; for a
// laminate the angle rule warns about, the general solution's value beside
// the printed one. The library reads them from the run's record.
void warnBeside(const AnalysisState& state, Console& console, int errors)
{
    if (errors < 0) {
        return;
    }
    const RunResults run = runResults(state);
    std::vector<Warning> said = warnings(run.laminate, run.plate, run.loading, run.solution);
    std::erase_if(said, [](const Warning& w) { return w.key == "special-orthotropy"; });
    if (auto general = generalSolutionWarning(run.laminate, run.plate, run.loading)) {
        said.push_back(std::move(*general));
    }
    if (!said.empty()) {
        console.flush();
    }
    for (const Warning& w : said) {
        sys::writeLine(errors, {"keldrim: warning: ", w.text, "\n"});
    }
}

}  // namespace

void runProgram(AnalysisState& state, Console& console, int errors)
{
    state.pi = kPi;
    console.print(kBanner);
    INPUT(state, console);
    buildLaminate(state);
    solveLoadCase(state);
    OUTPUT(state, console);
    warnBeside(state, console, errors);
    console.printFree({"  "});
    console.printFree({"  "});
    console.printFree({"JOB ENDED NORMALLY"});
    console.printFree({R"(RESULTS SAVED IN FILE "Answer.txt")"});
    console.pause();
}

int runSession(AnalysisState& state, int input, int output, int errors)
{
    Console console(input, output);
    const auto failed = [&](const char* what, const char* detail = "") {
        console.flushAfterFailure();
        writeFailureLine(errors, what, detail);
        return 1;
    };
    try {
        runProgram(state, console, errors);
        console.flush();
    } catch (const RunEnded& e) {
        return failed(e.what());
    } catch (const std::bad_alloc&) {
        return failed("out of memory");
    } catch (const std::exception& e) {
        return failed("unexpected error: ", e.what());
    } catch (...) {
        return failed("unexpected error");
    }
    return 0;
}

}  // namespace keldrim

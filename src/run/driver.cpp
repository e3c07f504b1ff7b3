#include "run/driver.h"

#include <exception>
#include <new>

#include "api/engine.h"
#include "input/input.h"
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

}  // namespace

void runProgram(AnalysisState& state, Console& console)
{
    state.pi = kPi;
    console.print(kBanner);
    INPUT(state, console);
    computeResults(state);
    OUTPUT(state, console);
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
        runProgram(state, console);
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

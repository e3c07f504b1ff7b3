#include "run/driver.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <ostream>

#include <sys/uio.h>

#include "input/input.h"
#include "laminate/laminate.h"
#include "plate/plate.h"
#include "report/banner.h"
#include "report/report.h"
#include "text/run_ended.h"

namespace keldrim {

namespace {

constexpr auto kBannerText = bannerLayout(
    R"L('   THE SOLUTIONS FOR SYMMETRIC SPECIALLY-ORTHOTROPIC '/'   LAMINATES SUBJECT TO SIMPLY-SUPPORTED BOUNDARY'/'   CONDITIONS (DESCRIBED IN CHAPTER 10) ARE IMPLEMENTED'/'   IN THIS PROGRAM'//)L");
const RecordLayout kBanner{kBannerText.text};

// The one line that ends a failed run; nothing here allocates, so it can
// follow memory exhaustion.
int endFailedRun(Console& console, std::ostream& errors, const char* what, const char* detail = "")
{
    console.flushAfterFailure();
    errors << "keldrim: " << what << detail << '\n';
    errors.flush();
    return 1;
}

// The same line written to a file descriptor in one call.
int endFailedRun(Console& console, int errors, const char* what, const char* detail = "")
{
    console.flushAfterFailure();
    char prefix[] = "keldrim: ";
    char end[] = "\n";
    iovec parts[] = {{prefix, sizeof prefix - 1},
                     {const_cast<char*>(what), std::strlen(what)},
                     {const_cast<char*>(detail), std::strlen(detail)},
                     {end, 1}};
    ssize_t written = 0;
    do {
        written = ::writev(errors, parts, 4);
    } while (written < 0 && errno == EINTR);
    return 1;
}

// A whole run on `console`; what ends it early is reported on `errors`.
template <typename Errors>
int runGuarded(AnalysisState& state, Console& console, Errors& errors)
{
    try {
        runProgram(state, console);
        console.flush();
    } catch (const RunEnded& e) {
        return endFailedRun(console, errors, e.what());
    } catch (const std::bad_alloc&) {
        return endFailedRun(console, errors, "out of memory");
    } catch (const std::exception& e) {
        return endFailedRun(console, errors, "unexpected error: ", e.what());
    } catch (...) {
        return endFailedRun(console, errors, "unexpected error");
    }
    return 0;
}

}  // namespace

void runProgram(AnalysisState& state, Console& console)
{
    state.pi = kPi;
    console.print(kBanner);
    INPUT(state, console);
    buildLaminate(state);
    solveLoadCase(state);
    OUTPUT(state, console);
    console.printFree({"  "});
    console.printFree({"  "});
    console.printFree({"JOB ENDED NORMALLY"});
    console.printFree({R"(RESULTS SAVED IN FILE "Answer.txt")"});
    console.pause();
}

int runSession(AnalysisState& state, std::istream& in, std::ostream& out, std::ostream& errors)
{
    Console console(in, out);
    return runGuarded(state, console, errors);
}

int runSession(AnalysisState& state, int input, int output, int errors)
{
    Console console(input, output);
    return runGuarded(state, console, errors);
}

}  // namespace keldrim

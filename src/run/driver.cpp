#include "run/driver.h"

#include <exception>
#include <new>

#include "input/input.h"
#include "laminate/laminate.h"
#include "plate/plate.h"
#include "report/banner.h"
#include "report/report.h"
#include "system/system.h"
#include "text/run_ended.h"

namespace keldrim {

namespace {

constexpr auto kBannerText = bannerLayout(
    R"L('   THE SOLUTIONS FOR SYMMETRIC SPECIALLY-ORTHOTROPIC '/'   LAMINATES SUBJECT TO SIMPLY-SUPPORTED BOUNDARY'/'   CONDITIONS (DESCRIBED IN CHAPTER 10) ARE IMPLEMENTED'/'   IN THIS PROGRAM'//)L");
const RecordLayout kBanner{kBannerText.text};

// The one line that ends a failed run written to a file descriptor in one
// call; nothing here allocates, so it can follow memory exhaustion.
class DescriptorFailureLine : public run_detail::FailureLine {
public:
    explicit DescriptorFailureLine(int errors) : errors_(errors) {}
    void write(const char* what, const char* detail) override
    {
        sys::writeLine(errors_, {"keldrim: ", what, detail, "\n"});
    }

private:
    int errors_;
};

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

int run_detail::runGuarded(AnalysisState& state, Console& console, FailureLine& failure)
{
    const auto failed = [&](const char* what, const char* detail = "") {
        console.flushAfterFailure();
        failure.write(what, detail);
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

int runSession(AnalysisState& state, int input, int output, int errors)
{
    Console console(input, output);
    DescriptorFailureLine failure(errors);
    return run_detail::runGuarded(state, console, failure);
}

}  // namespace keldrim

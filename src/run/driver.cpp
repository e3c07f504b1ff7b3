#include "run/driver.h"

#include "input/input.h"
#include "laminate/laminate.h"
#include "plate/plate.h"
#include "report/banner.h"
#include "report/report.h"

namespace keldrim {

namespace {

const RecordLayout kBanner{bannerLayout(
    R"L('   THE SOLUTIONS FOR SYMMETRIC SPECIALLY-ORTHOTROPIC '/'   LAMINATES SUBJECT TO SIMPLY-SUPPORTED BOUNDARY'/'   CONDITIONS (DESCRIBED IN CHAPTER 10) ARE IMPLEMENTED'/'   IN THIS PROGRAM'//)L")};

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

}  // namespace keldrim

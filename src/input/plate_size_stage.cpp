// Stage 3: the plate's length a (along x) and width b (along y), keyboard only.

#include "plate/solutions.h"
#include "input/input.h"
#include "input/yes_no.h"

namespace keldrim {

namespace {

constinit const RecordLayout kNotANumber{
    R"L((//'    ****ERROR!!***'//'    PLEASE INPUT A NUMERICAL VALUE FOR PLATE LENGTH/WIDTH'//))L"};
constinit const RecordLayout kNotPositive{
    R"L((//'    ****ERROR!!***'//'    PLATE LENGTH AND WIDTH MUST BE GREATER THAN ZERO'//))L"};
constinit const RecordLayout kEcho{
    R"L((//'   PLATE DIMENSIONS:'//'     a = ',E12.6/'     b = ',E12.6/'     ASPECT RATIO = ',E12.6//))L"};

// Asks for one dimension; false when the answer was not a number.
bool askDimension(Console& console, std::string_view line2, std::string_view line3, float& value,
                  ReadFor what)
{
    console.printFree({" "});
    console.printFree({line2});
    console.printFree({line3});
    return console.readOrAskAgain({&value}, what);
}

}  // namespace

void acquirePlateSize(AnalysisState& state, Console& console)
{
    PlateSize& plate = state.plate;
    // Anything short of a confirmed yes starts again from the length question, so both dimensions
    // are always asked afresh. The answers go straight into the analysis state, where a rejected
    // value stays until the next one overwrites it.
    while (true) {
        // The || stops at the first failure: a length that is not a number brings the error block
        // at once, and the width is not asked for.
        if (!askDimension(console, "   ENTER PLATE LENGTH IN THE",
                          R"(   "x" DIRECTION (DIMENSION "a"))", plate.a,
                          {"the plate length a"}) ||
            !askDimension(console, "   ENTER PLATE WIDTH IN THE",
                          R"(   "y" DIRECTION (DIMENSION "b"))", plate.b,
                          {"the plate width b"})) {
            console.print(kNotANumber);
            continue;
        }
        // Written as a negated test so that a not-a-number value, which compares false with
        // everything, is refused along with zero and negative sizes.
        if (!(plate.a > 0.0f && plate.b > 0.0f)) {
            console.print(kNotPositive);
            continue;
        }
        const Answer answer = confirmByEcho(
            console, {"the answer to IS THIS CORRECT? (Y/N) after the plate size"}, [&] {
            console.print(kEcho, {plate.a, plate.b, aspectRatio(plate)});
        });
        // confirmByEcho returns only Yes or No, so this falls through on No alone.
        if (answer == Answer::Yes) {
            return;
        }
    }
}

}  // namespace keldrim

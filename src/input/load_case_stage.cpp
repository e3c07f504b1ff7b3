// Stage 4: the loading case. A menu of six loading types and two sub-menus
// set the case code, then the load values, temperatures and series size the
// case needs are asked. PLOADS keeps: the case code, the sub-menu answer, the
// six load slots, the three temperatures and, for the Navier cases only, the
// series size; each record begins on a new line.

#include "input/input.h"
#include "input/stored_stage.h"
#include "state/case_words.h"
#include "text/files.h"

namespace keldrim {

namespace {

// Fills the load case from the data file or the keyboard, echoes it and writes it back. The case
// kind steers the work: the main menu sets it, the Navier sub-menu may refine it, and it then
// decides which values are asked, which are shown and whether the file carries a series size. Load
// values sit in named slots, and the reader and the writer walk them through the same helper,
// which keeps their order alike. The plate size must be known before the echo, because a patch
// load is shown with its dimensions.
constexpr const char* kFileName = "PLOADS";

constinit const RecordLayout kReadFromFile{R"L((/'   READ PLATE LOADING FROM FILE? (Y/N)'/))L"};
constinit const RecordLayout kNoFile{
    R"L((//'             ***SORRY!!***'//'   A FILE CONTAINING COMPATIBLE PLATE LOADS DOES NOT EXIST'/'   YOU MUST INPUT LOADS FROM THE KEYBOARD'/'   (A FILE WILL THEN BE CREATED FOR LATER USE)'/))L"};
// The answer to this menu is cast straight to Case in chooseLoadingType, so the entry numbers must
// stay equal to the enumerator values.
constexpr auto kMenuText = joinLayout(
    R"L((/'   SELECT TYPE OF LOADING:'/'    1 = )L", words::kSinusoidalS1,
    R"L('/'        (DESCRIBED IN SECTION 10.3)'/'    2 = )L", words::kSinusoidalS4,
    R"L('/'        (DESCRIBED IN SECTION 10.4)'/'    3 = )L", words::kSinusoidalS2S1,
    R"L('/'        )L", words::kSinusoidalS2S1More,
    R"L('/'        (DESCRIBED IN SECTION 10.5)'/'    4 = NON-SINUSOIDAL TRANSVERSE LOADS'/'        (DESCRIBED IN SECTION 10.6)'/'    5 = )L",
    words::kBuckling, R"L('/'        (DESCRIBED IN SECTION 10.7)'/'    6 = )L", words::kThermalBuckling,
    R"L('/'        (DESCRIBED IN SECTION 10.8)'//))L");
constinit const RecordLayout kMenu{kMenuText.text};
constinit const RecordLayout kMenuError{
    R"L((//'   ***ERROR***'//'    YOU MUST INDICATE THE TYPE OF LOADING'/'    BY ENTERING A NUMBER RANGING FROM 1 TO 6'/))L"};
constinit const RecordLayout kEnterQo{
    R"L((/'   A TRANSVERSE LOAD GIVEN BY:'//'     q(x,y) = qo*sin(Pi*x/a)*sin(Pi*y/b)'//'   IS APPLIED TO THE PLATE.  INPUT CONSTANT "qo":'/))L"};
constinit const RecordLayout kEnterSeriesSize{
    R"L((/'   THE NON-SINUSOIDAL LOAD WILL BE REPRESENTED IN'/'   TERMS OF A FOURIER SERIES EXPANSION (SEE SECTION 9.4)'//'   THE SAME NUMBER OF TERMS IN x AND y WILL BE USED'/'   (I.E., IT IS ASSUMED THAT m = n)'//'   ENTER THE MAXIMUM VALUE OF m = n'/'   (MINIMUM RECOMMENDED VALUE = 10, MAXIMUM = 50)'//))L"};
// Shown for an unreadable answer and for values below 1; values above the limit get the message
// after this one.
constinit const RecordLayout kSeriesSizeError{
    R"L((//'   ****ERROR!!****'//'  THE VALUE OF m AND n MUST BE A POSITIVE INTEGER GREATER'/'  THAN OR EQUAL TO 1 AND LESS THAN 51'//))L"};
// The 50 here, like the 51 above and the 50 in the prompt, is plain text that has to agree with
// kMaxSeriesSteps.
constinit const RecordLayout kSeriesSizeTooLarge{
    R"L((//'     ****SORRY!!*****'//'  THE MAXIMUM ALLOWABLE VALUE FOR m AND n IS 50'//))L"};
constexpr auto kNavierMenuText = joinLayout(
    R"L((/'   SOLUTIONS ARE OBTAINED USING THE NAVIER APPROACH'//'    SELECT FROM THE FOLLOWING OPTIONS:'//'      1 = )L",
    words::kUniformPressure, R"L( (SEE EQ 9.18)'/'      2 = )L", words::kPatchLoad,
    R"L('/'          )L", words::kPatchLoadMore, R"L('/'          (SEE EQ 9.20)'/'      3 = )L",
    words::kPointLoad, R"L('/'          (SEE EQ 9.22)'/))L");
constinit const RecordLayout kNavierMenu{kNavierMenuText.text};
constinit const RecordLayout kEnterPressure{R"L((//'  ENTER UNIFORM TRANSVERSE LOAD (UNITS = FORCE/AREA)'/))L"};
constinit const RecordLayout kEnterP{R"L((//'  ENTER LOAD "P" (UNITS = FORCE)'/))L"};
constinit const RecordLayout kNavierMenuError{
    R"L((//'   ***ERROR***'//'    YOU MUST INDICATE THE TYPE OF TRANSVERSE LOADING'/'    BY ENTERING A NUMBER RANGING FROM 1 TO 3'/))L"};
constinit const RecordLayout kEnterStressFree{
    R"L((/'   ENTER THE STRESS-FREE TEMPERATURE (OFTEN ASSUMED'/'   TO BE THE CURE TEMPERATURE)'/))L"};
constinit const RecordLayout kEnterService{R"L((/'   ENTER THE SERVICE TEMPERATURE'))L"};
constexpr auto kBucklingMenuText = joinLayout(
    R"L((//'   SELECT FROM THE FOLLOWING OPTIONS:'//'      1 = )L", words::kNxxGrows,
    R"L('/'      2 = )L", words::kNyyGrows, R"L('/'      3 = )L", words::kBothGrow,
    R"L('/'          )L", words::kBothGrowMore, R"L('//))L");
constinit const RecordLayout kBucklingMenu{kBucklingMenuText.text};
constinit const RecordLayout kEnterRatio{
    R"L((/'  ENTER CONSTANT "k" (NOTE: IF k IS ALGEBRAICALLY'/'                      NEGATIVE, THEN Nxx AND Nyy ARE'/'                      OF OPPOSITE ALGEBRAIC SIGN'/))L"};
constinit const RecordLayout kBucklingMenuError{
    R"L((//'   ***ERROR***'//'    YOU MUST INDICATE THE LOAD(S) THAT CAUSE BUCKLING'/'    BY ENTERING A NUMBER RANGING FROM 1 TO 3'/))L"};

constinit const RecordLayout kEchoHeading{R"L((//'  THE FOLLOWING LOADING CONDITIONS HAVE BEEN DEFINED:'))L"};
constinit const RecordLayout kEchoSinusoidal{
    R"L((//'    THE PLATE IS SUBJECTED TO A SINUSOIDAL TRANSVERSE LOAD:'/'     q(x,y) = (',E12.6,')*sin(Pi*x/a)*sin(Pi*y/b)'//))L"};
constinit const RecordLayout kEchoUniform{
    R"L((//'    THE PLATE IS SUBJECTED TO A CONSTANT TRANSVERSE LOAD:'/'        q = ',E12.6/'    APPLIED OVER ENTIRE AREA OF THE PLATE'//))L"};
constinit const RecordLayout kEchoBucklingNxx{
    R"L((//'   BUCKLING IS CAUSED BY Nxx, WITH CONSTANT TRANSVERSE LOAD'//'      Nyy = ',E12.6//))L"};
constinit const RecordLayout kEchoBucklingNyy{
    R"L((//'   BUCKLING IS CAUSED BY Nyy, WITH CONSTANT AXIAL LOAD'//'      Nxx = ',E12.6//))L"};
constinit const RecordLayout kEchoBucklingBoth{
    R"L((//'   BUCKLING IS CAUSED BY A SIMULTANEOUS INCREASE'/'   IN BOTH Nxx AND Nyy, WHERE:'//'       Nyy = (',E12.6,')*Nxx'//))L"};
constinit const RecordLayout kEchoThermalBuckling{
    R"L((//'    TEMPERATURE AT WHICH THERMAL BUCKLING OCCURS IS TO BE DETERMINED'//))L"};
constinit const RecordLayout kEchoPatch{
    R"L((//'    A LOAD P = ',E12.6,' IS UNIFORMLY DISTRIBUTED OVER'/'            A CENTERED INTERNAL AREA OF THE PLATE WITH DIMENSIONS'/'           (',E12.6,') X (',E12.6,')'//))L"};
constinit const RecordLayout kEchoPoint{
    R"L((//'   LOAD P = ',E12.6,' IS APPLIED AT THE CENTER OF THE PLATE'/))L"};
constinit const RecordLayout kEchoSeries{
    R"L((//'    A MAXIMUM VALUE OF m = n = ',I2,' WILL BE USED'/'    IN THE FOURIER SERIES EXPANSION OF THIS TRANSVERSE LOAD'//))L"};
constinit const RecordLayout kEchoResultants{
    R"L(('   THE FOLLOWING STRESS RESULTANTS ARE APPLIED:'//'       Nxx = ',E12.6/'       Nyy = ',E12.6//))L"};
constinit const RecordLayout kEchoResultant{
    R"L(('   THE FOLLOWING STRESS RESULTANT IS APPLIED:'//'       Nxx = ',E12.6//))L"};
constinit const RecordLayout kEchoThreeTemperatures{
    R"L((/'  STRESS-FREE TEMPERATURE = ',F7.1/'  ASSEMBLY TEMPERATURE = ',F7.1/'  SERVICE TEMPERATURE = ',F7.1))L"};
constinit const RecordLayout kEchoTwoTemperatures{
    R"L((/'  STRESS-FREE TEMPERATURE = ',F7.1/'  ASSEMBLY TEMPERATURE = ',F7.1/))L"};

// The loading menu, asked until the answer is one of its six entries.
void chooseLoadingType(LoadCase& load, Console& console)
{
    while (true) {
        console.print(kMenu);
        // Cleared on each pass, so that an answer left from an earlier loading is not written to
        // PLOADS with a case that has no sub-menu.
        load.bucklingOption = kNoSubMenuAnswer;
        std::int32_t answer = 0;
        const bool read = console.readOrAskAgain({&answer}, {"the type of loading (1 to 6)"});
        load.kind = static_cast<Case>(answer);
        // Both tests matter: read tells whether a number arrived at all, and isMenuKind refuses
        // numbers off the menu. load.kind may hold a wrong number between passes, but the method
        // returns only after a good one.
        if (read && isMenuKind(answer)) {
            return;
        }
        console.print(kMenuError);
    }
}

// Stops short of the service temperature because thermal buckling, one of the callers, has none to
// give: the temperature at buckling is what is to be found. typeLoading asks for it separately
// where a case needs it.
void askTemperaturesFromStressFree(LoadCase& load, Console& console)
{
    console.print(kEnterStressFree);
    console.read({&load.tStressFree}, {"the stress-free temperature"});
    console.printFree({" "});
    console.printFree({"   ENTER THE TEMPERATURE AT WHICH THE STRUCTURE IS ASSEMBLED"});
    console.read({&load.tAssembly}, {"the assembly temperature"});
}

// The series size, then the Navier sub-menu and the load it names; a wrong
// size or sub-menu answer asks for the series size again.
void askNavierLoad(LoadCase& load, Console& console)
{
    while (true) {
        console.print(kEnterSeriesSize);
        // The read stands first in the condition, so maxTerms is compared only after a number has
        // arrived. With the limit at 50, as the messages give it, 0 is refused here, 51 by the
        // next test, and 50 goes on to the sub-menu.
        if (!console.readOrAskAgain({&load.maxTerms}, {"the maximum value of m = n"}) ||
            load.maxTerms < 1) {
            console.print(kSeriesSizeError);
            continue;
        }
        if (load.maxTerms > kMaxSeriesSteps) {
            console.print(kSeriesSizeTooLarge);
            continue;
        }
        console.print(kNavierMenu);
        console.read({&load.bucklingOption}, {"the type of transverse loading (1 to 3)"});
        // Tested before navierKindFor turns the answer into a kind, so only options of the
        // sub-menu reach it.
        if (!isNavierOption(load.bucklingOption)) {
            console.print(kNavierMenuError);
            continue;
        }
        // The main menu gives UniformPressure for every Navier load; the sub-menu now settles the
        // kind. Answer 2, for instance, means the patch load, so the prompt below asks for P. This
        // has to come before the prompt, which picks its wording by kind.
        load.kind = navierKindFor(load.bucklingOption);
        console.print(load.kind == Case::UniformPressure ? kEnterPressure : kEnterP);
        // A pressure and a force share the Transverse slot; only load.kind tells which of the two
        // the number is.
        console.read({&load.loadValues(LoadSlot::Transverse)},
                     {load.kind == Case::UniformPressure ? "the uniform transverse load" : "the load P"});
        return;
    }
}

// The buckling sub-menu and the load held constant (or the ratio k).
void askBucklingLoad(LoadCase& load, Console& console)
{
    while (true) {
        console.print(kBucklingMenu);
        console.read({&load.bucklingOption}, {"the buckling option (1 to 3)"});
        // Tested before growthOf is asked about the answer. A wrong answer repeats this sub-menu
        // alone; the choice in the main menu stands.
        if (!isBucklingOption(load.bucklingOption)) {
            console.print(kBucklingMenuError);
            continue;
        }
        // Each branch asks for what the growing load leaves open: Nxx growing needs the fixed Nyy,
        // Nyy growing needs the fixed Nxx, and both growing need their ratio. All three return, so
        // the loop repeats only through the continue above.
        switch (growthOf(load.bucklingOption)) {
        case Growth::Nxx:
            console.printFree({"  "});
            console.printFree({"   ENTER CONSTANT VALUE FOR Nyy"});
            console.printFree({" "});
            console.read({&load.loadValues(LoadSlot::Nyy)}, {"the constant value for Nyy"});
            return;
        case Growth::Nyy:
            console.printFree({"  "});
            console.printFree({"   ENTER CONSTANT VALUE FOR Nxx"});
            console.printFree({" "});
            console.read({&load.loadValues(LoadSlot::Nxx)}, {"the constant value for Nxx"});
            return;
        case Growth::BothInRatio:
            console.printFree({"  "});
            console.print(kEnterRatio);
            // k may be negative: with k = -0.5, an Nxx of 100 goes with an Nyy of -50.
            console.read({&load.loadValues(LoadSlot::RatioK)}, {"the constant k of Nyy = k Nxx"});
            return;
        }
    }
}

// Both numbers come from one read, Nxx first. SinusoidalS4 and the Navier loads use it, while
// appliesResultantPair governs the matching echo, so the two must cover the same cases.
void askResultantPair(LoadCase& load, Console& console)
{
    console.printFree({" "});
    console.printFree({"   ENTER STRESS RESULTANTS Nxx AND Nyy"});
    console.printFree({"  "});
    console.read({&load.loadValues(LoadSlot::Nxx), &load.loadValues(LoadSlot::Nyy)},
                 {"the stress resultants Nxx and Nyy"});
}

// Everything the chosen loading needs, from the keyboard: the menu, then the
// loads, temperatures and series size of the case.
void typeLoading(LoadCase& load, Console& console)
{
    chooseLoadingType(load, console);
    switch (load.kind) {
    case Case::SinusoidalS1:
    case Case::SinusoidalS4:
    case Case::SinusoidalS2S1:
        console.print(kEnterQo);
        console.read({&load.loadValues(LoadSlot::Transverse)}, {"the load constant qo"});
        // This case takes two resultants and no temperatures, so it leaves before the temperature
        // questions.
        if (load.kind == Case::SinusoidalS4) {
            askResultantPair(load, console);
            return;
        }
        askTemperaturesFromStressFree(load, console);
        console.printFree({"  "});
        console.print(kEnterService);
        console.read({&load.tService}, {"the service temperature"});
        // Takes Nxx alone, on top of the three temperatures; Nyy is not asked.
        if (load.kind == Case::SinusoidalS2S1) {
            console.printFree({" "});
            console.printFree({"   ENTER STRESS RESULTANT Nxx"});
            console.printFree({" "});
            console.read({&load.loadValues(LoadSlot::Nxx)}, {"the stress resultant Nxx"});
        }
        return;
    case Case::UniformPressure:
        askNavierLoad(load, console);
        // askNavierLoad may have changed load.kind to a patch or point load, but the switch has
        // already branched, so the resultants are asked for all three Navier loads.
        askResultantPair(load, console);
        return;
    case Case::Buckling:
        askBucklingLoad(load, console);
        return;
    // Only thermal buckling arrives here, since chooseLoadingType lets through just the six menu
    // kinds and the other five have branches. A further menu entry would need a branch of its own,
    // or it would be asked for temperatures only.
    default:  // Case::ThermalBuckling
        askTemperaturesFromStressFree(load, console);
        return;
    }
}

// Unlike the switch in typeLoading, this one sees the refined kinds, so the uniform, patch and
// point loads are told apart. The switch shows the main load; the tests after it add the
// resultants and temperatures of the cases that have them.
void echoLoading(const LoadCase& load, const PlateSize& plate, Console& console)
{
    const LoadSlots& v = load.loadValues;
    const float transverse = v(LoadSlot::Transverse);
    console.print(kEchoHeading);
    switch (load.kind) {
    case Case::SinusoidalS1:
    case Case::SinusoidalS4:
    case Case::SinusoidalS2S1:
        console.print(kEchoSinusoidal, {transverse});
        break;
    case Case::UniformPressure:
        console.print(kEchoUniform, {transverse});
        console.print(kEchoSeries, {load.maxTerms});
        break;
    case Case::Buckling:
        // The slot shown is the load that stays constant, not the one that grows: when Nxx grows,
        // Nyy is printed. The last branch prints the ratio k instead of a load.
        if (growthOf(load.bucklingOption) == Growth::Nxx) {
            console.print(kEchoBucklingNxx, {v(LoadSlot::Nyy)});
        } else if (growthOf(load.bucklingOption) == Growth::Nyy) {
            console.print(kEchoBucklingNyy, {v(LoadSlot::Nxx)});
        } else {
            console.print(kEchoBucklingBoth, {v(LoadSlot::RatioK)});
        }
        break;
    case Case::ThermalBuckling:
        console.print(kEchoThermalBuckling);
        break;
    case Case::PatchLoad: {
        // The patch is half as long as the plate each way: a 10 by 6 plate gives 5 by 3, a quarter
        // of its area.
        const float halfA = static_cast<float>(static_cast<double>(plate.a) / 2.0);
        const float halfB = static_cast<float>(static_cast<double>(plate.b) / 2.0);
        console.print(kEchoPatch, {transverse, halfA, halfB});
        console.print(kEchoSeries, {load.maxTerms});
        break;
    }
    // The point load has no label of its own and lands here, so a new kind without a branch would
    // be echoed as a point load.
    default:
        console.print(kEchoPoint, {transverse});
        console.print(kEchoSeries, {load.maxTerms});
        break;
    }
    if (appliesResultantPair(load.kind)) {
        console.print(kEchoResultants, {v(LoadSlot::Nxx), v(LoadSlot::Nyy)});
    }
    // Has its own layout, since the pair's layout would also print an Nyy that was not asked for
    // in this case.
    if (load.kind == Case::SinusoidalS2S1) {
        console.print(kEchoResultant, {v(LoadSlot::Nxx)});
    }
    if (hasServiceTemperature(load.kind)) {
        console.print(kEchoThreeTemperatures, {load.tStressFree, load.tAssembly, load.tService});
    }
    if (load.kind == Case::ThermalBuckling) {
        console.print(kEchoTwoTemperatures, {load.tStressFree, load.tAssembly});
    }
}

}  // namespace

// Returns true only if each record the case needs was read and the case number and any series size
// are accepted. Values go straight into load, so after false it may hold a mixture of old values
// and values from the file.
bool readLoadsFile(LoadCase& load)
{
    DataFileReader file(kFileName);
    // Turns the slots handed over by withEverySlot into the addresses of one guarded read, so they
    // are filled together in the helper's order.
    const auto readSlots = [&](auto&... slot) { return file.readGuarded({&slot...}); };
    std::int32_t number = 0;
    if (file.readGuarded({&number}) != ReadOutcome::Done) {
        return false;
    }
    // Set before the number is checked, because isNavier needs the kind to decide whether a series
    // size record follows.
    load.kind = static_cast<Case>(number);
    // The && chain reads the records in file order and stops at the first that fails. For a case
    // that is not Navier the last read is skipped, and maxTerms keeps the value it had.
    const bool complete =
        file.readGuarded({&load.bucklingOption}) == ReadOutcome::Done &&
        withEverySlot(load.loadValues, readSlots) == ReadOutcome::Done &&
        file.readGuarded({&load.tStressFree, &load.tAssembly, &load.tService}) ==
            ReadOutcome::Done &&
        (!isNavier(load.kind) || file.readGuarded({&load.maxTerms}) == ReadOutcome::Done);
    if (!complete) {
        return false;
    }
    if (!isKnownCase(number)) {
        return false;
    }
    // A size is tested only where one was read; otherwise a leftover maxTerms could reject a good
    // file of another case.
    return !isNavier(load.kind) || isSeriesSize(load.maxTerms);
}

// The record order has to match readLoadsFile. A patch load, option 2, gives five records: its
// case number, 2, the load slots, the temperatures and the series size. A buckling case ends after
// four.
void writeLoadsFile(const LoadCase& load)
{
    ReplacementFile file(kFileName);
    file.printFree({caseNumber(load.kind)});
    file.printFree({load.bucklingOption});
    withEverySlot(load.loadValues, [&](const auto&... slot) { file.printFree({slot...}); });
    // All three are written for every case, used or not, because the reader expects three values
    // in this record.
    file.printFree({load.tStressFree, load.tAssembly, load.tService});
    if (isNavier(load.kind)) {
        file.printFree({load.maxTerms});
    }
    file.commit();
}

// The callbacks share the one LoadCase inside state, so the echo and the file draw on the same
// values. state.plate is only read, for the patch dimensions in the echo.
void acquireLoadCase(AnalysisState& state, Console& console)
{
    LoadCase& load = state.loadCase;
    acquireStored(
        console, kReadFromFile, {"the answer to READ PLATE LOADING FROM FILE? (Y/N)"},
        {"the answer to IS THIS CORRECT? (Y/N) after the loading"}, kNoFile, [&] { return readLoadsFile(load); },
        [&] { typeLoading(load, console); }, [&] { echoLoading(load, state.plate, console); },
        [&] { writeLoadsFile(load); });
}

}  // namespace keldrim

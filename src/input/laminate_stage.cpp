// Stage 2: the stacking sequence. The user types one half of a symmetric
// laminate ply by ply; the other half is its mirror image about the
// mid-plane. LAMINATE keeps the full stack: the symmetry mark alone on the
// first line, the ply count, then one record (material number, angle in
// degrees) per ply.

#include "laminate/lamination.h"
#include "input/input.h"
#include "input/stored_stage.h"
#include "state/case_words.h"
#include "tables/tables.h"
#include "text/files.h"

namespace keldrim {

namespace {

// Fills the ply stack in the analysis state from the data file or the keyboard, shows it and saves
// it. Either route leaves the same result: a full stack counted in plyCount, each angle in both
// degrees and radians, and a total thickness summed with the material table. acquireLaminate
// passes the steps to acquireStored as callbacks that share the one stack. The material table must
// be filled first, since ply material numbers are checked against it.
constexpr const char* kFileName = "LAMINATE";

constinit const RecordLayout kReadFromFile{R"L((/'   READ LAMINATE DESCRIPTION FROM FILE?  (Y/N)'/))L"};
constinit const RecordLayout kNoFile{
    R"L((//'           ***SORRY!!***'//'   A FILE CONTAINING THE LAMINATE DESCRIPTION DOES NOT EXIST'/'   YOU MUST INPUT THE LAMINATE DESCRIPTION FROM THE KEYBOARD'/'   (A FILE WILL THEN BE CREATED FOR LATER USE)'/))L"};
constinit const RecordLayout kEnterPlyCount{
    R"L((/'   THE LAMINATE IS ASSUMED TO BE SYMMETRIC'//'   ENTER NUMBER OF SYMMETRIC PLIES'))L"};
// The 60 and 30 are plain text, so they must be changed by hand along with kMaxPlies and
// kMaxSymmetricPlies.
constinit const RecordLayout kTooManyPlies{
    R"L((//'                  ***SORRY!!***'//'   THIS PROGRAM WAS WRITTEN FOR A MAXIMUM OF 60 PLIES.'/'   THEREFORE, THE MAXIMUM NUMBER OF SYMMETRIC PLIES IS 30.'/'   PLEASE INPUT A LOWER NUMBER OF SYMMETRIC PLIES.'/))L"};
constinit const RecordLayout kTooFewPlies{
    R"L((//'                  ***SORRY!!***'//'   THE NUMBER OF SYMMETRIC PLIES MUST BE AT LEAST 1.'/))L"};
constinit const RecordLayout kEnterPly{
    R"L((/'   INPUT MATERIAL NUMBER AND FIBER ANGLE (IN DEGREES) FOR PLY ',I3))L"};
constinit const RecordLayout kUnknownMaterial{
    R"L((//'     ****ERROR!*****'//' YOU HAVE ENTERED A MATERIAL NUMBER:',I2,','/' BUT ONLY ',I1,' MATERIALS HAVE BEEN DEFINED'//))L"};
constinit const RecordLayout kEchoHeading{
    R"L((/'   A TOTAL OF',I3,' PLIES HAVE BEEN INPUT:'//'  PLY NO     MATL NO      THICKNESS     FIBER ANGLE'))L"};
constinit const RecordLayout kEchoPly{R"L((I5,6X,I5,10X,F8.6,10X,F7.2))L"};
constinit const RecordLayout kEchoTotal{R"L((/'   TOTAL LAMINATE THICKNESS = ',F9.6))L"};
// An object of its own, because the constinit layout below needs its text as a compile-time
// constant.
constexpr auto kAngleWarningText = joinLayout(
    R"L((//'     ****WARNING!!****'/'  )L", words::kAngleWarning1, R"L('/'  )L",
    words::kAngleWarning2, R"L('/'  )L", words::kAngleWarning3, R"L('/'  )L",
    words::kAngleWarning4, R"L('/'  )L", words::kAngleWarning5, R"L('/'  )L",
    words::kAngleWarning6, R"L('//))L");
constinit const RecordLayout kAngleWarning{kAngleWarningText.text};
constinit const RecordLayout kSymmetryMark{"(A1)"};

// Material numbers count from 1: with two materials 1 and 2 pass, while 0 and 3 fail. An empty
// table accepts no number.
bool isMaterialNumber(std::int32_t number, std::int32_t materialCount)
{
    return number >= 1 && number <= materialCount;
}

// plyCount holds the half count while the user types and the full count on return.
void typeLaminate(PlyStack& p, const MaterialTable& m, Console& console)
{
    while (true) {
        p.symmetricFlag = 'Y';
        console.print(kEnterPlyCount);
        console.read({&p.plyCount}, {"the number of symmetric plies"});
        if (p.plyCount > kMaxSymmetricPlies) {
            console.print(kTooManyPlies);
        } else if (p.plyCount < 1) {
            console.print(kTooFewPlies);
        } else {
            break;
        }
    }
    const int n = p.plyCount;
    for (int i = 1; i <= n; ++i) {
        while (true) {
            console.print(kEnterPly, {i});
            console.read({&p.plyMaterial(i), &p.plyAngle(i)},
                         {"the material number and fiber angle of ply", i});
            // A bad material number asks for the whole pair again, so the angle is retyped too.
            if (isMaterialNumber(p.plyMaterial(i), m.materialCount)) {
                break;
            }
            console.print(kUnknownMaterial, {p.plyMaterial(i), m.materialCount});
        }
        p.plyAngleRad(i) = angleInRadians(p.plyAngle(i));
    }
    // The mirror half: ply n + 1 repeats ply n, ply 2n repeats ply 1.
    for (int i = 1; i <= n; ++i) {
        // For n = 3 and angles 0, 45, 90, plies 4 to 6 take 90, 45, 0; an angle keeps its sign in
        // the mirror.
        p.plyMaterial(n + i) = p.plyMaterial(n + 1 - i);
        p.plyAngle(n + i) = p.plyAngle(n + 1 - i);
        p.plyAngleRad(n + i) = p.plyAngleRad(n + 1 - i);
    }
    // From here on the count covers both halves, as the thickness sum, the echo and the file
    // expect.
    p.plyCount = 2 * n;
}

// LAMINATE holds no thickness, so the total has to come from the current material table after
// either route.
void sumThickness(PlyStack& p, const MaterialTable& m)
{
    p.totalThickness = summedThickness(m, p);
}

void echoLaminate(const PlyStack& p, const MaterialTable& m, Console& console)
{
    console.print(kEchoHeading, {p.plyCount});
    writePlyRows(console, kEchoPly, p, m);
    console.print(kEchoTotal, {p.totalThickness});
    // One warning serves the whole stack: 0, 45, 45, 0 stops at ply 2. The laminate is kept all
    // the same.
    for (int i = 1; i <= p.plyCount; ++i) {
        // Specially orthotropic plates have plies at about 0 or about 90 degrees.
        if (!isNearlyCrossPly(p.plyAngle(i))) {
            console.print(kAngleWarning);
            break;
        }
    }
}

}  // namespace

bool readLaminateFile(PlyStack& p, std::int32_t materialCount)
{
    DataFileReader file(kFileName);
    if (file.readLetterGuarded(p.symmetricFlag) != ReadOutcome::Done) {
        return false;
    }
    file.read({&p.plyCount}, {"the number of plies"});
    // Checked before the loop because the count bounds the ply indexes. It counts the full stack,
    // hence kMaxPlies and not the symmetric limit.
    if (p.plyCount < 1 || p.plyCount > kMaxPlies) {
        return false;
    }
    for (int i = 1; i <= p.plyCount; ++i) {
        file.read({&p.plyMaterial(i), &p.plyAngle(i)},
                  {"the material number and fiber angle of ply", i});
        p.plyAngleRad(i) = angleInRadians(p.plyAngle(i));
    }
    // One number beyond the current table, such as 3 when two materials are defined, makes the
    // whole file unusable. By then p already holds the file's plies.
    for (int i = 1; i <= p.plyCount; ++i) {
        if (!isMaterialNumber(p.plyMaterial(i), materialCount)) {
            return false;
        }
    }
    return true;
}

void writeLaminateFile(const PlyStack& p)
{
    ReplacementFile file(kFileName);
    file.print(kSymmetryMark, {p.symmetricFlag});
    file.printFree({p.plyCount});
    // Radians are left out; the reader derives them again from the degrees.
    for (int i = 1; i <= p.plyCount; ++i) {
        file.printFree({p.plyMaterial(i), p.plyAngle(i)});
    }
    file.commit();
}

void acquireLaminate(AnalysisState& state, Console& console)
{
    PlyStack& p = state.laminate;
    const MaterialTable& m = state.materials;
    // The total thickness is summed once the stack is acquired, from the file
    // or the keyboard; showing the stack again does not sum it again.
    acquireStored(
        console, kReadFromFile, {"the answer to READ LAMINATE DESCRIPTION FROM FILE? (Y/N)"},
        {"the answer to IS THIS CORRECT? (Y/N) after the stacking sequence"}, kNoFile,
        [&] {
            // A rejected stack is not summed, since its count or material numbers may be out of
            // range.
            if (!readLaminateFile(p, m.materialCount)) {
                return false;
            }
            sumThickness(p, m);
            return true;
        },
        [&] {
            typeLaminate(p, m, console);
            sumThickness(p, m);
        },
        [&] { echoLaminate(p, m, console); }, [&] { writeLaminateFile(p); });
}

}  // namespace keldrim

// Stage 1: the ply materials, typed at the keyboard or read from PPROPS.
//
// PPROPS holds the material count on its first line, then one record of seven
// reals per material (E11, E22, NU12, G12, ALP11, ALP22, THICKNESS), each
// record beginning on a new line.

#include "input/input.h"
#include "input/stored_stage.h"
#include "tables/tables.h"
#include "text/files.h"

namespace keldrim {

namespace {

constexpr const char* kFileName = "PPROPS";

constinit const RecordLayout kReadFromFile{R"L((/'   READ MATERIAL PROPERTIES FROM FILE? (Y/N)'/))L"};
constinit const RecordLayout kNoFile{
    R"L((//'           ***SORRY!!***'//'   A FILE CONTAINING MATERIAL PROPERTIES DOES NOT YET EXIST'/'   YOU MUST INPUT PROPERTIES FROM THE KEYBOARD'/'   (A FILE WILL THEN BE CREATED FOR LATER USE)'/))L"};
constinit const RecordLayout kEnterCount{R"L((/'   ENTER NUMBER OF MATERIALS'))L"};
constinit const RecordLayout kTooMany{R"L((/'   ***SORRY!***'//' THE NUMBER OF MATERIALS IS LIMITED TO 5'/))L"};
constinit const RecordLayout kTooFew{R"L((/'   ***SORRY!***'//' THE NUMBER OF MATERIALS MUST BE AT LEAST 1'/))L"};
constinit const RecordLayout kConstantProperties{
    R"L((/' ALL PROPERTIES ASSUMED TO REMAIN CONSTANT OVER THE'/' TEMPERATURE RANGE OF INTEREST'))L"};
constinit const RecordLayout kEnterModuli{
    R"L((/' FOR MATERIAL NUMBER ',I3,':'/'   INPUT E11, E22, NU12, AND G12'/))L"};
constinit const RecordLayout kEnterExpansion{
    R"L((/'   INPUT THERMAL EXPANSION COEFFICIENTS, ALPHA11 AND ALPHA22'/))L"};
constinit const RecordLayout kEnterThickness{R"L((/'   INPUT MATERIAL THICKNESS:'/))L"};
// The echo is split into two blocks: the elastic constants under this heading, the expansion
// coefficients and thickness under the next.
constinit const RecordLayout kEchoHeading{
    R"L((/'   THE ',I3,' MATERIALS PROPERTIES INPUT:'//' MATL   E11        E22      NU12    G12'))L"};
constinit const RecordLayout kEchoExpansionHeading{R"L((/' MATL  ALP11     ALP22    THICKNESS '))L"};

// Settles the count first, then asks three questions for each material, numbered from 1. The count
// is stored in the table itself and limits the later loops over it.
void typeMaterials(MaterialTable& m, Console& console)
{
    while (true) {
        console.print(kEnterCount);
        console.read({&m.materialCount}, {"the number of materials"});
        // Nothing is stored per material until the count lies between 1 and kMaxMaterials, since
        // it decides how far the table is filled. By the message 5 is accepted and 6 is asked
        // again.
        if (m.materialCount > kMaxMaterials) {
            console.print(kTooMany);
        } else if (m.materialCount < 1) {
            console.print(kTooFew);
        } else {
            break;
        }
    }
    console.print(kConstantProperties);
    for (int i = 1; i <= m.materialCount; ++i) {
        console.print(kEnterModuli, {i});
        // One read takes all four constants, so the addresses must stay in the order that the
        // prompt names.
        console.read({&m.E11(i), &m.E22(i), &m.NU12(i), &m.G12(i)},
                     {"E11, E22, NU12 and G12 of material", i});
        console.print(kEnterExpansion);
        console.read({&m.ALP11(i), &m.ALP22(i)}, {"ALPHA11 and ALPHA22 of material", i});
        console.print(kEnterThickness);
        console.read({&m.THICKNESS(i)}, {"the thickness of material", i});
    }
}

void echoMaterials(const MaterialTable& m, Console& console)
{
    writeMaterialTable(console, {kEchoHeading, kEchoExpansionHeading}, m);
}

}  // namespace

// Reads straight into the table. After a false return the count may be out of range, and
// typeMaterials asks for it again before using it.
bool readMaterialsFile(MaterialTable& m)
{
    DataFileReader file(kFileName);
    // The guarded read turns an absent or empty file into false. The material records below use
    // the plain read, with a description of what was expected.
    if (file.readGuarded({&m.materialCount}) != ReadOutcome::Done) {
        return false;
    }
    // Tested before the loop because the count is both its limit and the highest index used: 0 is
    // refused, and so is kMaxMaterials + 1.
    if (m.materialCount < 1 || m.materialCount > kMaxMaterials) {
        return false;
    }
    for (int i = 1; i <= m.materialCount; ++i) {
        // The order of the seven values must match writeMaterialsFile. They are plain numbers
        // without labels, so a swap on one side would put values into the wrong property.
        file.read({&m.E11(i), &m.E22(i), &m.NU12(i), &m.G12(i), &m.ALP11(i), &m.ALP22(i),
                   &m.THICKNESS(i)},
                  {"the seven properties of material", i});
    }
    return true;
}

// The count goes first because the reader needs it to know how many records follow. Only materials
// 1 to materialCount are written, not the unused places of the table.
void writeMaterialsFile(const MaterialTable& m)
{
    ReplacementFile file(kFileName);
    file.printFree({m.materialCount});
    for (int i = 1; i <= m.materialCount; ++i) {
        file.printFree({m.E11(i), m.E22(i), m.NU12(i), m.G12(i), m.ALP11(i), m.ALP22(i),
                        m.THICKNESS(i)});
    }
    file.commit();
}

// Has to run before the laminate stage, which tests its material numbers against this count and
// takes the ply thicknesses from this table.
void acquireMaterials(AnalysisState& state, Console& console)
{
    MaterialTable& m = state.materials;
    // The callbacks hold references to the one table in state, so the echo and the file show what
    // was just read or typed.
    acquireStored(
        console, kReadFromFile, {"the answer to READ MATERIAL PROPERTIES FROM FILE? (Y/N)"},
        {"the answer to IS THIS CORRECT? (Y/N) after the materials"}, kNoFile, [&] { return readMaterialsFile(m); },
        [&] { typeMaterials(m, console); }, [&] { echoMaterials(m, console); },
        [&] { writeMaterialsFile(m); });
}

}  // namespace keldrim

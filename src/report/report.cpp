// The report's banner, the echo of every input and the stiffness matrices the
// user asked for, followed by the result section of the loading case.

#include "report/report.h"

#include <algorithm>
#include <cstddef>

#include "report/banner.h"
#include "tables/tables.h"

namespace keldrim {

namespace {

constexpr const char* kFileName = "answer.txt";

// The body holds only this banner's own lines, without outer parentheses, because bannerLayout
// adds those. The joining runs at compile time, bannerLayout being consteval.
constexpr auto kBannerText = bannerLayout(
    R"L('   THIS PROGRAM CALCULATES TRANSVERSE DEFLECTIONS, BUCKLING'/'   LOADS, OR THE TEMPERATURE AT WHICH THERMAL BUCKLING WILL'/'   OCCUR FOR A SIMPLY-SUPPORTED SPECIALLY-ORTHOTROPIC'/'   COMPOSITE LAMINATE, IN ACCORDANCE WITH THE THEORY'/'   PRESENTED IN CHAPTER 10'//)L");
constinit const RecordLayout kBanner{kBannerText.text};
// These layouts take the values of a print call in order and by type, so a layout and its call
// must change together: kPlies needs the integer plyCount first, then totalThickness for its F9.6.
constinit const RecordLayout kMaterialsHeading{
    R"L((/'   THE ',I3,' MATERIALS PROPERTIES INPUT:'//' MATL   E11        E22      NU12     G12'))L"};
constinit const RecordLayout kExpansionHeading{R"L((/' MATL  ALP11     ALP22     THICKNESS '))L"};
constinit const RecordLayout kLaminateHeading{R"L((//' LAMINATE DESCRIPTION:'//))L"};
constinit const RecordLayout kSymmetric{R"L(('     LAMINATE IS SYMMETRIC'))L"};
constinit const RecordLayout kPlies{
    R"L(('     TOTAL NUMBER OF PLIES = ',I3/'     TOTAL PLATE THICKNESS = ',F9.6//))L"};
constinit const RecordLayout kPlate{
    R"L(('     PLATE LENGTH IN x-DIRECTION = a = ',E12.6/'     PLATE LENGTH IN y-DIRECTION = b = ',E12.6//))L"};
constinit const RecordLayout kPlyHeading{
    R"L(('     PLY    MATL                 FIBER'/'     NO.    NO.    THICKNESS     ANGLE'))L"};
constinit const RecordLayout kPly{R"L((3X,I4,3X,I4,5X,F8.6,3X,F8.2))L"};
constinit const RecordLayout kMatricesHeading{R"L((//'  STIFFNESS MATRICES:'/))L"};
constinit const RecordLayout kQHeading{R"L((/'   THE [Q] MATRIX FOR MATERIAL NUMBER ',I2,':'/))L"};
constinit const RecordLayout kQBARHeading{R"L((/'   THE [QBAR] MATRIX FOR PLY NUMBER ',I2,':'/))L"};
constinit const RecordLayout kRow3{R"L((3(3X,E13.6)))L"};
// A slash ends a line and the end of the layout ends one more, so two slashes give three empty
// lines.
constinit const RecordLayout kThreeEmptyLines{"(//)"};
constinit const RecordLayout kABDHeading{R"L((/'   THE [ABD] MATRIX IS:'/))L"};
constinit const RecordLayout kabdHeading{R"L((/'   THE [abd] MATRIX IS:'/))L"};
constinit const RecordLayout kRow6{R"L((6(E12.5,1X)))L"};

// Either case counts as yes; a blank or any other character means no.
bool isYes(char answer)
{
    return answer == 'Y' || answer == 'y';
}

// The count for the I3 of the first heading is not passed here, so writeMaterialTable has to
// supply it from the table.
void writeMaterials(const MaterialTable& m, ReportWriter& report)
{
    writeMaterialTable(report, {kMaterialsHeading, kExpansionHeading}, m);
}

void writeLaminate(const AnalysisState& s, ReportWriter& report)
{
    const PlyStack& p = s.laminate;
    report.print(kLaminateHeading);
    report.print(kSymmetric);
    report.print(kPlies, {p.plyCount, p.totalThickness});
    report.print(kPlate, {s.plate.a, s.plate.b});
    report.print(kPlyHeading);
    writePlyRows(report, kPly, p, s.materials);
}

// Serves Q and QBAR alike, since both are read as (row, column, k) counted from 1. A count of zero
// leaves only the closing empty lines.
template <typename Matrices>
void writeMatrixStack(const Matrices& M, int count, const RecordLayout& heading,
                      ReportWriter& report)
{
    for (int k = 1; k <= count; ++k) {
        report.print(heading, {k});
        for (int r = 1; r <= 3; ++r) {
            report.print(kRow3, {M(r, 1, k), M(r, 2, k), M(r, 3, k)});
        }
    }
    report.print(kThreeEmptyLines);
}

void writeLaminateMatrix(const LaminateMatrix& M, const RecordLayout& heading,
                         ReportWriter& report)
{
    report.print(heading);
    for (int r = 1; r <= kLaminateOrder; ++r) {
        report.print(kRow6, {M(r, 1), M(r, 2), M(r, 3), M(r, 4), M(r, 5), M(r, 6)});
    }
}

void writeMatrices(const AnalysisState& s, ReportWriter& report)
{
    const PrintOptions& o = s.printOptions;
    // With no matrix asked for, even the shared heading is left out.
    if (!(isYes(o.printQ) || isYes(o.printQBAR) || isYes(o.printABD) || isYes(o.printabd))) {
        return;
    }
    report.print(kMatricesHeading);
    // Q goes by material and QBAR by ply: one material in 8 plies gives one [Q] block and 8 [QBAR]
    // blocks.
    if (isYes(o.printQ)) {
        writeMatrixStack(s.stiffness.Q, s.materials.materialCount, kQHeading, report);
    }
    if (isYes(o.printQBAR)) {
        writeMatrixStack(s.stiffness.QBAR, s.laminate.plyCount, kQBARHeading, report);
    }
    if (isYes(o.printABD)) {
        writeLaminateMatrix(s.stiffness.ABD, kABDHeading, report);
    }
    if (isYes(o.printabd)) {
        writeLaminateMatrix(s.stiffness.abd, kabdHeading, report);
    }
}

}  // namespace

void OUTPUT(const AnalysisState& state, Console& console)
{
    // Gathered in memory, shown on the console, then put in place: a report
    // that cannot be written ends the run before the closing lines.
    ReplacementFile file(kFileName);
    // The writer keeps a reference to file and starts its mark at the end of the present content,
    // so file has to be declared first.
    ReportWriter report(file, console);
    // fileOnly moves the writer's mark past the banner, so the later show() starts after it and
    // the console does not get this banner.
    report.fileOnly(kBanner);
    writeMaterials(state.materials, report);
    writeLaminate(state, report);
    writeMatrices(state, report);
    writeResultSection(state, report);
    // Hands the console what was written since the banner; without this call that text would reach
    // the file alone.
    report.show();
    file.commit();
}

}  // namespace keldrim

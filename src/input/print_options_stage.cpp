// Stage 5: which stiffness matrices the report prints. Each answer's first
// character is stored as typed; the report counts only Y and y as yes.

#include "input/input.h"

namespace keldrim {

namespace {

constinit const RecordLayout kPrintQ{R"L((/'   PRINT OUT ALL [Q] MATRICES? (Y/N)'))L"};
constinit const RecordLayout kPrintQBAR{R"L((/'   PRINT OUT ALL [QBAR] MATRICES? (Y/N)'))L"};
constinit const RecordLayout kPrintABD{R"L((/'   PRINT OUT THE [ABD] MATRIX? (Y/N)'))L"};
constinit const RecordLayout kPrintabd{R"L((/'   PRINT OUT THE [abd] MATRIX? (Y/N)'))L"};

}  // namespace

void acquirePrintOptions(AnalysisState& state, Console& console)
{
    PrintOptions& options = state.printOptions;
    console.print(kPrintQ);
    options.printQ = console.readAnswer({"the answer to PRINT OUT ALL [Q] MATRICES? (Y/N)"});
    console.print(kPrintQBAR);
    options.printQBAR =
        console.readAnswer({"the answer to PRINT OUT ALL [QBAR] MATRICES? (Y/N)"});
    console.print(kPrintABD);
    options.printABD = console.readAnswer({"the answer to PRINT OUT THE [ABD] MATRIX? (Y/N)"});
    console.print(kPrintabd);
    options.printabd = console.readAnswer({"the answer to PRINT OUT THE [abd] MATRIX? (Y/N)"});
}

}  // namespace keldrim

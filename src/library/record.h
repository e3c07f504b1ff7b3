// Between the library's value types and the engine's record: a caller's
// inputs loaded into a record of the call's own, and the engine's results
// read out of a record as the library's. Internal to the library's sources,
// but for runResults(), which describes a run of the program from its record.
#pragma once

#include "keldrim/laminate.h"
#include "keldrim/plate.h"
#include "state/analysis_state.h"

namespace keldrim::library_detail {

// The materials and the stack into the engine's tables (sizes as the caller
// gave them; requireCapacity has made sure they fit). The angles in radians
// are formed as the dialogue forms them; the total thickness is not summed.
void loadLayup(const Layup& layup, MaterialTable& materials, PlyStack& plies);

// A loading into the record's load case, as the dialogue stores it.
void loadLoading(const Loading& loading, LoadCase& loadCase);

// A record for a plate solution: the plate, the laminate's [ABD] and
// expansion coefficients, and the loading.
AnalysisState plateRecord(const Laminate& laminate, const Plate& plate, const Loading& loading);

// The engine's [ABD] from the library's.
LaminateMatrix laminateMatrix(const Matrix6& ABD);

// The results of the laminate stage in a record, as the library's laminate
// of `layup`.
Laminate laminateOf(const AnalysisState& state, Layup layup);

// The results of a plate solution in a record (solved for `loading`), with
// their caveats; the buckling searches over m = 1..modesM, n = 1..modesN.
Deflection deflectionOf(const AnalysisState& state, const Loading& loading, SpecialOrthotropy o);
Convergence convergenceOf(const AnalysisState& state, const Loading& loading, SpecialOrthotropy o);
Buckling bucklingOf(const AnalysisState& state, const Loading& loading, SpecialOrthotropy o,
                    int modesM, int modesN);
ThermalBuckling thermalBucklingOf(const AnalysisState& state, SpecialOrthotropy o, int modesM,
                                  int modesN);

// A case's own result as the one solution of its case.
Solution solutionOf(Case kind, Deflection deflection);
Solution solutionOf(Case kind, Convergence convergence);
Solution solutionOf(Buckling buckling);
Solution solutionOf(ThermalBuckling thermal);

}  // namespace keldrim::library_detail

namespace keldrim {

// What a whole run of the program computed on its record, read out as the
// library's values (nothing is computed again but the caveats): the laminate,
// the plate, the loading and the one solution of its case.
struct RunResults {
    Laminate laminate;
    Plate plate;
    Loading loading;
    Solution solution;
};
RunResults runResults(const AnalysisState& state);

}  // namespace keldrim

// Between the library's value types and the engine's records: a Layup into
// the materials table and ply stack the laminate routines read, and the
// engine's matrices out as the library's. Internal to the library's sources;
// the dialogue uses it to hand its record to the library and store the
// results back, so that the console program and every other caller run the
// same routines on the same values.
#pragma once

#include "keldrim/laminate.h"
#include "keldrim/plate.h"
#include "state/analysis_state.h"

namespace keldrim::library_detail {

// The materials and the stack into the engine's tables (sizes as the caller
// gave them; requireCapacity has made sure they fit). The angles in radians
// are formed as the dialogue forms them; the total thickness is not summed.
void loadLayup(const Layup& layup, MaterialTable& materials, PlyStack& plies);

// The engine's [ABD] from the library's.
LaminateMatrix laminateMatrix(const Matrix6& ABD);

}  // namespace keldrim::library_detail

namespace keldrim {

// The dialogue's record as the library's inputs, and the library's results
// back into the record: what the driver and the stages use.
Layup layupOf(const MaterialTable& materials, const PlyStack& plies);
Plate plateOf(const PlateSize& plate);
Loading loadingOf(const LoadCase& loadCase);
void storeLaminate(const Laminate& laminate, AnalysisState& state);
void storeSolution(const Solution& solution, const Loading& loading, ResultSet& results);

}  // namespace keldrim

namespace keldrim {

// The laminate stage and the one plate solution of the record's loading case,
// through the library, unchecked: the results stored in the record, and the
// library's own returned, for what the run says beside its report.
struct ComputedRun {
    Laminate laminate;
    Plate plate;
    Loading loading;
    Solution solution;
};
ComputedRun computeResults(AnalysisState& state);

}  // namespace keldrim

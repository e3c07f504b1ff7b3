// What keeps a plate result from holding, found beside it. Internal to the
// library's sources: solve() fills a result's Caveats with these.
#pragma once

#include "keldrim/laminate.h"
#include "keldrim/plate.h"
#include "state/analysis_state.h"

namespace keldrim::library_detail {

// A deflection case: whether its in-plane loads reach or exceed what the
// plate carries in some mode m, n = 1..50 (or its first deflection already has
// the other sign than its load, the (1, 1) mode's own evidence).
// `state` holds the plate, [ABD] and the expansion coefficients the case was
// solved with.
void findPastBuckling(const AnalysisState& state, const Loading& loading, float firstDeflection,
                      Caveats& caveats);

// Mechanical buckling with a held load: whether that load alone buckles the
// plate, from the same search over the same modes.
void findHeldLoadBuckling(const AnalysisState& state, const Loading& loading, int modesM,
                          int modesN, Caveats& caveats);

}  // namespace keldrim::library_detail

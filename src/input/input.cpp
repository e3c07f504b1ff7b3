/*
 * Fills the shared state in order of need: the laminate uses the materials, the loading echo the
 * plate size.
 */
#include "input/input.h"

namespace keldrim {

void INPUT(AnalysisState& state, Console& console)
{
    acquireMaterials(state, console);
    acquireLaminate(state, console);
    acquirePlateSize(state, console);
    acquireLoadCase(state, console);
    acquirePrintOptions(state, console);
}

}  // namespace keldrim

// The problem input: the question-and-answer acquisition of the materials, the
// stacking sequence, the plate size, the loading case and the print options,
// with the readers and writers of the three data files PPROPS, LAMINATE and
// PLOADS.
#pragma once

#include "text/console.h"
#include "state/analysis_state.h"

namespace keldrim {

// Runs the five stages in their fixed order, each to completion.
void INPUT(AnalysisState& state, Console& console);

void acquireMaterials(AnalysisState& state, Console& console);
void acquireLaminate(AnalysisState& state, Console& console);
void acquirePlateSize(AnalysisState& state, Console& console);
void acquireLoadCase(AnalysisState& state, Console& console);
void acquirePrintOptions(AnalysisState& state, Console& console);

// The data files. A reader returns false when the file holds no usable data
// (absent, empty, an unreadable first record, or values out of range); a
// missing or unreadable later record ends the run where the format says so.
bool readMaterialsFile(MaterialTable& materials);
void writeMaterialsFile(const MaterialTable& materials);
bool readLaminateFile(PlyStack& laminate, std::int32_t materialCount);
void writeLaminateFile(const PlyStack& laminate);
bool readLoadsFile(LoadCase& loadCase);
void writeLoadsFile(const LoadCase& loadCase);

}  // namespace keldrim

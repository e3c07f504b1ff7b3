// The tables that both the input echo and the report write, each with layouts
// of its own: the caller gives the layouts and where the lines go.
#pragma once

#include "state/analysis_state.h"
#include "text/layout.h"
#include "text/line_sink.h"

namespace keldrim {

struct MaterialTableLayouts {
    const RecordLayout& heading;           // with the material count
    const RecordLayout& expansionHeading;  // no values
};

// The materials: the heading, a row of moduli per material (number, E11,
// E22, NU12, G12), then the expansion heading and a row of expansion
// coefficients and thickness per material (number, ALP11, ALP22, THICKNESS).
void writeMaterialTable(LineSink& out, const MaterialTableLayouts& layouts,
                        const MaterialTable& materials);

// The rows of the stacking sequence, one per ply: ply number, material number,
// the material's thickness and the fibre angle in degrees.
void writePlyRows(LineSink& out, const RecordLayout& row, const PlyStack& laminate,
                  const MaterialTable& materials);

}  // namespace keldrim

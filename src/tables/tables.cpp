#include "tables/tables.h"

namespace keldrim {

void writeMaterialTable(LineSink& out, const MaterialTableLayouts& layouts,
                        const MaterialTable& m)
{
    out.print(layouts.heading, {m.materialCount});
    for (int i = 1; i <= m.materialCount; ++i) {
        out.print(layouts.moduli, {i, m.E11(i), m.E22(i), m.NU12(i), m.G12(i)});
    }
    out.print(layouts.expansionHeading);
    for (int i = 1; i <= m.materialCount; ++i) {
        out.print(layouts.expansion, {i, m.ALP11(i), m.ALP22(i), m.THICKNESS(i)});
    }
}

void writePlyRows(LineSink& out, const RecordLayout& row, const PlyStack& p,
                  const MaterialTable& m)
{
    for (int k = 1; k <= p.plyCount; ++k) {
        out.print(row, {k, p.plyMaterial(k), m.THICKNESS(p.plyMaterial(k)), p.plyAngle(k)});
    }
}

}  // namespace keldrim

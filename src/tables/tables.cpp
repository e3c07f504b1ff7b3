/*
 * Prints the material table in two passes over the same materials, moduli first, then expansion
 * coefficients with thickness, and prints the ply rows in stacking order. Materials and plies are
 * both numbered from 1.
 */
#include "tables/tables.h"

namespace keldrim {

namespace {

constinit const RecordLayout kModuli{R"L((I3,1X,2(E10.3,1X),F5.2,1X,E10.3))L"};
// Four values for five fields: the thickness lands in the third E10.3 field.
constinit const RecordLayout kExpansion{R"L((I3,1X,4(E10.3),1X,F9.6))L"};

}  // namespace

void writeMaterialTable(LineSink& out, const MaterialTableLayouts& layouts,
                        const MaterialTable& m)
{
    out.print(layouts.heading, {m.materialCount});
    for (int i = 1; i <= m.materialCount; ++i) {
        out.print(kModuli, {i, m.E11(i), m.E22(i), m.NU12(i), m.G12(i)});
    }
    out.print(layouts.expansionHeading);
    for (int i = 1; i <= m.materialCount; ++i) {
        out.print(kExpansion, {i, m.ALP11(i), m.ALP22(i), m.THICKNESS(i)});
    }
}

void writePlyRows(LineSink& out, const RecordLayout& row, const PlyStack& p,
                  const MaterialTable& m)
{
    for (int k = 1; k <= p.plyCount; ++k) {
        // The ply's material number is printed and also used to look up the thickness, so it must
        // be a number the material table holds.
        out.print(row, {k, p.plyMaterial(k), m.THICKNESS(p.plyMaterial(k)), p.plyAngle(k)});
    }
}

}  // namespace keldrim

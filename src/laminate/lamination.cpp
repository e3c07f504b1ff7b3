/*
 * Runs the laminate calculation on the analysis state, each step reading what earlier ones stored:
 * ABDMATR, for example, leaves the ply coordinates that THERMAL integrates over. The ply data and
 * totalThickness must already be set, since buildLaminate only reads them. Two helpers classify a
 * ply angle and add up the ply thicknesses.
 */
#include "laminate/lamination.h"

#include <cmath>

namespace keldrim {

void buildLaminate(AnalysisState& s)
{
    MaterialTable& m = s.materials;
    PlyStack& p = s.laminate;
    StiffnessSet& k = s.stiffness;
    ExpansionSet& e = s.expansion;
    const int order = kLaminateOrder;
    QUEW(m.E11, m.E22, m.NU12, m.G12, k.Q, m.materialCount);
    QBAR(k.Q, k.QBAR, p.plyAngleRad, p.plyMaterial, p.plyCount);
    EXPANS(m.ALP11, m.ALP22, p.plyAngleRad, e.plyAlphaXY, p.plyMaterial, p.plyCount);
    ABDMATR(p.plyCount, p.totalThickness, p.plyZ, k.QBAR, k.ABD, m.THICKNESS, p.plyMaterial);
    INVERT(order, k.ABD, k.abd);
    THERMAL(p.plyCount, k.QBAR, e.plyAlphaXY, p.plyZ, e.thermalResultants);
    EFFECT(k.abd, e.thermalResultants, e.alphaX, e.alphaY);
}

bool isNearlyCrossPly(float angleDegrees)
{
    const double theta = angleDegrees;
    // Both limits are strict: 0.9 and 89.5 pass, 1.0 and 89.0 do not.
    return std::fabs(theta) < 1.0 || std::fabs(90.0 - theta) < 1.0;
}

float summedThickness(const MaterialTable& m, const PlyStack& p)
{
    float total = 0.0f;
    for (int i = 1; i <= p.plyCount; ++i) {
        total = static_cast<float>(static_cast<double>(total) +
                                   static_cast<double>(m.THICKNESS(p.plyMaterial(i))));
    }
    return total;
}

}  // namespace keldrim

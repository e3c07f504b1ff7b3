// Laminate mechanics by classical lamination theory: ply stiffness in material
// and plate axes, ply expansion in plate axes, ply coordinates and [ABD], its
// inverse [abd], and the laminate's own thermal expansion coefficients.
//
// Pure computation on members of the analysis state, in single precision: every
// stored value is a float, each formula is evaluated in double in the order its
// parentheses give. Nothing here tests its inputs or stops the run; infinities
// and not-a-number values flow through.
#pragma once

#include <cstdint>

#include "state/analysis_state.h"

namespace keldrim {

// The laminate stage: [Q], [QBAR], ply expansion, [ABD], [abd] and the
// laminate's expansion coefficients, in that order, on the state's members.
void buildLaminate(AnalysisState& state);

// The dialogue's rule for a specially orthotropic stack: an angle within one
// degree of 0 or of 90 (either side). The same function keldrim/laminate.h
// declares for the library's callers.
bool isNearlyCrossPly(float angleDegrees);

// The sum of the ply thicknesses from ply 1, in single precision: the
// laminate's total thickness.
float summedThickness(const MaterialTable& materials, const PlyStack& plies);

// Reduced stiffness [Q] of materials 1..materialCount in their own axes.
void QUEW(const MaterialReals& E11, const MaterialReals& E22, const MaterialReals& NU12,
          const MaterialReals& G12, MaterialMatrices& Q, std::int32_t materialCount);

// Transformed reduced stiffness [QBAR] of plies 1..plyCount in plate axes.
void QBAR(const MaterialMatrices& Q, PlyMatrices& QBAR, const PlyReals& plyAngleRad,
          const PlyInts& plyMaterial, std::int32_t plyCount);

// Expansion coefficients alpha x, alpha y, alpha xy of plies 1..plyCount.
void EXPANS(const MaterialReals& ALP11, const MaterialReals& ALP22, const PlyReals& plyAngleRad,
            PlyExpansions& plyAlphaXY, const PlyInts& plyMaterial, std::int32_t plyCount);

// Ply interface coordinates and the laminate stiffness [ABD].
void ABDMATR(std::int32_t plyCount, float totalThickness, PlyCoordinates& plyZ,
             const PlyMatrices& QBAR, LaminateMatrix& ABD, const MaterialReals& THICKNESS,
             const PlyInts& plyMaterial);

// Gauss-Jordan inversion of the leading order x order block (order <= 6),
// without pivoting.
void INVERT(const int& order, const LaminateMatrix& ABD, LaminateMatrix& abd);

// Thermal force and moment resultants for a temperature rise of one degree.
void THERMAL(std::int32_t plyCount, const PlyMatrices& QBAR, const PlyExpansions& plyAlphaXY,
             const PlyCoordinates& plyZ, Resultants& thermalResultants);

// The laminate's free expansion coefficients: rows 1 and 2 of [abd] times the resultants.
void EFFECT(const LaminateMatrix& abd, const Resultants& thermalResultants, float& alphaX,
            float& alphaY);

}  // namespace keldrim

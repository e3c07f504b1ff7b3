// The one record of a run: everything the dialogue acquires, everything the
// laminate stage derives and every result, with the program's fixed limits.
// What a loading case means is in state/load_case.h.
// Every member is zero when the record is created.
#pragma once

#include <array>
#include <cstdint>

#include "keldrim/limits.h"
#include "state/arrays.h"
#include "state/load_case.h"

namespace keldrim {

// kMaxMaterials, kMaxPlies, kMaxSymmetricPlies: keldrim/limits.h.
inline constexpr int kLaminateOrder = 6;  // [ABD] and [abd] are 6 x 6

// pi rounded to single precision (3.14159274), the value every formula uses.
inline constexpr float kPi = 3.14159274f;

// A fibre angle in degrees to radians: (pi x degrees) / 180 with the
// single-precision pi, in double, stored as a float.
constexpr float angleInRadians(float degrees)
{
    return static_cast<float>((static_cast<double>(kPi) * static_cast<double>(degrees)) / 180.0);
}

// The stored angle of a 90-degree ply; [QBAR] recognises it to give the
// direction cosine and sine their exact values 0 and 1.
inline constexpr float kRightAngleRad = angleInRadians(90.0f);
static_assert(kRightAngleRad == 1.5707964f);

using MaterialReals = Array1<float, kMaxMaterials>;
using PlyReals = Array1<float, kMaxPlies>;
using PlyInts = Array1<std::int32_t, kMaxPlies>;
using PlyCoordinates = std::array<float, kMaxPlies + 1>;  // numbered 0..60
using MaterialMatrices = Array3<float, 3, 3, kMaxMaterials>;
using PlyMatrices = Array3<float, 3, 3, kMaxPlies>;
using LaminateMatrix = Array2<float, kLaminateOrder, kLaminateOrder>;
using PlyExpansions = Array2<float, 3, kMaxPlies>;
using Resultants = Array1<float, 6>;
using SeriesTable = Array1<float, kMaxSeriesSteps>;

struct MaterialTable {
    std::int32_t materialCount = 0;
    MaterialReals E11;
    MaterialReals E22;
    MaterialReals NU12;
    MaterialReals G12;
    MaterialReals ALP11;
    MaterialReals ALP22;
    MaterialReals THICKNESS;
};

struct PlyStack {
    char symmetricFlag = 0;
    std::int32_t plyCount = 0;
    PlyInts plyMaterial;
    PlyReals plyAngle;     // degrees
    PlyReals plyAngleRad;  // (pi * plyAngle) / 180
    float totalThickness = 0.0f;
    // Interface coordinates numbered 0..60: plyZ[0] is the bottom face,
    // plyZ[k] the top face of ply k.
    PlyCoordinates plyZ{};
};

struct PlateSize {
    float a = 0.0f;  // length along x
    float b = 0.0f;  // length along y
};

// First character of each print answer, as typed.
struct PrintOptions {
    char printQ = 0;
    char printQBAR = 0;
    char printABD = 0;
    char printabd = 0;
};

struct StiffnessSet {
    MaterialMatrices Q;  // Q(i, j, material)
    PlyMatrices QBAR;   // QBAR(i, j, ply)
    LaminateMatrix ABD;
    LaminateMatrix abd;
};

struct ExpansionSet {
    PlyExpansions plyAlphaXY;  // rows: alpha x, alpha y, alpha xy
    Resultants thermalResultants;      // NxT NyT NxyT MxT MyT MxyT per degree
    float alphaX = 0.0f;
    float alphaY = 0.0f;
};

struct ResultSet {
    SeriesTable centerDeflection;
    float criticalLoad1 = 0.0f;
    std::int32_t modeM1 = 0;
    std::int32_t modeN1 = 0;
    float criticalLoad2 = 0.0f;
    std::int32_t modeM2 = 0;
    std::int32_t modeN2 = 0;
    float criticalTemperature = 0.0f;
};

struct AnalysisState {
    MaterialTable materials;
    PlyStack laminate;
    PlateSize plate;
    LoadCase loadCase;
    PrintOptions printOptions;
    StiffnessSet stiffness;
    ExpansionSet expansion;
    ResultSet results;
    float pi = 0.0f;
};

}  // namespace keldrim

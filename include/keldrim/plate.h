// The plate solutions of the program for a simply supported, specially
// orthotropic rectangular plate built of a laminate, computed by the
// program's own engine.
//
// Conventions (with those of keldrim/laminate.h):
// - The plate is a (along x) by b (along y); the centre is (a/2, b/2).
// - In-plane stress resultants Nxx and Nyy are positive in tension: a
//   compressive load is negative, and so is a compressive critical load.
// - The centre deflection has the sign of the transverse load: a positive
//   load gives a positive deflection (in the load's direction) as long as the
//   plate has not buckled under its in-plane loads.
// - Temperatures are in the caller's unit; the in-plane loads of S1 supports
//   come from the change from the assembly to the service temperature.
//
// Every result carries the laminate's SpecialOrthotropy: the solutions ignore
// D16 and D26, so read each one together with it.
#pragma once

#include <vector>

#include "keldrim/input_error.h"
#include "keldrim/laminate.h"

namespace keldrim {

struct Plate {
    float a = 0.0f;  // length along x
    float b = 0.0f;  // width along y
};

// a / b, as the dialogue shows it and the solutions form it.
float aspectRatio(const Plate& plate);

// The loading cases, numbered as the program numbers them.
enum class Case : int {
    SinusoidalS1 = 1,    // sinusoidal load, S1 supports (in-plane loads from temperature)
    SinusoidalS4 = 2,    // sinusoidal load, S4 supports with Nxx and Nyy
    SinusoidalS2S1 = 3,  // sinusoidal load, S2 along x = 0, a carrying Nxx; S1 along y = 0, b
    UniformPressure = 4, // Navier series, S4 supports
    Buckling = 5,        // mechanical buckling, S4 supports
    ThermalBuckling = 6, // thermal buckling, S1 supports
    PatchLoad = 7,       // Navier series, load P over the central (a/2) x (b/2)
    PointLoad = 8,       // Navier series, load P at the centre
};

// Which in-plane load grows until the plate buckles.
enum class Growth : int {
    Nxx = 1,          // Nyy held
    Nyy = 2,          // Nxx held
    BothInRatio = 3,  // Nyy = k Nxx
};

// The temperatures of the S1 and S2/S1 cases.
struct Temperatures {
    float stressFree = 0.0f;
    float assembly = 0.0f;
    float service = 0.0f;
};

// Everything the dialogue collects about a loading case; a case reads only
// its own members (the others may hold anything).
struct Loading {
    Case kind = Case::SinusoidalS4;
    Growth growth = Growth::Nxx;  // Buckling
    int seriesSize = 0;           // the Navier cases: 1 to 50
    float Nxx = 0.0f;             // S4 cases, S2/S1; Buckling: the held Nxx
    float Nyy = 0.0f;             // S4 cases; Buckling: the held Nyy
    float ratioK = 0.0f;          // Buckling, BothInRatio: k of Nyy = k Nxx
    float transverse = 0.0f;      // q0 (sinusoidal), q (uniform pressure) or P (patch, point)
    Temperatures temperatures;    // S1, S2/S1; ThermalBuckling: the assembly temperature
};

// A closed-form centre deflection under q0 sin(pi x / a) sin(pi y / b).
struct Deflection {
    float centreDeflection = 0.0f;
    SpecialOrthotropy orthotropy;
};

Deflection sinusoidalS1(const Laminate& laminate, const Plate& plate, float q0,
                        const Temperatures& temperatures, Checks checks = Checks::Made);
Deflection sinusoidalS4(const Laminate& laminate, const Plate& plate, float q0, float Nxx,
                        float Nyy, Checks checks = Checks::Made);
Deflection sinusoidalS2S1(const Laminate& laminate, const Plate& plate, float q0, float Nxx,
                          const Temperatures& temperatures, Checks checks = Checks::Made);

// The Navier convergence study: centreDeflection[j - 1] sums the j x j terms
// of odd m, n = 1, 3, ..., 2j - 1, for j = 1 to the series size.
struct Convergence {
    std::vector<float> centreDeflection;
    SpecialOrthotropy orthotropy;
};

// load: the uniform pressure q (Case::UniformPressure) or the total load P
// (Case::PatchLoad, Case::PointLoad); kind must be one of those three.
Convergence navierSeries(const Laminate& laminate, const Plate& plate, Case kind, float load,
                         float Nxx, float Nyy, int seriesSize, Checks checks = Checks::Made);

// The smallest critical load over the modes m, n = 1..50 and its mode, as
// the pair (Nxx, Nyy) at which the plate buckles.
// Growth::Nxx (Growth::Nyy): critical1 holds the critical Nxx (Nyy) beside
// the held Nyy (Nxx) given as `held`; critical2 is unused (Nxx = -1.0E30,
// Nyy = 0, mode 0, 0). Growth::BothInRatio, with `held` the ratio k of
// Nyy = k Nxx: critical1 is the smallest tensile (or zero) critical Nxx,
// critical2 the smallest compressive one, each with its Nyy = k Nxx. A search
// that finds no candidate keeps 1.0E30 (critical2: -1.0E30) and mode 0, 0.
struct CriticalLoad {
    float Nxx = 0.0f;
    float Nyy = 0.0f;
    int m = 0;
    int n = 0;
};
struct Buckling {
    CriticalLoad critical1;
    CriticalLoad critical2;
    SpecialOrthotropy orthotropy;
};

Buckling buckling(const Laminate& laminate, const Plate& plate, Growth growth, float held,
                  Checks checks = Checks::Made);

// The temperature at which the S1-supported plate buckles (the assembly
// temperature plus the smallest critical change over the modes m, n = 1..50)
// and its mode. No candidate: 1.0E30 plus the assembly temperature, mode 0, 0.
struct ThermalBuckling {
    float criticalTemperature = 0.0f;
    int m = 0;
    int n = 0;
    SpecialOrthotropy orthotropy;
};

ThermalBuckling thermalBuckling(const Laminate& laminate, const Plate& plate,
                                float assemblyTemperature, Checks checks = Checks::Made);

// The one solution a loading case chooses, as the program runs it.
struct Solution {
    Case kind = Case::SinusoidalS4;
    std::vector<float> centreDeflection;  // sinusoidal: one entry; Navier: the table
    Buckling buckling;                    // Case::Buckling
    ThermalBuckling thermal;              // Case::ThermalBuckling
    SpecialOrthotropy orthotropy;
};

// Checks::Made also refuses a plate size not greater than zero (or not
// finite), a series size outside 1 to 50 and a case or growth outside its
// list.
Solution solve(const Laminate& laminate, const Plate& plate, const Loading& loading,
               Checks checks = Checks::Made);

}  // namespace keldrim

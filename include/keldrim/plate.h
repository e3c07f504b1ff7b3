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
// D16 and D26, so read each one together with it; and its Caveats: what keeps
// the result from holding (a held load that alone buckles the plate, a mode
// at the edge of the search, in-plane loads past buckling).
#pragma once

#include <vector>

#include "keldrim/case.h"
#include "keldrim/input_error.h"
#include "keldrim/laminate.h"

namespace keldrim {

struct Plate {
    float a = 0.0f;  // length along x
    float b = 0.0f;  // width along y
};

// a / b, as the dialogue shows it and the solutions form it.
float aspectRatio(const Plate& plate);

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

// A critical load pair (Nxx, Nyy) and its mode: m half-waves along x, n
// along y.
struct CriticalLoad {
    float Nxx = 0.0f;
    float Nyy = 0.0f;
    int m = 0;
    int n = 0;
};

// What keeps a result from holding, found beside it (describe() words each
// one as a warning). Each flag is false, and its load all zero, where the
// case has no such question.
struct Caveats {
    // Buckling with a held load (Growth::Nxx: Nyy; Growth::Nyy: Nxx): the
    // held load alone already buckles the plate, so the plate has buckled
    // before the other load grows, and the critical load found is not the
    // plate's. heldAlone: the held load's own critical value and mode, the
    // other load zero.
    bool heldLoadBuckles = false;
    CriticalLoad heldAlone;
    // A buckling search's smallest candidate lies on the edge of the modes it
    // tried (m or n the range's last): a mode beyond may buckle first.
    bool modeAtSearchEdge = false;
    int modesM = 0;  // the modes searched (buckling cases): m = 1..modesM,
    int modesN = 0;  // n = 1..modesN
    // A deflection case whose in-plane loads (applied, or from the
    // temperatures and the supports) reach or exceed what the plate carries
    // in some mode m, n = 1..50: the plate has buckled and the deflection
    // shown is not the plate's. pastBucklingMode: the mode that buckles first
    // as the in-plane loads grow in proportion, with the loads (Nxx, Nyy) at
    // which it does.
    bool pastBuckling = false;
    CriticalLoad pastBucklingMode;
};

// A closed-form centre deflection under q0 sin(pi x / a) sin(pi y / b).
struct Deflection {
    float centreDeflection = 0.0f;
    SpecialOrthotropy orthotropy;
    Caveats caveats;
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
    Caveats caveats;
};

// load: the uniform pressure q (Case::UniformPressure) or the total load P
// (Case::PatchLoad, Case::PointLoad); kind must be one of those three.
Convergence navierSeries(const Laminate& laminate, const Plate& plate, Case kind, float load,
                         float Nxx, float Nyy, int seriesSize, Checks checks = Checks::Made);

// The modes a buckling search tries: m, n = 1..modes (the program's 50).
// With extend, a search whose smallest candidate lies on the edge of its
// range (m or n its last) is made again over twice the range in that
// direction, until the smallest candidate lies inside it or the range
// reaches kMaxExtendedModes; the result's caveats say whether it still lies
// on the edge. Checks::Made refuses modes outside 1 to kMaxExtendedModes.
inline constexpr int kMaxExtendedModes = 12800;
struct ModeRange {
    int modes = kModeRange;
    bool extend = false;
};

// The in-plane loads of a buckling case: the load that grows until the plate
// buckles, and the load held constant meanwhile (or the ratio of the two).
// Only the member of the growth is read; Checks::Made refuses a non-zero
// value in another, which the growth would ignore.
struct BucklingLoads {
    Growth growth = Growth::Nxx;
    float heldNyy = 0.0f;  // Growth::Nxx: Nyy, held while Nxx grows
    float heldNxx = 0.0f;  // Growth::Nyy: Nxx, held while Nyy grows
    float ratioK = 0.0f;   // Growth::BothInRatio: k of Nyy = k Nxx, as both grow
};

// The smallest critical load over the modes m, n = 1..50 and its mode, as
// the pair (Nxx, Nyy) at which the plate buckles.
// Growth::Nxx (Growth::Nyy): critical1 holds the critical Nxx (Nyy) beside
// the held Nyy (Nxx); critical2 is unused (Nxx = -1.0E30, Nyy = 0, mode 0, 0).
// Growth::BothInRatio: critical1 is the smallest tensile (or zero) critical
// Nxx, critical2 the smallest compressive one, each with its Nyy = k Nxx. A
// search that finds no candidate keeps 1.0E30 (critical2: -1.0E30) and mode
// 0, 0.
struct Buckling {
    CriticalLoad critical1;
    CriticalLoad critical2;
    SpecialOrthotropy orthotropy;
    Caveats caveats;
};

Buckling buckling(const Laminate& laminate, const Plate& plate, const BucklingLoads& loads,
                  Checks checks = Checks::Made, ModeRange modes = {});

// The temperature at which the S1-supported plate buckles (the assembly
// temperature plus the smallest critical change over the modes m, n = 1..50)
// and its mode. No candidate: 1.0E30 plus the assembly temperature, mode 0, 0.
struct ThermalBuckling {
    float criticalTemperature = 0.0f;
    int m = 0;
    int n = 0;
    SpecialOrthotropy orthotropy;
    Caveats caveats;
};

ThermalBuckling thermalBuckling(const Laminate& laminate, const Plate& plate,
                                float assemblyTemperature, Checks checks = Checks::Made,
                                ModeRange modes = {});

// The one solution a loading case chooses, as the program runs it.
struct Solution {
    Case kind = Case::SinusoidalS4;
    std::vector<float> centreDeflection;  // sinusoidal: one entry; Navier: the table
    Buckling buckling;                    // Case::Buckling
    ThermalBuckling thermal;              // Case::ThermalBuckling
    SpecialOrthotropy orthotropy;
    Caveats caveats;                      // the same as the case's own result's
};

// Checks::Made also refuses a plate size not greater than zero (or not
// finite), a series size outside 1 to 50, a case or growth outside its list
// and a stack that is not symmetric (the solutions take B = 0): the message
// names the first ply that differs from its mirror. With Checks::Skipped
// they compute as if B were zero.
Solution solve(const Laminate& laminate, const Plate& plate, const Loading& loading,
               Checks checks = Checks::Made, ModeRange modes = {});

}  // namespace keldrim

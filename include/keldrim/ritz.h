// The general solution of the simply supported plate: a Rayleigh-Ritz
// solution with the laminate's whole bending stiffness [D] (D11, D12, D16,
// D22, D26, D66), for the symmetric laminates that are not specially
// orthotropic, where the closed forms of keldrim/plate.h (which drop D16 and
// D26) over-predict buckling loads and under-predict deflections.
//
// The model (docs/general-solution.md says more):
// - The plate a x b (keldrim/plate.h) with w = 0 on its four edges and the
//   edge moments vanishing in the variational sense (simply supported). Its
//   in-plane resultants are uniform: those a caller gives, or those the
//   supports make of a temperature change.
// - w(x, y) = sum over i, j = 1..M of c(i, j) phi_i(xi) phi_j(eta), with
//   xi = 2x/a - 1, eta = 2y/b - 1 and phi_k = P_(k+1) - P_(k-1) (Legendre
//   polynomials): in each direction the M functions span the polynomials of
//   degree <= M + 1 that vanish at both ends. M ("terms") is per direction.
// - Every value is computed in double from the laminate's single-precision
//   [ABD] and thermal resultants, widened exactly.
// - In-plane resultants are positive in tension (as in keldrim/plate.h).
// - Every result says how far it has converged: its value at M and at
//   M - 2, and their relative change |v(M) - v(M-2)| / |v(M)|.
// - Every function may be called from several threads at once (the tables
//   of each M are built once, at its first use).
//
// Each function throws InputError for a plate size that is not finite and
// greater than zero, terms outside kRitzMinTerms..kRitzMaxTerms (0 means
// kRitzDefaultTerms), a load that is not finite, and a stack that is not
// symmetric (the model has no bending-stretching coupling: B = 0); the
// refusal names the first ply that differs from its mirror.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "keldrim/batch.h"
#include "keldrim/describe.h"
#include "keldrim/input_error.h"
#include "keldrim/laminate.h"
#include "keldrim/plate.h"

namespace keldrim {

// Terms per direction: the default reaches 0.1 % of the converged buckling
// load on a square [+45/-45]s plate.
inline constexpr int kRitzDefaultTerms = 18;
inline constexpr int kRitzMinTerms = 4;
inline constexpr int kRitzMaxTerms = 40;

// Uniform in-plane stress resultants, positive in tension.
struct InPlaneLoads {
    double Nxx = 0.0;
    double Nyy = 0.0;
    double Nxy = 0.0;
};

// Buckling under held resultants N0 and a growing part lambda dN: the plate
// buckles at N0 + lambda dN for the critical factors lambda. factorPositive
// is the smallest positive factor, factorNegative the negative factor of
// smallest magnitude; either may not exist (an Nxx that only grows in
// tension never buckles the plate). A compressive Nxx grows as
// dN = (-1, 0, 0); its critical Nxx is then -factorPositive.
//
// A shape holds the mode's M x M coefficients c(i, j), c[(i - 1) M + (j - 1)]
// (i the function of x), scaled so that the largest in magnitude is +1; it is
// empty where its factor does not exist. ritzValueAt evaluates it.
struct RitzBuckling {
    int terms = 0;
    std::optional<double> factorPositive;
    std::optional<double> factorNegative;
    std::optional<InPlaneLoads> loadPositive;
    std::optional<InPlaneLoads> loadNegative;
    std::vector<double> shapePositive;
    std::vector<double> shapeNegative;
    // Convergence: the factors at coarseTerms = terms - 2, and the larger of
    // the two factors' relative changes (0 when neither factor exists; a
    // factor that exists at one size only makes it infinite).
    int coarseTerms = 0;
    std::optional<double> coarseFactorPositive;
    std::optional<double> coarseFactorNegative;
    double change = 0.0;
    // The held resultants alone buckle the plate (K + G(N0) is not positive
    // definite): no factor is computed.
    bool heldLoadsBuckle = false;
};

RitzBuckling ritzBuckling(const Laminate& laminate, const Plate& plate, const InPlaneLoads& growing,
                          const InPlaneLoads& held = {}, int terms = 0);

// Thermal buckling with the edges held in-plane at assembly (S1 supports): a
// change dT from the assembly temperature gives N = -dT (NxT, NyT, NxyT), the
// laminate's thermal resultants per degree (NxyT included: it is not zero for
// an unbalanced laminate). deltaTPositive and deltaTNegative are the critical
// changes of each sign (either may not exist); criticalTemperature is the
// assembly temperature plus the one of smallest magnitude, as the closed form
// reports it.
struct RitzThermalBuckling {
    int terms = 0;
    std::optional<double> deltaTPositive;
    std::optional<double> deltaTNegative;
    std::optional<double> criticalTemperature;
    std::vector<double> shapePositive;
    std::vector<double> shapeNegative;
    int coarseTerms = 0;
    std::optional<double> coarseDeltaTPositive;
    std::optional<double> coarseDeltaTNegative;
    double change = 0.0;  // the larger relative change of the two dT
};

RitzThermalBuckling ritzThermalBuckling(const Laminate& laminate, const Plate& plate,
                                        double assemblyTemperature = 0.0, int terms = 0);

// The in-plane resultants that a deflection case of keldrim/plate.h carries:
// - SinusoidalS4, UniformPressure, PatchLoad, PointLoad: (Nxx, Nyy, 0);
// - SinusoidalS1: -dT (NxT, NyT, NxyT) with dT = service - assembly (the S1
//   supports hold the plate at its assembly strains);
// - SinusoidalS2S1: Nxx, Nyy = (A12 / A11) Nxx - dT (A11 A22 - A12^2) alphaY /
//   A11 (y held at assembly, as the closed form derives it), Nxy = 0.
// Throws InputError for the buckling cases.
InPlaneLoads ritzInPlaneLoads(const Laminate& laminate, const Loading& loading);

// The deflection w(x, y) under the transverse load of a deflection case
// (`loading` as keldrim/plate.h takes it: q0 of the sinusoidal cases, q of the
// uniform pressure, P of the patch over the central (a/2) x (b/2) and of the
// point load at the centre) with the case's in-plane resultants
// (ritzInPlaneLoads): (K + G(N)) c = F. The point is the centre unless x, y
// are given. The S2/S1 case is solved with the bending supports of the others
// (w = 0, no edge moment) and its resultants from ritzInPlaneLoads: its S2
// edges hold no more in bending than the others do.
//
// Past buckling (K + G(N) not positive definite) the deflection is still the
// solution of the linear system, as the closed forms give theirs, and
// beyondBuckling says so: such a value describes no equilibrium the plate
// can keep. A point load's deflection converges slowly (about 1 / M^2).
struct RitzDeflection {
    int terms = 0;
    double x = 0.0;
    double y = 0.0;
    double deflection = 0.0;
    int coarseTerms = 0;
    double coarseDeflection = 0.0;
    double change = 0.0;
    bool beyondBuckling = false;
};

RitzDeflection ritzDeflection(const Laminate& laminate, const Plate& plate, const Loading& loading,
                              std::optional<double> x = std::nullopt,
                              std::optional<double> y = std::nullopt, int terms = 0);

// w at (x, y) of a plate from coefficients c of `terms` x `terms` (a shape).
double ritzValueAt(std::span<const double> coefficients, int terms, const Plate& plate, double x,
                   double y);

// The Rayleigh-Ritz value of the quantity that the closed form of `loading`
// reports (keldrim::solve), beside the closed form's:
// - Buckling, Growth::Nxx (Nyy): the critical Nxx (Nyy) with the other held,
//   closed form critical1; the Rayleigh-Ritz value is the factor of smallest
//   magnitude of either sign, as the closed form's search takes it.
//   Growth::BothInRatio: first the smallest tensile (or zero) critical Nxx
//   (critical1.Nxx), second the smallest compressive one (critical2.Nxx).
// - ThermalBuckling: the critical temperature (criticalTemperature); change
//   and difference are taken on the change from the assembly temperature.
// - The deflection cases: the centre deflection (ritzDeflection), beside the
//   sinusoidal closed form, or the Navier table's last entry (its series size).
//   SinusoidalS2S1 is compared with S4-type bending supports (see above):
//   s4SupportsAssumed says so.
// A closed-form search that finds no candidate (its +-1.0E30) has no value.
struct RitzCompared {
    std::optional<double> value;        // Rayleigh-Ritz at terms
    std::optional<double> coarseValue;  // at coarseTerms
    double change = 0.0;                // relative change (infinite if one is missing)
    std::optional<double> closedForm;   // the closed form's value, widened
    // (value - closedForm) / |closedForm|: the general solution against the
    // printed value (NaN where either is missing).
    double difference = 0.0;
    // The buckling cases: the mode at value, as RitzBuckling's shapes hold
    // it (terms x terms coefficients, the largest +1); empty for the
    // deflection cases and where value does not exist.
    std::vector<double> shape;
};
struct RitzComparison {
    Case kind = Case::SinusoidalS4;
    int terms = 0;
    int coarseTerms = 0;
    RitzCompared first;
    std::optional<RitzCompared> second;  // Buckling, Growth::BothInRatio
    bool s4SupportsAssumed = false;      // SinusoidalS2S1
    bool beyondBuckling = false;         // a deflection case past buckling
};

// What the closed form of a loading case reports, in the dialogue's words
// ("the critical Nxx", "the thermal buckling temperature", "the centre
// deflection"): the quantity a comparison compares.
std::string comparedQuantity(const Loading& loading);

RitzComparison compareWithRitz(const Laminate& laminate, const Plate& plate, const Loading& loading,
                               int terms = 0);

// Sweeps over many laminates (keldrim/batch.h: rows of angles or layups), one
// plate and one loading, shared out over threads as every sweep of
// keldrim/batch.h is (threads, and a SweepWatch, given or of the calling
// thread's SweepWatchScope, as there); each result has the bits of the
// one-at-a-time call. A laminate that is refused throws InputError
// ("laminate i: ...") after every thread has stopped.
std::vector<RitzBuckling> sweepRitzBuckling(const Stacks& stacks, const Plate& plate,
                                            const InPlaneLoads& growing,
                                            const InPlaneLoads& held = {}, int terms = 0,
                                            unsigned threads = 0,
                                            const SweepWatch* watch = nullptr);
std::vector<RitzThermalBuckling> sweepRitzThermalBuckling(const Stacks& stacks, const Plate& plate,
                                                          double assemblyTemperature = 0.0,
                                                          int terms = 0, unsigned threads = 0,
                                                          const SweepWatch* watch = nullptr);
std::vector<RitzDeflection> sweepRitzDeflection(const Stacks& stacks, const Plate& plate,
                                                const Loading& loading,
                                                std::optional<double> x = std::nullopt,
                                                std::optional<double> y = std::nullopt,
                                                int terms = 0, unsigned threads = 0,
                                                const SweepWatch* watch = nullptr);

// compareWithRitz for each problem of a sweep over laminates, plates and
// loadings: stacks, plates and loadings each hold one entry for every problem
// or a single entry for all of them (as forEachSolution of keldrim/batch.h
// takes them), shared out over threads as every sweep is; each result has the
// bits of the one-at-a-time call. A problem that is refused throws InputError
// ("problem i: ...") after every thread has stopped.
std::vector<RitzComparison> sweepCompareWithRitz(const Stacks& stacks,
                                                 std::span<const Plate> plates,
                                                 std::span<const Loading> loadings, int terms = 0,
                                                 unsigned threads = 0,
                                                 const SweepWatch* watch = nullptr);

// For a laminate whose plies break the dialogue's angle rule (the closed forms
// then ignore D16 and D26): the warning "general-solution", giving D16/D11,
// D26/D22 and the Rayleigh-Ritz value of the quantity the closed form reports
// (keldrim/ritz.h, compareWithRitz at the default terms) with its difference
// from the closed form's in per cent. Nothing where the rule holds, or where
// the general solution does not apply (a stack that is not symmetric, a
// material that cannot be). It solves an eigenproblem, so it is apart from
// describe().
std::optional<Warning> generalSolutionWarning(const Laminate& laminate, const Plate& plate,
                                              const Loading& loading);

}  // namespace keldrim

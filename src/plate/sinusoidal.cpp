// Closed-form centre deflection of the simply supported plate under the
// doubly sinusoidal load q0 sin(pi x / a) sin(pi y / b): the single
// half-wave w sin(pi x / a) sin(pi y / b), stiffened or softened by the
// in-plane resultants of the support type.
//
// Every named value is a float; each formula is evaluated in double in the
// order its parentheses give and rounded once when it is stored.

#include "plate/bending_terms.h"
#include "plate/solutions.h"

namespace keldrim {
namespace {

using plate_detail::BendingEntries;
using plate_detail::bendingEntries;
using plate_detail::InPlaneEntries;
using plate_detail::inPlaneEntries;

// Ds: bending stiffness of the single half-wave, scaled by a^4 / pi^4.
float halfWaveStiffness(float R, const BendingEntries& D)
{
    const double r = double(R);
    return float(((r * r) * (((D.D66 * 2.0) + D.D12) * 2.0) + D.D11) + ((r * r) * (r * r)) * D.D22);
}

// (pi^2)^2, the factor of every denominator.
double piFourth(double pi)
{
    return (pi * pi) * (pi * pi);
}

// w from the denominator; the fourth power is formed from b R, not from a.
float amplitude(float b, float R, float q0, float DEN)
{
    const double bR = double(b) * double(R);
    return float(((bR * bR) * (bR * bR)) * double(q0) / double(DEN));
}

}  // namespace

// S1 supports: both in-plane strains held at their assembly values, so the
// in-plane resultants come from the temperature change since assembly.
void sinusoidalDeflectionS1(AnalysisState& state)
{
    const double pi = double(kPi);
    const double a = double(state.plate.a);
    const float b = state.plate.b;
    const InPlaneEntries E = inPlaneEntries(state.stiffness.ABD);
    const BendingEntries D = bendingEntries(state.stiffness.ABD);
    const double alphaX = double(state.expansion.alphaX);
    const double alphaY = double(state.expansion.alphaY);
    const LoadCase& load = state.loadCase;

    const float R = float(a / double(b));
    const double r = double(R);
    const float Ds = halfWaveStiffness(R, D);
    const float T = float(((r * r) * E.A12 + E.A11) * alphaX + ((r * r) * E.A22 + E.A12) * alphaY);
    const float dTa = float(double(load.tAssembly) - double(load.tStressFree));
    const float dTs = float(double(load.tService) - double(load.tStressFree));
    const float Nt = float(((double(dTa) - double(dTs)) * double(T)) * ((a / pi) * (a / pi)));
    const float DEN = float((double(Ds) + double(Nt)) * piFourth(pi));
    state.results.centerDeflection(1) = amplitude(b, R, load.loadValues(LoadSlot::Transverse), DEN);
}

// S4 supports: the applied resultants Nxx and Nyy.
void sinusoidalDeflectionS4(AnalysisState& state)
{
    const double pi = double(kPi);
    const double a = double(state.plate.a);
    const float b = state.plate.b;
    const BendingEntries D = bendingEntries(state.stiffness.ABD);
    const LoadCase& load = state.loadCase;
    const double Nxx = double(load.loadValues(LoadSlot::Nxx));
    const double Nyy = double(load.loadValues(LoadSlot::Nyy));

    const float R = float(a / double(b));
    const double r = double(R);
    const float Ds = halfWaveStiffness(R, D);
    const float Ni = float(((a / pi) * (a / pi)) * ((r * r) * Nyy + Nxx));
    const float DEN = float((double(Ds) + double(Ni)) * piFourth(pi));
    state.results.centerDeflection(1) = amplitude(b, R, load.loadValues(LoadSlot::Transverse), DEN);
}

// S2 supports on x = 0, a carrying Nxx; S1 supports on y = 0, b holding the
// y-strain, so Nyy comes from Poisson coupling and the temperature change.
void sinusoidalDeflectionS2S1(AnalysisState& state)
{
    const double pi = double(kPi);
    const double a = double(state.plate.a);
    const float b = state.plate.b;
    const InPlaneEntries E = inPlaneEntries(state.stiffness.ABD);
    const BendingEntries D = bendingEntries(state.stiffness.ABD);
    const double alphaY = double(state.expansion.alphaY);
    const LoadCase& load = state.loadCase;
    const double Nxx = double(load.loadValues(LoadSlot::Nxx));

    const float R = float(a / double(b));
    const double r = double(R);
    const float Ds = halfWaveStiffness(R, D);
    const float Ni = float((1.0 / (r * r) + E.A12 / E.A11) * Nxx);
    const float dTa = float(double(load.tAssembly) - double(load.tStressFree));
    const float dTs = float(double(load.tService) - double(load.tStressFree));
    const float Nt = float(((double(dTa) - double(dTs)) * ((E.A11 * E.A22 - E.A12 * E.A12) * alphaY)) / E.A11);
    const float DEN = float(((double(Ni) + double(Nt)) * ((((r * r) * double(b)) / pi) * (((r * r) * double(b)) / pi))
                             + double(Ds)) * piFourth(pi));
    state.results.centerDeflection(1) = amplitude(b, R, load.loadValues(LoadSlot::Transverse), DEN);
}

}  // namespace keldrim

// compareWithRitz: the Rayleigh-Ritz value of the quantity a closed form
// reports, beside the closed form's own (see keldrim/ritz.h).

#include <cmath>
#include <cstdio>
#include <limits>

#include "keldrim/ritz.h"
#include "keldrim/describe.h"
#include "ritz/model.h"

namespace keldrim {

namespace {

// The closed-form searches' "no candidate" value.
constexpr float kNoCandidate = 1.0E30f;

// The magnitude is tested, so the marker is recognised with either sign and never enters a
// difference as if it were a load.
std::optional<double> closedValue(float v)
{
    if (std::fabs(v) >= kNoCandidate) {
        return std::nullopt;
    }
    return double(v);
}

// The factor of smallest magnitude of either sign, as a search over modes
// takes it.
std::optional<double> smallest(const std::optional<double>& p, const std::optional<double>& n)
{
    // p is expected positive and n negative, so -*n is the magnitude of n. With p = 300 and n =
    // -250 the test fails and -250 is returned; a tie goes to p, and two empty inputs give an
    // empty result.
    if (p && (!n || *p <= -*n)) {
        return p;
    }
    return n;
}

// value, coarse value and closed form; `origin` is subtracted from each
// before the change and the difference are formed (the assembly temperature).
RitzCompared compared(std::optional<double> value, std::optional<double> coarse,
                      std::optional<double> closedForm, double origin = 0.0)
{
    RitzCompared c;
    c.value = value;
    c.coarseValue = coarse;
    c.closedForm = closedForm;
    auto shifted = [&](const std::optional<double>& v) -> std::optional<double> {
        if (!v) {
            return std::nullopt;
        }
        return *v - origin;
    };
    // The change is relative to the shifted fine value. For temperatures 120 (value), 125 (coarse)
    // and 110 (closed form) with origin 20, it is |100 - 105| / 100 = 0.05.
    c.change = ritz_detail::relativeChange(shifted(value), shifted(coarse));
    // The origin cancels in the numerator and matters only in the divisor: the same temperatures
    // give 10 / |110 - 20|, about 0.11. NaN marks a missing side, which comparedText relies on.
    c.difference = (value && closedForm)
                       ? (*value - *closedForm) / std::fabs(*closedForm - origin)
                       : std::numeric_limits<double>::quiet_NaN();
    return c;
}

}  // namespace

RitzComparison compareWithRitz(const Laminate& laminate, const Plate& plate, const Loading& loading,
                               int terms)
{
    // The closed form first: its checks are the loading's.
    const Solution closed = solve(laminate, plate, loading);
    RitzComparison out;
    out.kind = loading.kind;

    if (loading.kind == Case::Buckling) {
        // The solver returns a multiplier on `growing`, with `held` kept constant. A unit load
        // therefore makes the factor itself the critical load, directly comparable with the closed
        // form's.
        InPlaneLoads growing;
        InPlaneLoads held;
        if (loading.growth == Growth::Nxx) {
            growing.Nxx = 1.0;
            held.Nyy = double(loading.Nyy);
        } else if (loading.growth == Growth::Nyy) {
            growing.Nyy = 1.0;
            held.Nxx = double(loading.Nxx);
        } else {
            // Both loads grow together in the ratio Nyy / Nxx = ratioK, so the factor is still the
            // critical Nxx: a factor of 200 with ratioK = 0.5 means Nxx = 200 and Nyy = 100.
            growing.Nxx = 1.0;
            growing.Nyy = double(loading.ratioK);
        }
        const RitzBuckling r = ritzBuckling(laminate, plate, growing, held, terms);
        out.terms = r.terms;
        out.coarseTerms = r.coarseTerms;
        const Buckling& b = closed.buckling;
        // With one load growing, the closed form's single value is set against the factor nearest
        // zero of either sign; with a fixed ratio, each sign has its own closed-form value and
        // fills `first` or `second`.
        if (loading.growth == Growth::Nxx || loading.growth == Growth::Nyy) {
            const float printed =
                loading.growth == Growth::Nxx ? b.critical1.Nxx : b.critical1.Nyy;
            out.first = compared(smallest(r.factorPositive, r.factorNegative),
                                 smallest(r.coarseFactorPositive, r.coarseFactorNegative),
                                 closedValue(printed));
            // The optionals are compared whole, so an absent positive factor does not match a
            // negative value, and the shape belongs to the factor chosen.
            out.first.shape = out.first.value == r.factorPositive ? r.shapePositive
                                                                 : r.shapeNegative;
        } else {
            out.first = compared(r.factorPositive, r.coarseFactorPositive,
                                 closedValue(b.critical1.Nxx));
            out.first.shape = r.shapePositive;
            out.second = compared(r.factorNegative, r.coarseFactorNegative,
                                  closedValue(b.critical2.Nxx));
            out.second->shape = r.shapeNegative;
        }
        return out;
    }

    if (loading.kind == Case::ThermalBuckling) {
        const double assembly = double(loading.temperatures.assembly);
        const RitzThermalBuckling r = ritzThermalBuckling(laminate, plate, assembly, terms);
        out.terms = r.terms;
        out.coarseTerms = r.coarseTerms;
        // The coarse results are temperature changes while the fine one is already a temperature,
        // so the assembly temperature is added before the two are compared.
        std::optional<double> coarse = smallest(r.coarseDeltaTPositive, r.coarseDeltaTNegative);
        if (coarse) {
            *coarse += assembly;
        }
        const float printed = closed.thermal.criticalTemperature;
        // The marker is looked for in the distance from the assembly temperature; half of
        // kNoCandidate leaves ample room for float rounding. A printed 1e30 with assembly at 20 is
        // far beyond 5e29 and gives no closed form.
        const std::optional<double> closedT =
            std::fabs(double(printed) - assembly) >= double(kNoCandidate) * 0.5
                ? std::nullopt
                : std::optional<double>(double(printed));
        out.first = compared(r.criticalTemperature, coarse, closedT, assembly);
        if (r.criticalTemperature) {
            const bool positive = smallest(r.deltaTPositive, r.deltaTNegative) == r.deltaTPositive;
            out.first.shape = positive ? r.shapePositive : r.shapeNegative;
        }
        return out;
    }

    const RitzDeflection r = ritzDeflection(laminate, plate, loading, std::nullopt, std::nullopt, terms);
    out.terms = r.terms;
    out.coarseTerms = r.coarseTerms;
    out.beyondBuckling = r.beyondBuckling;
    out.s4SupportsAssumed = loading.kind == Case::SinusoidalS2S1;
    // back() must not be called on an empty list; without an entry the Ritz deflection is still
    // reported, with a NaN difference.
    const std::optional<double> printed =
        closed.centreDeflection.empty() ? std::nullopt
                                        : std::optional<double>(double(closed.centreDeflection.back()));
    out.first = compared(r.deflection, r.coarseDeflection, printed);
    return out;
}

namespace {

// A relative difference in per cent, one decimal, its sign always shown.
std::string percent(double relative)
{
    // The argument is a fraction: 0.0234 becomes "+2.3 %".
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f %%", relative * 100.0);
    return text;
}

std::string comparedText(const RitzCompared& c)
{
    if (!c.value || !c.closedForm) {
        return "no value beside the printed one";
    }
    const std::string printed = resultText(float(*c.closedForm));
    // A closed form equal to the origin, such as a deflection of zero, makes the divisor zero; the
    // two values are then shown without a percentage.
    if (!std::isfinite(c.difference)) {
        return resultText(float(*c.value)) + " (beside the printed " + printed + ")";
    }
    return resultText(float(*c.value)) + " (" + percent(c.difference) + " from the printed " +
           printed + ")";
}

}  // namespace

std::optional<Warning> generalSolutionWarning(const Laminate& laminate, const Plate& plate,
                                              const Loading& loading)
{
    const SpecialOrthotropy o = specialOrthotropy(laminate);
    // The comparison solves the whole problem again, so it runs only for a laminate that raises
    // the angle warning, has a symmetric stack and shows no material faults.
    if (!o.angleWarning || firstUnsymmetricPly(laminate.layup) != 0 ||
        !materialFaults(laminate.layup).empty()) {
        return std::nullopt;
    }
    RitzComparison r;
    // Only InputError is turned into "no warning"; other exceptions reach the caller.
    try {
        r = compareWithRitz(laminate, plate, loading);
    } catch (const InputError&) {
        return std::nullopt;  // inputs the general solution cannot take
    }
    std::string text = "D16/D11 = " + resultText(o.d16OverD11) + ", D26/D22 = " +
                       resultText(o.d26OverD22) +
                       ", which the closed form ignores: the general solution (Rayleigh-Ritz, " +
                       std::to_string(r.terms) + " terms per direction) gives " +
                       comparedQuantity(loading);
    // `second` is filled only for buckling at a fixed load ratio, where the two signs of the
    // factor are separate conditions.
    if (r.second) {
        text += " " + comparedText(r.first) + " for the first condition and " +
                comparedText(*r.second) + " for the second";
    } else {
        text += " " + comparedText(r.first);
    }
    if (r.s4SupportsAssumed) {
        text += ", with S4-type supports along x = 0, a";
    }
    if (r.beyondBuckling) {
        text += "; the in-plane loads are past its buckling load";
    }
    return Warning{"general-solution", text};
}

// The names must follow what compareWithRitz puts in `first`: growth at a fixed ratio is reported
// as Nxx, because its factor multiplies a unit Nxx, and every case other than the two buckling
// ones is a deflection.
std::string comparedQuantity(const Loading& loading)
{
    switch (loading.kind) {
    case Case::Buckling:
        return loading.growth == Growth::Nyy ? "the critical Nyy" : "the critical Nxx";
    case Case::ThermalBuckling:
        return "the thermal buckling temperature";
    default:
        return "the centre deflection";
    }
}

}  // namespace keldrim

// What a loading case is: the case codes that the loading stage sets, the
// plate solution dispatches on, the report chooses its section by and PLOADS
// stores; what each of the six load slots holds; and the questions that the
// input, the plate solutions and the report ask about a case. Slot numbers
// and case numbers appear here and nowhere else.
#pragma once

#include <cstdint>

#include "keldrim/limits.h"
#include "state/arrays.h"

namespace keldrim {

// kMaxSeriesSteps, the largest m = n of a Navier series: keldrim/limits.h.
inline constexpr int kLoadSlots = 6;

using LoadSlots = Array1<float, kLoadSlots>;

// The analysis case codes.
enum LoadCaseKind : std::int32_t {
    SinusoidalS1 = 1,
    SinusoidalS4 = 2,
    SinusoidalS2S1 = 3,
    UniformPressure = 4,
    BucklingS4 = 5,
    ThermalBucklingS1 = 6,
    PatchLoad = 7,
    PointLoad = 8,
};

// bucklingOption before a sub-menu is answered, and for the kinds without one.
inline constexpr std::int32_t kNoSubMenuAnswer = 0;

// The answers of the Navier sub-menu (entry 4 of the loading menu), kept in
// bucklingOption: which transverse load the series represents.
enum NavierOption : std::int32_t {
    UniformOption = 1,
    PatchOption = 2,
    PointOption = 3,
};

// The answers of the buckling sub-menu, kept in bucklingOption: which
// in-plane load grows until the plate buckles. Any option other than the
// first two is taken as the third.
enum BucklingOption : std::int32_t {
    NxxGrows = 1,        // Nyy held constant
    NyyGrows = 2,        // Nxx held constant
    BothGrowInRatio = 3, // Nyy = k Nxx
};

// What each load slot holds. Slots 3, 4 and 5 are never asked for; they are
// only carried through PLOADS.
struct LoadSlot {
    static constexpr int Nxx = 1;         // the in-plane resultant Nxx
    static constexpr int Nyy = 2;         // the in-plane resultant Nyy
    static constexpr int RatioK = 2;      // buckling with Nyy = k Nxx: k, in the slot of Nyy
    static constexpr int Transverse = 6;  // q0 (sinusoidal), q (uniform pressure) or P (patch, point)
};

// Calls f with the six slots in their order in PLOADS, as six arguments.
template <typename Slots, typename F>
decltype(auto) withEverySlot(Slots& v, F f)
{
    static_assert(kLoadSlots == 6);
    return f(v(1), v(2), v(3), v(4), v(5), v(6));
}

struct LoadCase {
    std::int32_t kind = 0;            // a LoadCaseKind, or whatever an edited PLOADS holds
    std::int32_t bucklingOption = 0;  // a NavierOption or a BucklingOption, 0 for the other kinds
    std::int32_t maxTerms = 0;        // the Navier series size
    LoadSlots loadValues;             // see LoadSlot
    float tStressFree = 0.0f;
    float tAssembly = 0.0f;
    float tService = 0.0f;
};

// A code that some case has.
constexpr bool isKnownKind(std::int32_t kind)
{
    return kind >= SinusoidalS1 && kind <= PointLoad;
}

// A code that the loading menu offers (the Navier kinds come from its sub-menu).
constexpr bool isMenuKind(std::int32_t kind)
{
    return kind >= SinusoidalS1 && kind <= ThermalBucklingS1;
}

// The closed-form cases under the doubly sinusoidal load.
constexpr bool isSinusoidalKind(std::int32_t kind)
{
    return kind == SinusoidalS1 || kind == SinusoidalS4 || kind == SinusoidalS2S1;
}

// The cases solved by the Navier series, which have a series size.
constexpr bool isNavierKind(std::int32_t kind)
{
    return kind == UniformPressure || kind == PatchLoad || kind == PointLoad;
}

// The cases loaded by Nxx and Nyy together: S4 supports with a transverse load.
constexpr bool appliesResultantPair(std::int32_t kind)
{
    return kind == SinusoidalS4 || isNavierKind(kind);
}

// The cases whose in-plane loads come from the temperature change between
// assembly and service (S1 supports along at least two edges).
constexpr bool hasServiceTemperature(std::int32_t kind)
{
    return kind == SinusoidalS1 || kind == SinusoidalS2S1;
}

constexpr bool isNavierOption(std::int32_t option)
{
    return option >= UniformOption && option <= PointOption;
}

// The case that a Navier sub-menu answer (1 to 3) sets.
constexpr LoadCaseKind navierKindFor(std::int32_t option)
{
    return option == UniformOption ? UniformPressure : option == PatchOption ? PatchLoad : PointLoad;
}

// A series size the Navier solutions accept.
constexpr bool isSeriesSize(std::int32_t maxTerms)
{
    return maxTerms >= 1 && maxTerms <= kMaxSeriesSteps;
}

}  // namespace keldrim

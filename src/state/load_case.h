// The record of a loading case: the case (keldrim/case.h) that the loading
// stage sets, the plate solution dispatches on, the report chooses its section
// by and PLOADS stores; the sub-menu answers; what each of the six load slots
// holds; and the questions that the input, the plate solutions and the report
// ask about a case. Slot numbers appear here and nowhere else.
#pragma once

#include <cstdint>

#include "keldrim/case.h"
#include "keldrim/limits.h"
#include "state/arrays.h"

namespace keldrim {

// kMaxSeriesSteps, the largest m = n of a Navier series: keldrim/limits.h.
inline constexpr int kLoadSlots = 6;

using LoadSlots = Array1<float, kLoadSlots>;

// bucklingOption before a sub-menu is answered, and for the kinds without one.
inline constexpr std::int32_t kNoSubMenuAnswer = 0;

// The answers of the Navier sub-menu (entry 4 of the loading menu), kept in
// bucklingOption: which transverse load the series represents.
enum NavierOption : std::int32_t {
    UniformOption = 1,
    PatchOption = 2,
    PointOption = 3,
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
    Case kind{};                      // a case, or whatever number an edited PLOADS holds
    std::int32_t bucklingOption = 0;  // the sub-menu answer: a NavierOption or a Growth, 0 for the other kinds
    std::int32_t maxTerms = 0;        // the Navier series size
    LoadSlots loadValues;             // see LoadSlot
    float tStressFree = 0.0f;
    float tAssembly = 0.0f;
    float tService = 0.0f;
};

// A case the loading menu offers (the Navier kinds come from its sub-menu).
constexpr bool isMenuKind(std::int32_t number)
{
    return number >= caseNumber(Case::SinusoidalS1) && number <= caseNumber(Case::ThermalBuckling);
}

// The cases loaded by Nxx and Nyy together: S4 supports with a transverse load.
constexpr bool appliesResultantPair(Case kind)
{
    return kind == Case::SinusoidalS4 || isNavier(kind);
}

// The cases whose in-plane loads come from the temperature change between
// assembly and service (S1 supports along at least two edges).
constexpr bool hasServiceTemperature(Case kind)
{
    return kind == Case::SinusoidalS1 || kind == Case::SinusoidalS2S1;
}

// An answer of the buckling sub-menu (a Growth's number).
constexpr bool isBucklingOption(std::int32_t option)
{
    return option >= static_cast<std::int32_t>(Growth::Nxx) &&
           option <= static_cast<std::int32_t>(Growth::BothInRatio);
}

constexpr bool isNavierOption(std::int32_t option)
{
    return option >= UniformOption && option <= PointOption;
}

// The case that a Navier sub-menu answer (1 to 3) sets.
constexpr Case navierKindFor(std::int32_t option)
{
    return option == UniformOption ? Case::UniformPressure
           : option == PatchOption ? Case::PatchLoad
                                   : Case::PointLoad;
}

// A series size the Navier solutions accept.
constexpr bool isSeriesSize(std::int32_t maxTerms)
{
    return maxTerms >= 1 && maxTerms <= kMaxSeriesSteps;
}

}  // namespace keldrim
